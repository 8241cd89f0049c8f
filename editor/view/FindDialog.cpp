/*
 * Builds the search dialog for one view and turns its fields into a FindOptions for each search.
 * The three actions first store those options in the kit and then hand them to the view, which
 * does the searching and replacing. The next dialog presets its boxes from what was stored. Both
 * modes share the class, and a widget that belongs to one mode stays null in the other.
 */
#include "editor/view/FindDialog.h"

#include "editor/kit/EditorKit.h"
#include "editor/view/SyntaxView.h"
#include "platform/framework/Prompt.h"
#include "platform/framework/StatusText.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tc {

namespace {

// The button has no parent yet; it gets the dialog as parent once the column is added to the
// dialog's own layout. The check boxes below work the same way.
QPushButton *addButton(QVBoxLayout *column, const QString &text, const QString &name)
{
    auto *button = new QPushButton(text);
    button->setObjectName(name);
    column->addWidget(button);
    return button;
}

QCheckBox *addCheckBox(QVBoxLayout *column, const QString &text, bool checked)
{
    auto *box = new QCheckBox(text);
    box->setChecked(checked);
    column->addWidget(box);
    return box;
}

// The selection when it is a piece of one line, else what was searched for last.
QString initialText(SyntaxView &view)
{
    const QString selected = view.selectedText();
    if (!selected.isEmpty() && !selected.contains(QLatin1Char('\n')) && !selected.contains(QLatin1Char('\r')))
        return selected;
    return EditorKit::instance().lastFind().text;
}

} // namespace

void reportNotFound(const QString &text)
{
    fw::Prompt::show(QObject::tr("Cannot find the string '%1'.").arg(text), fw::Prompt::Buttons::Ok,
                     fw::Prompt::Icon::Information);
}

FindDialog::FindDialog(SyntaxView *view, Mode mode)
    : QDialog(view)
    , m_view(view)
    , m_mode(mode)
    , m_findText(new QLineEdit(this))
{
    // Closing destroys the dialog, so it must be created with new, and a raw pointer to it is dead
    // after the close. Cancel needs no more than close().
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("FindDialog"));
    setWindowTitle(mode == Mode::Find ? tr("Find") : tr("Replace"));
    const FindOptions last = EditorKit::instance().lastFind();

    auto *fields = new QFormLayout;
    m_findText->setObjectName(QStringLiteral("FindText"));
    m_findText->setText(initialText(*view));
    m_findText->selectAll();
    fields->addRow(tr("Fi&nd what:"), m_findText);
    // In Find mode m_replaceText stays null, so replace() and replaceAll() may be called in
    // Replace mode only.
    if (mode == Mode::Replace) {
        m_replaceText = new QLineEdit(this);
        m_replaceText->setObjectName(QStringLiteral("ReplaceText"));
        fields->addRow(tr("Re&place with:"), m_replaceText);
    }
    auto *choices = new QVBoxLayout;
    m_wholeWord = addCheckBox(choices, tr("Match &whole word only"), last.wholeWord);
    m_matchCase = addCheckBox(choices, tr("Match &case"), last.matchCase);
    m_regex = addCheckBox(choices, tr("Regular e&xpression"), last.regex);
    // Without this group m_up stays null, which options() takes as a forward search.
    if (mode == Mode::Find) {
        auto *direction = new QGroupBox(tr("Direction"), this);
        auto *directionLayout = new QHBoxLayout(direction);
        // Sharing the group box as parent makes the two buttons exclusive, so m_up alone tells the
        // direction.
        m_up = new QRadioButton(tr("&Up"), direction);
        auto *down = new QRadioButton(tr("&Down"), direction);
        (last.forward ? down : m_up)->setChecked(true);
        directionLayout->addWidget(m_up);
        directionLayout->addWidget(down);
        choices->addWidget(direction);
    }
    auto *left = new QVBoxLayout;
    left->addLayout(fields);
    left->addLayout(choices);
    left->addStretch();

    auto *buttons = new QVBoxLayout;
    QPushButton *next = addButton(buttons, tr("&Find Next"), QStringLiteral("FindNext"));
    // Enter in a text field then presses Find Next.
    next->setDefault(true);
    connect(next, &QPushButton::clicked, this, &FindDialog::findNext);
    if (mode == Mode::Replace) {
        connect(addButton(buttons, tr("&Replace"), QStringLiteral("Replace")), &QPushButton::clicked, this,
                &FindDialog::replace);
        connect(addButton(buttons, tr("Replace &All"), QStringLiteral("ReplaceAll")), &QPushButton::clicked, this,
                &FindDialog::replaceAll);
    }
    connect(addButton(buttons, tr("Cancel"), QStringLiteral("Cancel")), &QPushButton::clicked, this, &QDialog::close);
    buttons->addStretch();
    connect(m_findText, &QLineEdit::textChanged, next,
            [next](const QString &text) { next->setEnabled(!text.isEmpty()); });
    // The text was filled in before textChanged was connected, so the first state has to be set by
    // hand.
    next->setEnabled(!m_findText->text().isEmpty());

    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);
}

FindOptions FindDialog::options() const
{
    FindOptions options;
    options.text = m_findText->text();
    options.wholeWord = m_wholeWord->isChecked();
    options.matchCase = m_matchCase->isChecked();
    options.regex = m_regex->isChecked();
    options.forward = !(m_up && m_up->isChecked());
    return options;
}

// Runs before the search, so the options are kept even when nothing is found.
void FindDialog::remember()
{
    EditorKit::instance().setLastFind(options());
}

void FindDialog::findNext()
{
    remember();
    // An empty text ends here without a message. The button is disabled then, but this method is
    // public and can be called without it.
    if (m_view && !m_findText->text().isEmpty() && !m_view->findNext(options()))
        reportNotFound(m_findText->text());
}

void FindDialog::replace()
{
    remember();
    // The options are read afresh from the fields, so an edit made between two clicks counts at
    // once.
    if (m_view && !m_findText->text().isEmpty() && !m_view->replaceNext(options(), m_replaceText->text()))
        reportNotFound(m_findText->text());
}

void FindDialog::replaceAll()
{
    remember();
    if (!m_view || m_findText->text().isEmpty())
        return;
    // A count of 0 is reported in a message box like a failed search; any other result goes to the
    // status text, where tr puts the count in place of %n.
    const int count = m_view->replaceAll(options(), m_replaceText->text());
    if (count == 0)
        reportNotFound(m_findText->text());
    else
        fw::StatusText::show(tr("%n occurrence(s) replaced.", nullptr, count));
}

} // namespace tc
