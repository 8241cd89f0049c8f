/*
 * Walks the user from a database connection to a set of rows and the settings for writing them as
 * XML. The pages share no data directly: each reads and writes members of the wizard, so page 2
 * takes the connection from it and leaves a record set there, and page 3 previews that set and
 * adds the names and the field mapping. The map page and the last page follow in the same
 * sequence. A page's OnSetActive refreshes what it shows from the wizard, and its OnWizardNext
 * stores the choices or returns false to keep the page open.
 */
#include "tools/database/DatabaseImportWizard.h"

#include "platform/framework/Guarded.h"
#include "platform/framework/Prompt.h"
#include "platform/framework/StringTable.h"
#include "platform/framework/WaitCursor.h"
#include "tools/database/DatabaseConnectPage.h"
#include "tools/wizard/ImportLastPage.h"
#include "tools/wizard/ImportMapPage.h"
#include "tools/wizard/RadioGroup.h"
#include "tools/wizard/RecordSetModel.h"
#include "tools/wizard/WizardStrings.h"
#include "xmlutil/controls/CTWScriptEdit.h"
#include "xmlutil/data/DBUtil.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlDatabase>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The user's tables (views and the database's own tables left out); a workbook's sheets.
QStringList tablesOf(const db::ConnectionPtr &connection)
{
    // With no connection the list is simply empty, so page 2 can still be shown and used without a
    // null check of its own.
    if (!connection)
        return {};
    if (connection->isWorkbook())
        return connection->userTables();
    QStringList tables;
    for (const QString &table : connection->database().tables(QSql::Tables)) {
        // The driver's table list can include the database's own tables, so each name is tested
        // before it is offered.
        if (!DBUtil::IsSystemTable(connection, table))
            tables.append(table);
    }
    return tables;
}

// Because the list sorts itself, names may be added in any order, and row 0 is the first in sort
// order rather than the first one added.
QListWidget *sortedList(QWidget *parent)
{
    auto *list = new QListWidget(parent);
    list->setSortingEnabled(true);
    return list;
}

} // namespace

CDatabaseImportPage2::CDatabaseImportPage2(QWidget *parent)
    : CNGWizardPage(QStringLiteral("Database Import Wizard"), parent)
    , m_available(sortedList(this))
    , m_chosen(sortedList(this))
    , m_sql(new CTWScriptEdit(this))
    , m_maximum(new QLineEdit(QStringLiteral("1000"), this))
{
    m_sql->Initialize();
    m_sql->SetCaseSensitive(0);
    m_sql->AddKeywords(QStringLiteral(" SELECT * FROM WHERE INSERT SET "));
    auto *add = new QPushButton(QStringLiteral(">"), this);
    auto *remove = new QPushButton(QStringLiteral("<"), this);
    auto *moves = new QVBoxLayout;
    moves->addStretch();
    moves->addWidget(add);
    moves->addWidget(remove);
    moves->addStretch();
    auto *lists = new QHBoxLayout;
    lists->addWidget(m_available);
    lists->addLayout(moves);
    lists->addWidget(m_chosen);
    auto *limit = new QHBoxLayout;
    limit->addWidget(new QLabel(QStringLiteral("Maximum number of records to be processed"), this));
    limit->addWidget(m_maximum);
    limit->addWidget(new QLabel(QStringLiteral("(system limit is 100,000)"), this));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Select table :"), this));
    layout->addLayout(lists);
    layout->addWidget(new QLabel(QStringLiteral("SQL query"), this));
    layout->addWidget(m_sql);
    layout->addLayout(limit);
    connect(add, &QPushButton::clicked, this, &CDatabaseImportPage2::chooseTable);
    connect(remove, &QPushButton::clicked, this, &CDatabaseImportPage2::unchooseTable);
}

// Both lists are rebuilt on every activation, so tables of an earlier connection cannot linger
// after the user goes back and connects elsewhere. An earlier choice of table is dropped too,
// while the SQL text and the limit stay as typed.
void CDatabaseImportPage2::OnSetActive()
{
    SetWizardButtons(CNGWizard::BackButton | CNGWizard::NextButton);
    CNGWizard *wizard = GetWizard();
    if (!wizard)
        return;
    const fw::WaitCursor wait;
    m_available->clear();
    m_chosen->clear();
    fw::guarded([&] { m_available->addItems(tablesOf(wizard->GetConnection())); });
    if (m_available->count())
        m_available->setCurrentRow(0);
}

// Copies the name and leaves the available list as it is. The count test keeps the chosen list at
// one entry at most, which OnWizardNext relies on when it reads item 0; to change the table the
// user first removes the old one.
void CDatabaseImportPage2::chooseTable()
{
    if (m_chosen->count() == 0 && m_available->currentItem())
        m_chosen->addItem(m_available->currentItem()->text());
    // Makes the entry current, because unchooseTable removes the current item and would otherwise
    // need a click on it first.
    if (m_chosen->count())
        m_chosen->setCurrentRow(0);
}

void CDatabaseImportPage2::unchooseTable()
{
    // Deleting a QListWidgetItem also takes it out of its list, and with nothing current this
    // deletes a null pointer, which does nothing.
    delete m_chosen->currentItem();
}

// Checks the limit, then loads the rows from the chosen table or from the query. Moving on depends
// only on whether a record set came out of it, so having neither a table nor a query also keeps
// the page open.
bool CDatabaseImportPage2::OnWizardNext()
{
    CNGWizard *wizard = GetWizard();
    if (!wizard)
        return true;
    bool number = false;
    const int maximum = m_maximum->text().trimmed().toInt(&number);
    // toInt clears the flag for empty text, for text that is not a number and for values too large
    // for an int. Of the numbers, 1 and 100000 pass, while 0 and 100001 bring up the message.
    if (!number || maximum < 1 || maximum > MaximumRecordsLimit) {
        fw::Prompt::show(wizstr::RecordsOutOfRange);
        return false;
    }
    // Dropped before loading, so that a failed load leaves null here and the return below cannot
    // mistake the rows of an earlier attempt for a new result.
    wizard->m_recordSet.reset();
    const QString table = m_chosen->count() ? m_chosen->item(0)->text() : QString();
    const QString sql = m_sql->toPlainText();
    fw::guarded([&] {
        const fw::WaitCursor wait;
        // A chosen table takes precedence: any SQL text is ignored until the table is unchosen.
        if (!table.isEmpty()) {
            wizard->m_recordSet = DBUtil::loadTable(wizard->GetConnection(), table, maximum);
            wizard->m_outputName = table;
        } else if (!sql.trimmed().isEmpty()) {
            wizard->m_recordSet = DBUtil::executeQuery(wizard->GetConnection(), sql, maximum);
        }
    });
    return wizard->m_recordSet != nullptr;
}

CDatabaseImportPage3::CDatabaseImportPage3(QWidget *parent)
    : CNGWizardPage(QStringLiteral("Database Import Wizard"), parent)
    , m_rows(new RecordSetModel(this))
    , m_preview(new QTableView(this))
    , m_record(new QLineEdit(QStringLiteral("Record"), this))
    , m_root(new QLineEdit(QStringLiteral("RecordSet"), this))
{
    auto *mapping = new QGroupBox(QStringLiteral("Map fields as"), this);
    m_mapAs = addRadioGroup(this, new QHBoxLayout(mapping), {QStringLiteral("Element"), QStringLiteral("Attribute")});
    // One button is checked from the start, so checkedId() gives 0 or 1 and not the -1 of a group
    // without a choice, which OnWizardNext would take for attributes.
    m_mapAs->button(0)->setChecked(true);
    m_preview->setModel(m_rows);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Record name :"), m_record);
    form->addRow(QStringLiteral("Root element name:"), m_root);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(mapping);
    layout->addWidget(m_preview, 1);
}

void CDatabaseImportPage3::OnSetActive()
{
    SetWizardButtons(CNGWizard::BackButton | CNGWizard::NextButton);
    CNGWizard *wizard = GetWizard();
    if (!wizard)
        return;
    // Handed over on each activation, since going back to page 2 and forward again replaces the
    // wizard's record set. The columns are sized afterwards because their widths depend on the new
    // contents.
    m_rows->setRecords(wizard->m_recordSet);
    m_preview->resizeColumnsToContents();
}

bool CDatabaseImportPage3::OnWizardNext()
{
    if (CNGWizard *wizard = GetWizard()) {
        wizard->m_recordName = m_record->text();
        wizard->m_rootName = m_root->text();
        // Id 0 is the first button of the group, "Element"; "Attribute" therefore stores false.
        wizard->m_mapFieldsAsElements = m_mapAs->checkedId() == 0;
    }
    return true;
}

CDatabaseImportWizard::CDatabaseImportWizard(const QString &caption, QWidget *parent, int startPage,
                                             CDBCatalogsConfig *catalogs)
    : CNGWizard(caption, parent, startPage)
    , m_connect(new CDatabaseConnectPage(catalogs, this))
    , m_page2(new CDatabaseImportPage2(this))
    , m_page3(new CDatabaseImportPage3(this))
    , m_mapPage(new CImportCommonMapPage(this))
    , m_lastPage(new CImportCommonLastPage(this))
{
    // The list order is the order of the steps. runDatabaseImportWizard depends on the connect
    // page being number 0, the one start page that needs no connection beforehand.
    const QList<CNGWizardPage *> pages{m_connect, m_page2, m_page3, m_mapPage, m_lastPage};
    for (CNGWizardPage *page : pages)
        AddPage(page);
    setTitle(QStringLiteral("Import Database Recordset"));
}

int runDatabaseImportWizard(QWidget *parent, CDBCatalogsConfig *catalogs, ImportOutput output, int startPage,
                            const db::ConnectionPtr &connection)
{
    if (startPage != 0 && !connection) {
        fw::Prompt::show(wizstr::InvalidConnection);
        return -1;
    }
    CDatabaseImportWizard wizard(fw::StringTable::text(wizstr::ImportDatabaseCaption), parent, startPage, catalogs);
    // The connection and the output are set before exec(), because a run that starts after the
    // connect page has no other step that would supply the connection to page 2.
    wizard.SetConnection(connection);
    wizard.setOutput(std::move(output));
    return wizard.exec();
}
