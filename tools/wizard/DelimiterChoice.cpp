/*
 * Keeps a radio group and a one-character edit in step, so that together they describe one
 * delimiter. Clicks and SetDelimiterChar both end in chooseDelimiter, which checks the radio and
 * enables the edit for Other alone; GetDelimiter reads the choice back from the widgets.
 */
#include "tools/wizard/DelimiterChoice.h"

#include "tools/wizard/RadioGroup.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// Indexed by Delimiter, so the order must match the enum from Comma to Space; Other has no entry.
const QString DelimiterChars[] = {QStringLiteral(","), QStringLiteral("\t"), QStringLiteral(";"), QStringLiteral(" ")};

} // namespace

DelimiterChoice::DelimiterChoice(const QString &title, QWidget *parent)
    : QGroupBox(title, parent)
    , m_other(new QLineEdit(this))
{
    m_other->setMaxLength(1);
    auto *layout = new QHBoxLayout(this);
    m_radios = addRadioGroup(this, layout,
                             {QStringLiteral("Comma"), QStringLiteral("Tab"), QStringLiteral("Semicolon"),
                              QStringLiteral("Space"), QStringLiteral("Other")});
    layout->addWidget(m_other);
    // idClicked reports user clicks only, so code that selects a radio must go through
    // chooseDelimiter for the edit to follow.
    connect(m_radios, &QButtonGroup::idClicked, this, [this](int id) { chooseDelimiter(Delimiter(id)); });
    chooseDelimiter(Comma);
}

void DelimiterChoice::chooseDelimiter(Delimiter choice)
{
    m_radios->button(choice)->setChecked(true);
    m_other->setEnabled(choice == Other);
}

DelimiterChoice::Delimiter DelimiterChoice::delimiterChoice() const
{
    return Delimiter(m_radios->checkedId());
}

void DelimiterChoice::SetDelimiterChar(QChar delimiter)
{
    // A ';' matches at index 2 and selects Semicolon; a '|' matches nothing and ends up as Other.
    for (int choice = Comma; choice < Other; ++choice) {
        if (DelimiterChars[choice] == delimiter) {
            chooseDelimiter(Delimiter(choice));
            return;
        }
    }
    m_other->setText(delimiter);
    chooseDelimiter(Other);
}

QString DelimiterChoice::GetDelimiter() const
{
    const Delimiter choice = delimiterChoice();
    return choice == Other ? m_other->text() : DelimiterChars[choice];
}
