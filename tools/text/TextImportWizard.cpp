/*
 * Collects what is needed to import a delimited text file in wizard steps that share their results
 * through the wizard object. Leaving page 1 checks the path, stores the file's details and opens
 * the record set; entering page 2 previews that record set, and its Next step stores the mapping
 * choices and element names for the common pages that follow. The record set has to be opened
 * before page 2 becomes active, and a null one is the sign that nothing was read. Preferences only
 * supply the starting values of the controls.
 */
#include "tools/text/TextImportWizard.h"

#include "preferences/LexaraPreferences.h"
#include "platform/framework/FileDialogs.h"
#include "platform/framework/Guarded.h"
#include "platform/framework/Prompt.h"
#include "platform/framework/StringTable.h"
#include "platform/framework/WaitCursor.h"
#include "tools/wizard/DelimiterChoice.h"
#include "tools/wizard/ImportLastPage.h"
#include "tools/wizard/ImportMapPage.h"
#include "tools/wizard/RadioGroup.h"
#include "tools/wizard/RecordSetLists.h"
#include "tools/wizard/WizardStrings.h"
#include "xmlutil/CXmlDom.h"
#include "xmlutil/data/DBUtil.h"
#include "xmlutil/dom/HVUtil.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Gives null when the page has no wizard or sits in one of another class; the callers then let the
// step pass without storing anything.
CTextImportWizard *textWizard(const CNGWizardPage *page)
{
    return qobject_cast<CTextImportWizard *>(page->GetWizard());
}

} // namespace

CTextImportPage1::CTextImportPage1(const CLexaraPreferences &preferences, QWidget *parent)
    : CNGWizardPage(QStringLiteral("Import Text Files"), parent)
    , m_path(new QLineEdit(this))
    , m_delimiters(new DelimiterChoice(QStringLiteral("Choose delimiter type"), this))
    , m_header(new QCheckBox(QStringLiteral("Header in the first row"), this))
{
    auto *browseButton = new QPushButton(QStringLiteral("&Browse..."), this);
    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(m_path, 1);
    pathRow->addWidget(browseButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Select Text file to import"), this));
    layout->addLayout(pathRow);
    layout->addWidget(m_delimiters);
    layout->addWidget(m_header);
    layout->addStretch();
    connect(browseButton, &QPushButton::clicked, this, &CTextImportPage1::browse);
    // Seeds the controls from the preferences; what the user changes here stays in the wizard and
    // is not written back to them.
    m_header->setChecked(preferences.m_bHeaderInFirstRow);
    SetDelimiterChar(preferences.m_chDelimiter);
}

void CTextImportPage1::chooseDelimiter(Delimiter choice)
{
    m_delimiters->chooseDelimiter(choice);
}

CTextImportPage1::Delimiter CTextImportPage1::delimiterChoice() const
{
    return m_delimiters->delimiterChoice();
}

void CTextImportPage1::SetDelimiterChar(QChar delimiter)
{
    m_delimiters->SetDelimiterChar(delimiter);
}

QString CTextImportPage1::GetDelimiter() const
{
    return m_delimiters->GetDelimiter();
}

void CTextImportPage1::browse()
{
    const QString path =
        fw::FileDialogs::openFile(QString(), m_path->text(), QStringLiteral("Text Files (*.txt)|*.txt|"));
    // An empty path means no file was chosen, and the one already entered is kept.
    if (!path.isEmpty())
        m_path->setText(path);
}

void CTextImportPage1::OnSetActive()
{
    SetWizardButtons(CNGWizard::NextButton);
}

// Returning false keeps the user on the page. The path is checked before anything in the wizard
// changes, so a refused file leaves the earlier details and record set in place.
bool CTextImportPage1::OnKillActive()
{
    CTextImportWizard *wizard = textWizard(this);
    if (!wizard)
        return true;
    const QString path = m_path->text();
    if (!HVUtil::IsTEXTFile(path)) {
        fw::Prompt::show(wizstr::InvalidTextFile);
        return false;
    }
    wizard->m_firstRowHasNames = m_header->isChecked();
    // Folder and name are stored apart because connectToTextFile takes them as separate arguments.
    wizard->m_fileName = HVUtil::GetFileNamefromFilePath(path);
    wizard->m_folder = HVUtil::GetFileDirfromFilePath(path);
    wizard->m_outputName = HVUtil::StripFileExtension(wizard->m_fileName);
    const fw::WaitCursor wait;
    // The user can come back from page 2 and pick another file, so the previous record set is
    // closed before a new one is opened.
    wizard->closeRecordSetAndConnection();
    // A file that cannot be read is reported; page 2 then shows an empty preview.
    const bool read = fw::guarded([&] {
        // The assignment happens only if the call returns; when it throws, m_recordSet stays as
        // the close above left it.
        wizard->m_recordSet =
            DBUtil::connectToTextFile(wizard->m_folder, wizard->m_fileName, GetDelimiter(), m_header->isChecked());
    });
    // Three outcomes: an exception was already reported and lets the user go on to the empty
    // preview, a record set goes on normally, and a null result without an exception holds the
    // page.
    return !read || wizard->m_recordSet != nullptr;
}

CTextImportPage2::CTextImportPage2(const CLexaraPreferences &preferences, QWidget *parent)
    : CNGWizardPage(QStringLiteral("Import Text Files"), parent)
    , m_recordsShown(new QLineEdit(QStringLiteral("0"), this))
    , m_preview(new QTableWidget(this))
    , m_root(new QLineEdit(QStringLiteral("RecordSet"), this))
    , m_record(new QLineEdit(QStringLiteral("Record"), this))
{
    // Set before the preference is filled in below, so a stored name longer than 200 characters is
    // cut as well.
    m_record->setMaxLength(200);
    m_recordsShown->setReadOnly(true);
    auto *quotes = new QGroupBox(QStringLiteral("Remove Quotes"), this);
    m_removeQuotes = addRadioGroup(this, new QHBoxLayout(quotes), {QStringLiteral("Yes"), QStringLiteral("No")});
    m_removeQuotes->setExclusive(true);
    auto *mapping = new QGroupBox(QStringLiteral("Map fields as"), this);
    m_mapAs = addRadioGroup(this, new QHBoxLayout(mapping), {QStringLiteral("Element"), QStringLiteral("Attribute")});
    // Value 1 selects Attribute and any other number falls back to Element, so one button is
    // checked whatever the record holds.
    m_mapAs->button(preferences.m_nMapAs == 1 ? 1 : 0)->setChecked(true);
    // An empty preference leaves the built-in names RecordSet and Record standing.
    if (!preferences.m_strRootName.isEmpty())
        m_root->setText(preferences.m_strRootName);
    if (!preferences.m_strRecordName.isEmpty())
        m_record->setText(preferences.m_strRecordName);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("No of records shown"), m_recordsShown);
    form->addRow(QStringLiteral("Root Element"), m_root);
    form->addRow(QStringLiteral("Record name"), m_record);
    auto *choices = new QHBoxLayout;
    choices->addWidget(quotes);
    choices->addWidget(mapping);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    layout->addWidget(m_preview, 1);
    layout->addLayout(form);
}

// Runs on each entry to the page, so going back to choose another file or delimiter gives a fresh
// preview.
void CTextImportPage2::OnSetActive()
{
    SetWizardButtons(CNGWizard::BackButton | CNGWizard::NextButton);
    const fw::WaitCursor wait;
    refreshPreview();
}

void CTextImportPage2::refreshPreview()
{
    CNGWizard *wizard = GetWizard();
    if (!wizard)
        return;
    // clear() drops cells and headings but keeps the table's dimensions, so both counts are reset
    // too. Without a record set the table then stays at 0 by 0.
    m_preview->clear();
    m_preview->setRowCount(0);
    m_preview->setColumnCount(0);
    const db::RecordSetPtr records = wizard->m_recordSet;
    if (records && records->fieldCount() > 0) {
        QStringList names;
        // The headings show the names after correction to valid XML names, which can differ from
        // those in the file.
        for (const QString &name : records->fieldNames())
            names.append(CXmlDom::correctIfInvalidName(name));
        m_preview->setColumnCount(int(names.size()));
        m_preview->setHorizontalHeaderLabels(names);
        // The rows are read from the file again: it may have gone or changed since page 1.
        fw::guarded([&] {
            // An earlier preview may have moved the record set's position; rewinding makes the
            // preview start at the first record again.
            records->moveFirst();
            fillRows(*m_preview, *records, PreviewRows);
        });
        m_preview->resizeColumnsToContents();
    }
    // Counts the rows in the table, not the records in the file: with PreviewRows at 25, a file of
    // 1000 records gives 25 and one of 7 gives 7. After a failed read it counts what was filled
    // until then.
    m_recordsShown->setText(QString::number(m_preview->rowCount()));
}

bool CTextImportPage2::OnWizardNext()
{
    CTextImportWizard *wizard = textWizard(this);
    if (!wizard)
        return true;
    // Nothing was read (the file failed on page 1): there is nothing to map.
    if (!wizard->m_recordSet)
        return false;
    // Button 0 is Element, so id 0 stores true and id 1, Attribute, stores false.
    wizard->m_mapFieldsAsElements = m_mapAs->checkedId() == 0;
    // Kept as the button's id rather than a bool; checkedId() gives -1 while neither button is
    // checked, the same value the member starts with.
    wizard->m_removeQuotes = m_removeQuotes->checkedId();
    wizard->m_rootName = m_root->text();
    wizard->m_recordName = m_record->text();
    return true;
}

CTextImportWizard::CTextImportWizard(const QString &caption, QWidget *parent, int startPage,
                                     const CLexaraPreferences &preferences)
    : CNGWizard(caption, parent, startPage)
    , m_page1(new CTextImportPage1(preferences, this))
    , m_page2(new CTextImportPage2(preferences, this))
    , m_mapPage(new CImportCommonMapPage(this))
    , m_lastPage(new CImportCommonLastPage(this))
{
    // The order of this list is the order of the steps.
    const QList<CNGWizardPage *> pages{m_page1, m_page2, m_mapPage, m_lastPage};
    for (CNGWizardPage *page : pages)
        AddPage(page);
    setTitle(QStringLiteral("Import Text File"));
}

CTextImportWizard::CTextImportWizard(int captionId, QWidget *parent, int startPage,
                                     const CLexaraPreferences &preferences)
    : CTextImportWizard(fw::StringTable::text(captionId), parent, startPage, preferences)
{}

// The output must be handed over before exec(), which returns only when the wizard is finished.
// The wizard lives on the stack, so its pages and stored choices end with this call.
int runTextImportWizard(QWidget *parent, const CLexaraPreferences &preferences, ImportOutput output)
{
    CTextImportWizard wizard(wizstr::ImportTextCaption, parent, 0, preferences);
    wizard.setOutput(std::move(output));
    return wizard.exec();
}
