/*
 * Edits the general preferences: flags through FlagControls, the default schema kind through a
 * radio group and the user's own XML file types through a list. LoadFrom() fills the controls from
 * the record and SaveTo() writes them back. The user's types are held twice, in m_userFileTypes,
 * which is what gets saved, and in the list widget, which shows them, so OnAdd() and OnRemove()
 * have to change both.
 */
#include "tools/preferences/LexaraPrefGeneralPg.h"

#include "platform/framework/Prompt.h"
#include "tools/wizard/RadioGroup.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

constexpr int StringFileTypeExists = 61538;
// The user's types are stored comma-joined, so a comma or a blank would split the entry at the
// next start.
const QString kFileTypeSeparatorRefused = QStringLiteral("A file type cannot contain commas or blanks");

using Flag = FlagControls::Flag;

// Setting the layout makes the widgets already in it children of the box, so the constructor can
// fill a layout before its box exists.
QGroupBox *group(const char *title, QWidget *owner, QLayout *layout)
{
    auto *box = new QGroupBox(QString::fromLatin1(title), owner);
    box->setLayout(layout);
    return box;
}

} // namespace

CLexaraPrefGeneralPg::CLexaraPrefGeneralPg(QWidget *parent)
    : CLexaraPrefPage(QStringLiteral("General"), parent)
    , m_newFileType(new QLineEdit(this))
    , m_fileTypeList(new QListWidget(this))
{
    auto *schema = new QVBoxLayout;
    m_flags.add(this, schema, {Flag{"Validate document while loading", &CLexaraPreferences::m_bValidateOnLoad, false}});
    m_defaultSchema = addRadioGroup(
        this, schema, {QStringLiteral("Use W3C standard (XSD)"), QStringLiteral("Use Microsoft standard (XDR)")});
    m_defaultSchema->button(0)->setChecked(true);

    auto *network = new QVBoxLayout;
    m_flags.add(this, network,
                {Flag{"Read DTDs, entities and schemas over the network", &CLexaraPreferences::m_bReadNetwork, false}});

    auto *views = new QVBoxLayout;
    // The last value of the Tree View flag disables its box: the user cannot change it, but
    // loading and saving still include it.
    m_flags.add(this, views,
                {Flag{"Tree View", &CLexaraPreferences::m_bShowTreeView, true, false},
                 Flag{"Source View", &CLexaraPreferences::m_bShowSourceView, true},
                 Flag{"Preview", &CLexaraPreferences::m_bShowPreview, true},
                 Flag{"Schema View", &CLexaraPreferences::m_bShowSchemaView, true},
                 Flag{"DTD View", &CLexaraPreferences::m_bShowDTDView, true}});

    auto *bars = new QVBoxLayout;
    m_flags.add(this, bars,
                {Flag{"Show Folder Bar", &CLexaraPreferences::m_bShowProjectFolder, true},
                 Flag{"Show DTD Element Bar", &CLexaraPreferences::m_bShowDTDElements, true}});

    // Sorting makes the rows differ from the order of m_userFileTypes, so an entry has to be
    // matched between the two by text, not by index.
    m_fileTypeList->setSortingEnabled(true);
    auto *add = new QPushButton(QStringLiteral("&Add"), this);
    auto *remove = new QPushButton(QStringLiteral("&Remove"), this);
    auto *typeRow = new QHBoxLayout;
    typeRow->addWidget(m_newFileType, 1);
    typeRow->addWidget(add);
    auto *types = new QVBoxLayout;
    types->addLayout(typeRow);
    types->addWidget(m_fileTypeList);
    types->addWidget(remove, 0, Qt::AlignRight);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group("Automatic Schema Generation", this, schema));
    layout->addWidget(group("Network", this, network));
    layout->addWidget(group("Views", this, views));
    layout->addWidget(group("Dockable Bars", this, bars));
    layout->addWidget(group("Additional XML file types (e.g '.svg')", this, types));
    connect(add, &QPushButton::clicked, this, &CLexaraPrefGeneralPg::OnAdd);
    connect(remove, &QPushButton::clicked, this, &CLexaraPrefGeneralPg::OnRemove);
}

void CLexaraPrefGeneralPg::LoadFrom(const CLexaraPreferences &record)
{
    m_flags.load(record);
    // A stored value other than 1 selects button 0, so button() is asked only for these two ids. A
    // stored 7, for example, is written back as 0 by SaveTo().
    m_defaultSchema->button(record.m_nDefaultSchema == 1 ? 1 : 0)->setChecked(true);
    // The built-in types are kept just for the duplicate check; they are neither listed nor saved.
    record.GetDefaultXmlFileTypes(m_defaultFileTypes);
    record.GetUserXmlFileTypes(m_userFileTypes);
    m_fileTypeList->clear();
    m_fileTypeList->addItems(m_userFileTypes);
}

void CLexaraPrefGeneralPg::SaveTo(CLexaraPreferences &record) const
{
    m_flags.save(record);
    record.m_nDefaultSchema = m_defaultSchema->checkedId();
    record.SetUserXmlFileTypes(m_userFileTypes);
}

QString CLexaraPrefGeneralPg::NormalizeFileType(const QString &text)
{
    // The position of the first dot decides. "svg" has none and gets one; "*.svg" has it at 1 and
    // loses its first character; ".svg" at 0 and "tar.gz" at 3 stay as they are.
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return QLatin1Char('.') + text;
    if (dot == 1)
        return text.mid(1);
    return text;
}

bool CLexaraPrefGeneralPg::IsKnownFileType(const QString &type) const
{
    // The comparison is case-sensitive, so ".svg" and ".SVG" count as two types.
    return m_userFileTypes.contains(type) || m_defaultFileTypes.contains(type);
}

void CLexaraPrefGeneralPg::OnAdd()
{
    const QString typed = m_newFileType->text();
    if (typed.isEmpty())
        return;
    // The checks below work on the normalised form, so typing "svg" is recognised as a duplicate
    // of ".svg".
    const QString type = NormalizeFileType(typed);
    if (type.contains(QLatin1Char(',')) || type.contains(QRegularExpression(QStringLiteral("\\s")))) {
        fw::Prompt::show(kFileTypeSeparatorRefused);
        return;
    }
    if (IsKnownFileType(type)) {
        fw::Prompt::show(StringFileTypeExists);
        return;
    }
    m_userFileTypes.append(type);
    m_fileTypeList->addItem(type);
    m_newFileType->clear();
}

void CLexaraPrefGeneralPg::OnRemove()
{
    QListWidgetItem *selected = m_fileTypeList->currentItem();
    // The current item is the one with the keyboard focus and need not be selected, so both are
    // checked.
    if (!selected || !selected->isSelected())
        return;
    // The text is read before the item is deleted; deleting it also takes it out of the list
    // widget.
    m_userFileTypes.removeOne(selected->text());
    delete selected;
}
