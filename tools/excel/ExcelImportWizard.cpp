/*
 * Leads from an Excel file to a record set and the settings for turning it into XML. Page 1 checks
 * the path and opens the workbook as the wizard's connection, page 2 lists and previews its sheets
 * and loads the chosen one, and the shared map and last pages finish the run. Pages 1 and 2 also
 * share the m_newFile flag: page 1 raises it when the workbook must be read anew, and page 2
 * lowers it once its list is rebuilt. That keeps the user's choices when moving back and forth
 * with the same file.
 */
#include "tools/excel/ExcelImportWizard.h"

#include "platform/db/Workbook.h"
#include "platform/framework/FileDialogs.h"
#include "platform/framework/Guarded.h"
#include "platform/framework/Prompt.h"
#include "platform/framework/StringTable.h"
#include "platform/framework/WaitCursor.h"
#include "tools/wizard/ImportLastPage.h"
#include "tools/wizard/ImportMapPage.h"
#include "tools/wizard/RadioGroup.h"
#include "tools/wizard/RecordSetLists.h"
#include "tools/wizard/WizardStrings.h"
#include "xmlutil/data/DBUtil.h"
#include "xmlutil/dom/HVUtil.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Null when the page has no wizard or sits in one of another type; the callers then let the page
// change go ahead.
CExcelImportWizard *excelWizard(const CNGWizardPage *page)
{
    return qobject_cast<CExcelImportWizard *>(page->GetWizard());
}

// A workbook's print ranges are names of the workbook, not sheets.
bool isPrintRange(const QString &name)
{
    return name.contains(QLatin1String("Print_Area")) || name.contains(QLatin1String("Print_Titles"));
}

// Both range ends empty (the whole sheet), or both cell references such as "B2".
bool isValidRange(const QString &first, const QString &last)
{
    if (first.isEmpty() || last.isEmpty())
        return true;
    // The parsed positions are scratch values that get overwritten; only whether both texts parse
    // matters.
    unsigned row = 0;
    unsigned column = 0;
    return db::parseCellReference(first, row, column) && db::parseCellReference(last, row, column);
}

} // namespace

CExcelImportPage1::CExcelImportPage1(QWidget *parent)
    : CNGWizardPage(QStringLiteral("Excel Import Wizard"), parent)
    , m_path(new QLineEdit(this))
{
    auto *browseButton = new QPushButton(QStringLiteral("&Browse..."), this);
    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(m_path, 1);
    pathRow->addWidget(browseButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Welcome to the Excel Import Wizard"), this));
    layout->addWidget(new QLabel(
        QStringLiteral("This Wizard helps you to import any excel file and convert to valid XML data."), this));
    layout->addWidget(new QLabel(QStringLiteral("Select Excel file to import"), this));
    layout->addLayout(pathRow);
    layout->addStretch();
    connect(browseButton, &QPushButton::clicked, this, &CExcelImportPage1::browse);
}

void CExcelImportPage1::browse()
{
    const QString path =
        fw::FileDialogs::openFile(QString(), m_path->text(), QStringLiteral("Excel Files (*.xls)|*.xls|"));
    if (path.isEmpty())
        return;
    m_path->setText(path);
    // Set even when the same path is picked again, so browsing to a file is a way to have it read
    // afresh after it has changed.
    m_newFile = true;
}

void CExcelImportPage1::OnSetActive()
{
    SetWizardButtons(CNGWizard::NextButton);
}

// Opens the workbook on leaving the page. The type and in-use checks come first, so a refused file
// leaves the current connection and stored path untouched.
bool CExcelImportPage1::OnKillActive()
{
    CExcelImportWizard *wizard = excelWizard(this);
    if (!wizard)
        return true;
    const QString path = m_path->text();
    // A path typed without Browse counts as a new file too.
    if (path != wizard->m_excelFilePath)
        m_newFile = true;
    // The same file as before keeps its connection, and page 2 keeps its sheet, range and preview.
    if (!m_newFile)
        return true;
    if (!HVUtil::IsEXCELFile(path)) {
        fw::Prompt::show(wizstr::InvalidExcelFile);
        return false;
    }
    if (HVUtil::IsFileOpen(path)) {
        fw::Prompt::show(wizstr::FileAlreadyOpen, fw::Prompt::Buttons::Ok, fw::Prompt::Icon::Error);
        return false;
    }
    // Stored only after both checks: a refused path still differs from the stored one, so the next
    // attempt checks it again.
    wizard->m_excelFilePath = path;
    // The previous workbook and the rows read from it are released before the new one is opened.
    wizard->closeRecordSetAndConnection();
    const fw::WaitCursor wait;
    // A workbook that cannot be opened is reported; page 2 then lists no sheets.
    const bool opened = fw::guarded([&] { wizard->SetConnection(DBUtil::ConnectToExcel(path)); });
    // A failure already reported lets the user go on, but a call that ends normally without giving
    // a connection keeps the page open.
    return !opened || wizard->GetConnection() != nullptr;
}

// Takes page 1 in order to read and clear its m_newFile flag.
CExcelImportPage2::CExcelImportPage2(CExcelImportPage1 *page1, QWidget *parent)
    : CNGWizardPage(QStringLiteral("Excel Import Wizard"), parent)
    , m_page1(page1)
    , m_sheets(new QComboBox(this))
    , m_first(new QLineEdit(this))
    , m_last(new QLineEdit(this))
    , m_header(new QCheckBox(QStringLiteral("Include Header in first Row"), this))
    , m_root(new QLineEdit(QStringLiteral("RecordSet"), this))
    , m_record(new QLineEdit(QStringLiteral("Record"), this))
    , m_preview(new QTableWidget(this))
{
    // Field names always come from the first row of the sheet or range.
    m_header->setChecked(true);
    m_header->setEnabled(false);
    auto *range = new QGroupBox(QStringLiteral("Cell Range"), this);
    auto *rangeForm = new QFormLayout(range);
    rangeForm->addRow(QStringLiteral("From"), m_first);
    rangeForm->addRow(QStringLiteral("To"), m_last);
    auto *mapping = new QGroupBox(QStringLiteral("Map fields as"), this);
    m_mapAs =
        addRadioGroup(this, new QHBoxLayout(mapping), {QStringLiteral("As Elements"), QStringLiteral("As Attributes")});
    m_mapAs->button(0)->setChecked(true);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Sheet"), m_sheets);
    form->addRow(QStringLiteral("Root Element"), m_root);
    form->addRow(QStringLiteral("Record name"), m_record);
    auto *choices = new QHBoxLayout;
    choices->addWidget(range);
    choices->addWidget(mapping);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(choices);
    layout->addWidget(m_header);
    layout->addWidget(m_preview, 1);
    connect(m_sheets, &QComboBox::currentIndexChanged, this, &CExcelImportPage2::sheetChanged);
}

// Refills the page only for a new file. On other visits the early return leaves the sheet, range
// and preview as the user left them.
void CExcelImportPage2::OnSetActive()
{
    SetWizardButtons(CNGWizard::BackButton | CNGWizard::NextButton);
    if (!m_page1->m_newFile)
        return;
    const fw::WaitCursor wait;
    // Matches fillSheetList, which previews the sheet at index 0 itself.
    m_lastPreviewed = 0;
    fillSheetList();
    m_page1->m_newFile = false;
}

void CExcelImportPage2::fillSheetList()
{
    // Clearing and filling a combo box changes its current index. With signals blocked
    // sheetChanged stays out of it, and the first sheet is previewed once, by the direct call
    // below.
    const QSignalBlocker quiet(m_sheets);
    m_sheets->clear();
    m_preview->clear();
    m_preview->setRowCount(0);
    m_preview->setColumnCount(0);
    CNGWizard *wizard = GetWizard();
    const db::ConnectionPtr connection = wizard ? wizard->GetConnection() : nullptr;
    if (!connection || !connection->isWorkbook())
        return;
    for (const QString &sheet : connection->workbook().sheetNames()) {
        // Leaving names out makes the box's indexes differ from the workbook's, so sheets are
        // passed on by name and never by index.
        if (!isPrintRange(sheet))
            m_sheets->addItem(sheet);
    }
    if (m_sheets->count()) {
        m_sheets->setCurrentIndex(0);
        previewSheet(m_sheets->itemText(0));
    }
}

// Shows the whole sheet: the two empty range ends mean that the From and To boxes affect only the
// import, not this preview.
void CExcelImportPage2::previewSheet(const QString &sheet)
{
    // clear() removes the contents but keeps the table's size, so the rows and columns are set to
    // zero separately.
    m_preview->clear();
    m_preview->setRowCount(0);
    m_preview->setColumnCount(0);
    CNGWizard *wizard = GetWizard();
    if (!wizard || !wizard->GetConnection())
        return;
    fw::guarded([&] {
        const db::RecordSetPtr records = DBUtil::CreateRecordSetFromExcel(wizard->GetConnection(), sheet, {}, {});
        QStringList names;
        DBUtil::getHeaders(records, names);
        m_preview->setColumnCount(int(names.size()));
        // The field names go into an ordinary first row, not the table's header. That row and the
        // columns must exist before setItem, which has no effect outside the table's size.
        m_preview->insertRow(0);
        for (int column = 0; column < names.size(); ++column)
            m_preview->setItem(0, column, new QTableWidgetItem(names.at(column)));
        if (records->fieldCount() > 0)
            fillRows(*m_preview, *records, -1);
    });
}

void CExcelImportPage2::sheetChanged(int index)
{
    // An index of -1 means that no sheet is selected. Choosing the sheet already shown is skipped
    // as well, since a preview reads from the workbook: going from 0 to 2 reads once and remembers
    // 2.
    if (index < 0 || index == m_lastPreviewed)
        return;
    previewSheet(m_sheets->itemText(index));
    m_lastPreviewed = index;
}

// Loads the chosen sheet or range again for the import, separately from the preview. The mapping
// and names reach the wizard only after the load succeeds.
bool CExcelImportPage2::OnWizardNext()
{
    CExcelImportWizard *wizard = excelWizard(this);
    if (!wizard)
        return true;
    const QString first = m_first->text().trimmed();
    const QString last = m_last->text().trimmed();
    if (!isValidRange(first, last)) {
        fw::Prompt::show(wizstr::InvalidCellReference);
        return false;
    }
    const QString sheet = m_sheets->currentText();
    // Cleared first, so that after a failed load the null test below holds the page instead of
    // passing on older rows.
    wizard->m_recordSet.reset();
    fw::guarded([&] {
        const fw::WaitCursor wait;
        wizard->m_recordSet = DBUtil::CreateRecordSetFromExcel(wizard->GetConnection(), sheet, first, last);
    });
    if (!wizard->m_recordSet)
        return false;
    wizard->m_mapFieldsAsElements = m_mapAs->checkedId() == 0;
    wizard->m_recordName = m_record->text();
    wizard->m_rootName = m_root->text();
    // For "sales.xls" in any folder and the sheet "Q1" this gives "sales_Q1", so imports of
    // different sheets of one workbook get different names.
    wizard->m_outputName =
        HVUtil::StripFileExtension(HVUtil::GetFileNamefromFilePath(wizard->m_excelFilePath)) + QLatin1Char('_') + sheet;
    return true;
}

// Members are initialised in the order of their declaration, so m_page1 has to be declared before
// m_page2, whose constructor receives it.
CExcelImportWizard::CExcelImportWizard(const QString &caption, QWidget *parent, int startPage)
    : CNGWizard(caption, parent, startPage)
    , m_page1(new CExcelImportPage1(this))
    , m_page2(new CExcelImportPage2(m_page1, this))
    , m_mapPage(new CImportCommonMapPage(this))
    , m_lastPage(new CImportCommonLastPage(this))
{
    const QList<CNGWizardPage *> pages{m_page1, m_page2, m_mapPage, m_lastPage};
    for (CNGWizardPage *page : pages)
        AddPage(page);
    setTitle(QStringLiteral("Import Excel File"));
}

CExcelImportWizard::CExcelImportWizard(int captionId, QWidget *parent, int startPage)
    : CExcelImportWizard(fw::StringTable::text(captionId), parent, startPage)
{}

// Starts at page 0, since it is page 1 of the wizard that opens the workbook. The output is set
// before exec(), which returns only when the wizard has ended.
int runExcelImportWizard(QWidget *parent, ImportOutput output)
{
    CExcelImportWizard wizard(wizstr::ImportExcelCaption, parent, 0);
    wizard.setOutput(std::move(output));
    return wizard.exec();
}
