/*
 * Takes the content of an XML document into database tables through three wizard pages that share
 * state in CDatabaseExportWizard. The connection page supplies the connection, and the options
 * page stores the start element, levels and key column in the wizard. For SQL Server the options
 * page then runs a bulk load itself and the run ends there; otherwise it collects the elements and
 * the table page plans, checks and creates one table per element. That page walks the document
 * into the tables' writers inside a transaction the wizard keeps, so the rows can be viewed before
 * the commit. A new walk must be preceded by a rollback and fresh writers, and the writers must be
 * flushed before a commit.
 */
#include "tools/database/DatabaseExportWizard.h"

#include "platform/db/Query.h"
#include "platform/db/Tables.h"
#include "platform/dom/HResult.h"
#include "platform/framework/FileDialogs.h"
#include "platform/framework/Guarded.h"
#include "platform/framework/Progress.h"
#include "platform/framework/Prompt.h"
#include "platform/framework/StatusText.h"
#include "platform/framework/StringTable.h"
#include "platform/framework/WaitCursor.h"
#include "tools/database/DatabaseConnectPage.h"
#include "tools/wizard/RadioGroup.h"
#include "tools/wizard/RecordSetLists.h"
#include "tools/wizard/WizardStrings.h"
#include "xmlutil/CXmlDom.h"
#include "xmlutil/data/DBUtil.h"
#include "xmlutil/data/HVRecordSetInfo.h"
#include "xmlutil/data/HVSQLXML.h"
#include "xmlutil/dom/HVXmlDom.h"
#include "xmlutil/generators/ExportColumnTypes.h"
#include "xmlutil/generators/ExportCoverage.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Null when the page sits in no wizard or in one of another type; the pages' event handlers test
// for that and then do nothing.
CDatabaseExportWizard *exportWizard(const CNGWizardPage *page)
{
    return qobject_cast<CDatabaseExportWizard *>(page->GetWizard());
}

// The whole number a text starts with (a sign allowed); 0 without one.
int leadingNumber(const QString &text)
{
    // A text is read up to its first non-digit: " 12 levels" gives 12 and "+3" gives 3. A lone
    // sign or a number too large for int makes toInt fail, which yields 0.
    const QString trimmed = text.trimmed();
    qsizetype end = trimmed.startsWith(QLatin1Char('-')) || trimmed.startsWith(QLatin1Char('+')) ? 1 : 0;
    while (end < trimmed.size() && trimmed.at(end).isDigit())
        ++end;
    return trimmed.left(end).toInt();
}

// Chooses between the two ways of exporting. Without a connection the answer is false, so the
// pages then behave as for the one-table-per-element export.
bool isSqlServer(const db::ConnectionPtr &connection)
{
    return connection && DBUtil::GetDBType(connection) == DBUtil::SqlServer;
}

// As sets, two column lists compare without regard to case, order or repeated names.
QSet<QString> lowerCased(const QStringList &names)
{
    QSet<QString> lower;
    for (const QString &name : names)
        lower.insert(name.toLower());
    return lower;
}

// An existing table is dropped and made anew only when it has the very columns the export
// gives it, or when this run made it; one with other columns holds data the export would
// lose, so it stops the export with a message before any table is touched. True when all may
// go ahead.
bool existingTablesFit(const db::ConnectionPtr &connection, const QList<ExportTable> &tables, const QString &keyColumn,
                       const QSet<QString> &madeByThisRun)
{
    for (const ExportTable &table : tables) {
        // A table this run made may be dropped again whatever its columns, since the field choices
        // or the key column can change between two showings of the table page.
        if (table.columns.isEmpty() || madeByThisRun.contains(table.name))
            continue;
        // The answer is the name of the table found, empty when there is none; a table that does
        // not exist yet has nothing to lose.
        const QString existing = db::findTable(connection, table.name);
        if (existing.isEmpty())
            continue;
        // The key column is not among the planned columns, so it is added before comparing. With
        // key rowId and columns Name and Price, a table holding PRICE, NAME, ROWID fits, while one
        // that also has Qty, or lacks Price, is refused.
        QStringList wanted = table.columns;
        if (!keyColumn.isEmpty())
            wanted.prepend(keyColumn);
        const QStringList present = db::columnNames(connection, existing);
        if (lowerCased(present) != lowerCased(wanted)) {
            fw::Prompt::show(
                fw::StringTable::text(wizstr::TableHasOtherColumns).arg(existing, present.join(QStringLiteral(", "))));
            return false;
        }
    }
    return true;
}

// The form in which the coverage and type helpers take the plan. Table names must be unique,
// because a second entry of the same name would replace the first; plannedTables sees to that.
QHash<QString, QStringList> columnsOf(const QList<ExportTable> &tables)
{
    QHash<QString, QStringList> columns;
    for (const ExportTable &table : tables)
        columns.insert(table.name, table.columns);
    return columns;
}

} // namespace

// The ids of the radio buttons carry meaning throughout this page: 0 is "Yes" for the primary key
// and "Drop existing and create new tables" for the update option. Reordering the captions would
// therefore reverse what is exported.
CDatabaseExportPage2::CDatabaseExportPage2(QWidget *parent)
    : CNGWizardPage(QStringLiteral("Database Export Wizard"), parent)
    , m_start(new QComboBox(this))
    , m_levels(new QLineEdit(QStringLiteral("0"), this))
    , m_keyColumn(new QLineEdit(QStringLiteral("rowId"), this))
    , m_schema(new QLineEdit(this))
    , m_schemaButton(new QPushButton(QStringLiteral("&..."), this))
{
    m_keyColumn->setMaxLength(50);
    m_schema->setMaxLength(500);
    auto *keyGroup = new QGroupBox(QStringLiteral("Use Primary Key for Tables"), this);
    auto *keyLayout = new QHBoxLayout(keyGroup);
    m_usePrimaryKey = addRadioGroup(this, keyLayout, {QStringLiteral("Yes"), QStringLiteral("No")});
    m_usePrimaryKey->button(0)->setChecked(true);
    keyLayout->addWidget(m_keyColumn);
    auto *updateGroup = new QGroupBox(QStringLiteral("Table update option"), this);
    m_tableUpdate = addRadioGroup(
        this, new QVBoxLayout(updateGroup),
        {QStringLiteral("Drop existing and create new tables"), QStringLiteral("Update existing tables")});
    m_tableUpdate->button(0)->setChecked(true);
    auto *levelsRow = new QHBoxLayout;
    levelsRow->addWidget(m_levels);
    levelsRow->addWidget(new QLabel(QStringLiteral("levels"), this));
    auto *schemaRow = new QHBoxLayout;
    schemaRow->addWidget(m_schema, 1);
    schemaRow->addWidget(m_schemaButton);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Export XML starting from"), m_start);
    form->addRow(QStringLiteral("upto"), levelsRow);
    form->addRow(QStringLiteral("Schema file for SQL Server export"), schemaRow);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(keyGroup);
    layout->addWidget(updateGroup);
    layout->addStretch();
    // idClicked comes only from a click, not from setChecked, so the key field's initial enabled
    // state has to agree with the button checked above, which it does.
    connect(m_usePrimaryKey, &QButtonGroup::idClicked, this, [this](int id) { m_keyColumn->setEnabled(id == 0); });
    connect(m_schemaButton, &QPushButton::clicked, this, &CDatabaseExportPage2::browseSchema);
}

void CDatabaseExportPage2::browseSchema()
{
    const QString path =
        fw::FileDialogs::openFile(QString(), m_schema->text(), QStringLiteral("Schema Files (*.xsd)|*.xsd|"));
    // A cancelled dialog gives an empty path, and the schema chosen before stays.
    if (!path.isEmpty())
        m_schema->setText(path);
}

// Runs on each showing of the page, so the start element goes back to the first one and the schema
// path to the document's own; the levels, key and radio choices are left as the user set them.
void CDatabaseExportPage2::OnSetActive()
{
    CDatabaseExportWizard *wizard = exportWizard(this);
    if (!wizard)
        return;
    const fw::WaitCursor wait;
    const bool bulk = isSqlServer(wizard->GetConnection());
    // With SQL Server this is the last page: Finish stands in place of Next, and the load runs
    // when the page is left. Other kinds go on to the table page.
    SetWizardButtons(CNGWizard::BackButton | (bulk ? CNGWizard::FinishButton : CNGWizard::NextButton));
    for (QWidget *control :
         std::initializer_list<QWidget *>{m_schema, m_schemaButton, m_tableUpdate->button(0), m_tableUpdate->button(1)})
        control->setEnabled(bulk);
    m_start->clear();
    m_start->addItems(wizard->m_dtdElementNames);
    m_start->setCurrentIndex(m_start->count() ? 0 : -1);
    m_schema->setText(wizard->m_document.schemaPath);
}

// Leaving the page is where the options take effect: they are stored in the wizard for the table
// page, and for SQL Server the load is run at once. Each refusal shows a message before false is
// returned.
bool CDatabaseExportPage2::OnKillActive()
{
    CDatabaseExportWizard *wizard = exportWizard(this);
    if (!wizard)
        return true;
    const fw::WaitCursor wait;
    if (m_start->count() == 0) {
        fw::Prompt::show(wizstr::NoDtdElements);
        return false;
    }
    const QString start = m_start->currentText();
    wizard->m_startElement = start;
    const bool useKey = m_usePrimaryKey->checkedId() == 0;
    // An empty key column name means "no key" from here on; existingTablesFit tests for exactly
    // that, and the table creation and the walk are given the same string.
    wizard->m_keyColumn = useKey ? m_keyColumn->text() : QString();
    const int levels = leadingNumber(m_levels->text());
    if (levels >= 0) {
        wizard->m_levels = levels;
        if (isSqlServer(wizard->GetConnection())) {
            if (!bulkLoad()) {
                fw::Prompt::show(wizstr::SqlServerUpdateFailed);
                return false;
            }
        } else if (!collectElements(start, levels)) {
            fw::Prompt::show(wizstr::TablesFailed);
            return false;
        }
    }
    // Takes back the rows an earlier showing of the table page wrote, so that its tables are
    // dropped and made anew with no transaction of the wizard still open. Without an open
    // transaction this does nothing.
    fw::guarded([&] { wizard->rollbackTransaction(); });
    return true;
}

bool CDatabaseExportPage2::collectElements(const QString &start, int levels)
{
    CDatabaseExportWizard *wizard = exportWizard(this);
    // Emptied first, so that no element from an earlier visit with another start or depth stays in
    // the list and becomes a table.
    wizard->m_exportElements.clear();
    return wizard->m_document.multiLevelChildElements(start, levels, false, wizard->m_exportElements);
}

// Hands the whole document to the loader together with the mapping schema. The start element, the
// levels and the key column's name play no part here; only whether a key is wanted is passed on.
bool CDatabaseExportPage2::bulkLoad()
{
    CDatabaseExportWizard *wizard = exportWizard(this);
    BulkLoaderPtr loader;
    // Both a failing status and a null loader count as missing. The caller adds its own failure
    // message after this one.
    if (HVSQLXML::CreateBulkLoadObject(loader) < 0 || !loader) {
        fw::Prompt::show(wizstr::BulkLoaderMissing);
        return false;
    }
    // A load that raises has failed too: its text is shown before the failure message.
    return fw::guarded(
        [&] {
            const long status = HVSQLXML::BulkLoadXmlDOMIntoDB(
                loader, wizard->GetConnection(), m_schema->text(), wizard->m_document.dom,
                m_tableUpdate->checkedId() == 0, m_usePrimaryKey->checkedId() == 0, HVSQLXML::ErrorLogFile());
            if (status >= 0)
                fw::Prompt::show(wizstr::SqlServerExportDone);
            return true;
        },
        false);
}

CDatabaseExportPage3::CDatabaseExportPage3(QWidget *parent)
    : CNGWizardPage(QStringLiteral("Database Export Wizard"), parent)
    , m_fromElements(new QCheckBox(QStringLiteral("Elements"), this))
    , m_fromAttributes(new QCheckBox(QStringLiteral("Attributes"), this))
    , m_tables(new QComboBox(this))
    , m_rows(new QTableWidget(this))
{
    m_fromElements->setChecked(true);
    m_fromAttributes->setChecked(true);
    auto *fields = new QGroupBox(QStringLiteral("Create database fields from"), this);
    auto *fieldsLayout = new QHBoxLayout(fields);
    fieldsLayout->addWidget(m_fromElements);
    fieldsLayout->addWidget(m_fromAttributes);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Select Table "), m_tables);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fields);
    layout->addLayout(form);
    layout->addWidget(m_rows, 1);
    // The boxes react to clicked rather than to a change of state, so setChecked from code does
    // not start a new walk of the document.
    connect(m_fromElements, &QCheckBox::clicked, this, &CDatabaseExportPage3::fieldChoiceChanged);
    connect(m_fromAttributes, &QCheckBox::clicked, this, &CDatabaseExportPage3::fieldChoiceChanged);
    connect(m_tables, &QComboBox::currentIndexChanged, this, &CDatabaseExportPage3::showTable);
}

// The tables are built and filled on each showing, before the user presses Finish. When that fails
// the page stays open with Finish disabled, leaving Back as the way to other options.
void CDatabaseExportPage3::OnSetActive()
{
    SetWizardButtons(CNGWizard::BackButton | CNGWizard::FinishButton);
    const fw::WaitCursor wait;
    if (!prepare())
        EnableButtons(CNGWizard::FinishButton, false);
}

bool CDatabaseExportPage3::prepare()
{
    // The order matters: fill needs the writers that buildTables puts into the wizard's map, and
    // it is skipped when a plan was refused.
    return buildTables() && fill();
}

// Begins the transaction, writes the rows and shows the selected table; a failure takes the
// rows written so far back, so no later commit keeps half an export.
bool CDatabaseExportPage3::fill()
{
    CDatabaseExportWizard *wizard = exportWizard(this);
    if (!wizard)
        return false;
    if (!fw::guarded([&] { wizard->beginTransaction(); }))
        return false;
    // A failed walk may already have written rows. They have to go now, since the wizard's
    // destructor commits whatever transaction is still open.
    if (!walkDocument()) {
        fw::guarded([&] { wizard->rollbackTransaction(); });
        return false;
    }
    showTable();
    // Finish is offered only when the selected table has a writer; the callers enable or disable
    // the button by this answer.
    return wizard->m_tables.findNode(m_tables->currentText().toStdString()) != nullptr;
}

// Creates the database tables and, for each, a writer in the wizard's map and an entry in the
// combo box. The combo text, the map key and the key in m_ancestorKeys are the same table name,
// and the other methods look tables up by it.
bool CDatabaseExportPage3::buildTables()
{
    CDatabaseExportWizard *wizard = exportWizard(this);
    if (!wizard)
        return false;
    // Adding the first item to an empty combo box changes its index and would call showTable
    // before any row is written. The signals stay blocked to the end of this method, and fill
    // shows the table itself.
    const QSignalBlocker quiet(m_tables);
    m_tables->clear();
    wizard->m_tables.clearAndDestroy();
    wizard->m_ancestorKeys.clear();
    const bool built = fw::guarded(
        [&] {
            const QList<ExportTable> planned = plannedTables(wizard->m_exportElements);
            // Every plan is checked before any table is dropped or made, so a refusal of a later
            // table leaves the earlier ones as they were.
            if (!keepsEveryValue(planned))
                return false;
            for (const ExportTable &table : planned)
                DBUtil::checkNewTable(wizard->GetConnection(), table.name, table.columns, wizard->m_keyColumn);
            if (!existingTablesFit(wizard->GetConnection(), planned, wizard->m_keyColumn, wizard->m_madeTables))
                return false;
            const exportcolumns::ColumnTypes types = columnTypes(planned);
            for (const ExportTable &table : planned) {
                // An empty answer means no table was made. It then gets no writer and no combo
                // entry, and the walk finds no place for it in the map.
                if (DBUtil::CreateNewTable(wizard->GetConnection(), table.name, table.columns, wizard->m_keyColumn,
                                           types.value(table.name))
                        .isEmpty())
                    continue;
                // Recorded right after the creation, so that a later showing may replace the table
                // even if a following step of this loop raises.
                wizard->m_madeTables.insert(table.name);
                wizard->m_tables.insert(
                    new HVRecordSetInfo(DBUtil::CreateEmptyRecordSetFromTable(wizard->GetConnection(), table.name),
                                        table.ancestors),
                    table.name.toStdString());
                wizard->m_ancestorKeys.insert(table.name, table.ancestors);
                m_tables->addItem(table.name);
            }
            return true;
        },
        false);
    m_tables->setCurrentIndex(m_tables->count() ? 0 : -1);
    return built;
}

// One table per chosen element, each name once, with the columns the field choices give it. A
// child that is a table itself is no column (its values are in its own rows); an element that
// holds text of its own gets a column named like it.
QList<ExportTable> CDatabaseExportPage3::plannedTables(const QStringList &elements) const
{
    const ExportDocument &document = exportWizard(this)->m_document;
    QStringList names;
    for (const QString &element : elements) {
        const QStringList dataChildren = document.allowedChildElements(element, true);
        // An element with exactly one data child is taken as a mere wrapper, and the child becomes
        // the table. If Orders has only Order as data child, choosing Orders plans the table
        // Order; choosing Order as well adds nothing, as the name is already there.
        const QString table = dataChildren.size() == 1 ? dataChildren.first() : element;
        if (!names.contains(table))
            names.append(table);
    }
    // All names have to be known before any columns are chosen, since a child is left out as a
    // column when it is a table anywhere in the plan, also one listed later.
    const QSet<QString> tableNames(names.cbegin(), names.cend());
    const QSet<QString> withText =
        m_fromElements->isChecked()
            ? exportcoverage::namesWithText(document.dom ? document.dom->documentElement() : dom::ElementPtr(),
                                            tableNames)
            : QSet<QString>();
    QList<ExportTable> tables;
    for (const QString &table : names) {
        QStringList columns;
        if (m_fromElements->isChecked()) {
            for (const QString &child : document.allowedChildElements(table, false)) {
                if (!tableNames.contains(child))
                    columns.append(child);
            }
            if (withText.contains(table))
                columns.append(table);
        }
        if (m_fromAttributes->isChecked())
            columns += document.elementAttributes(table);
        // The ancestor columns are added whatever the check boxes say, since they tie a row to its
        // parents. For a table Item with child Price, attribute code and ancestor Order the
        // columns are Price, code, Order, with Item after Price if the element has text of its
        // own.
        const QStringList ancestors = document.elementAncestors(table);
        columns += ancestors;
        tables.append({table, columns, ancestors});
    }
    return tables;
}

// Works from the document's values and the field schema together, with the same columns and check
// box states as lostValues, so the types and the coverage check describe the same plan.
exportcolumns::ColumnTypes CDatabaseExportPage3::columnTypes(const QList<ExportTable> &tables) const
{
    const CDatabaseExportWizard *wizard = exportWizard(this);
    const dom::DocumentPtr &document = wizard->m_document.dom;
    return exportcolumns::columnTypes(document ? document->documentElement() : dom::ElementPtr(), columnsOf(tables),
                                      m_fromElements->isChecked(), m_fromAttributes->isChecked(),
                                      exportcolumns::fieldTypesOf(wizard->m_document.fieldSchemaPath),
                                      wizard->GetConnection());
}

// Only the plan and the document are read, never the database, which is why
// levelsKeepingEveryValue can try plans freely.
QStringList CDatabaseExportPage3::lostValues(const QList<ExportTable> &tables) const
{
    const dom::DocumentPtr &document = exportWizard(this)->m_document.dom;
    return exportcoverage::unplacedValues(document ? document->documentElement() : dom::ElementPtr(), columnsOf(tables),
                                          m_fromElements->isChecked(), m_fromAttributes->isChecked());
}

int CDatabaseExportPage3::levelsKeepingEveryValue() const
{
    const CDatabaseExportWizard *wizard = exportWizard(this);
    // The loop has no bound of its own; it ends when levelsExist says that the document has no
    // such depth. Counting up from 0 makes the first hit the smallest.
    for (int levels = 0;; ++levels) {
        QStringList elements;
        if (!wizard->m_document.levelsExist(wizard->m_startElement, levels, false, elements))
            return -1;
        // The current depth is passed over, as its plan has just been found to lose values. With
        // m_levels at 1 the depths tried are 0, 2, 3 and so on.
        if (levels != wizard->m_levels && lostValues(plannedTables(elements)).isEmpty())
            return levels;
    }
}

// True when every value of the tables' elements has a column; otherwise says what would be lost,
// and how many levels would keep it.
bool CDatabaseExportPage3::keepsEveryValue(const QList<ExportTable> &tables) const
{
    const QStringList lost = lostValues(tables);
    if (lost.isEmpty())
        return true;
    // Keeps the message readable: of seven lost values five are listed, followed by "; and 2
    // more".
    constexpr int shown = 5;
    QString list = lost.mid(0, shown).join(QStringLiteral("; "));
    if (lost.size() > shown)
        list += QStringLiteral("; and %1 more").arg(lost.size() - shown);
    const QString start = exportWizard(this)->m_startElement;
    const int levels = levelsKeepingEveryValue();
    fw::Prompt::show(levels < 0 ? fw::StringTable::text(wizstr::ValuesWithoutColumnAtAnyLevel).arg(list, start)
                                : fw::StringTable::text(wizstr::ValuesWithoutColumn).arg(list).arg(levels).arg(start));
    return false;
}

// Fills the writers from the document but neither begins nor ends the transaction; fill does both
// around this call. False stands for no tables, no match, a cancel or an exception.
bool CDatabaseExportPage3::walkDocument()
{
    CDatabaseExportWizard *wizard = exportWizard(this);
    return fw::guarded(
        [&] {
            if (m_tables->count() == 0)
                return false;
            const dom::DocumentPtr &document = wizard->m_document.dom;
            // A trial search for the first table's name. In XPath 1.0 a name without a prefix does
            // not match an element in a namespace, so no match is reported to the user as a
            // namespace problem.
            const dom::NodePtr found =
                HVXmlDom::selectSingleNodeUsingXPATH(document, QStringLiteral("//") + m_tables->itemText(0));
            if (!found) {
                fw::Prompt::show(wizstr::NamespacesInSelection);
                return false;
            }
            // The whole document is walked: rows of a table's name under every parent, not
            // only under the first one's.
            dom::NodePtr start = document->documentElement();
            if (!start) {
                fw::Prompt::show(wizstr::XmlToDatabaseFailed);
                return false;
            }
            // A cancel fails the walk, and the caller rolls back the rows written so far.
            fw::Progress progress(fw::StringTable::text(wizstr::ExportingToTables));
            if (CXmlDom::WalkNodeForDBUpdate(start, 0, wizard->m_tables, m_fromElements->isChecked(),
                                             m_fromAttributes->isChecked(), wizard->m_keyColumn, progress.callback())
                == E_ABORT)
                return false;
            // Written now, so the rows can be shown (still inside the transaction).
            for (const auto &[name, info] : wizard->m_tables)
                info->getRecordSet()->flush();
            return true;
        },
        false);
}

// Reads the rows back from the database over the wizard's own connection, so the uncommitted rows
// are seen too. A name without a writer leaves the grid as it was.
void CDatabaseExportPage3::showTable()
{
    CDatabaseExportWizard *wizard = exportWizard(this);
    if (!wizard)
        return;
    const QString table = m_tables->currentText();
    HVRecordSetInfo *info = wizard->m_tables.findNode(table.toStdString());
    if (!info || !info->getRecordSet())
        return;
    fw::guarded([&] {
        const db::RecordSetPtr records = db::readTable(wizard->GetConnection(), info->getRecordSet()->table(), 0);
        FillListColumns(*m_rows, records);
        FillListRows(*m_rows, records);
    });
}

// Keeps the tables and their columns as they are and only writes the rows again under the new
// choice. The rollback comes first so the rows of the former walk are gone before fill begins a
// new transaction.
void CDatabaseExportPage3::fieldChoiceChanged()
{
    CDatabaseExportWizard *wizard = exportWizard(this);
    if (!wizard)
        return;
    // The walk numbers keys from each table's counters: a new walk starts them afresh.
    fw::guarded([&] {
        wizard->rollbackTransaction();
        wizard->renewTableWriters();
    });
    EnableButtons(CNGWizard::FinishButton, fill());
}

// The rows are already in the tables, so finishing means committing them and reporting the counts,
// which the writers still hold after the commit.
bool CDatabaseExportPage3::OnWizardFinish()
{
    CDatabaseExportWizard *wizard = exportWizard(this);
    if (!wizard)
        return true;
    const fw::WaitCursor wait;
    const bool committed = fw::guarded([&] {
        fw::StatusText::show(wizstr::ExportingToTables);
        wizard->commitTransaction();
        fw::StatusText::showIdle();
    });
    if (!committed)
        return true;
    // Where the rows went; an export that wrote nothing says so, rather than close as if it had.
    if (wizard->rowsWritten() == 0)
        fw::Prompt::show(tr("Nothing was exported: the document gave no rows for the chosen tables."),
                         fw::Prompt::Buttons::Ok, fw::Prompt::Icon::Warning);
    else
        fw::Prompt::show(fw::StringTable::text(wizstr::RowsExported).arg(rowsPerTable()), fw::Prompt::Buttons::Ok,
                         fw::Prompt::Icon::Information);
    return true;
}

// Follows the combo box and not the map, so the tables are named in the order in which they were
// planned. A table without a writer counts as 0 rows.
QString CDatabaseExportPage3::rowsPerTable() const
{
    const CDatabaseExportWizard *wizard = exportWizard(this);
    QStringList counts;
    for (int i = 0; i < m_tables->count(); ++i) {
        const QString table = m_tables->itemText(i);
        const HVRecordSetInfo *info = wizard->m_tables.findNode(table.toStdString());
        const qsizetype rows = info && info->getRecordSet() ? info->getRecordSet()->rowsWritten() : 0;
        counts.append((rows == 1 ? tr("1 row into '%2'") : tr("%1 rows into '%2'")).arg(rows).arg(table));
    }
    return counts.join(QStringLiteral(", "));
}

// The pages are added in the order in which they are shown. The description is ensured before the
// element names are read, because the options page offers those names as start elements.
CDatabaseExportWizard::CDatabaseExportWizard(const QString &caption, ExportDocument document, QWidget *parent,
                                             int startPage, CDBCatalogsConfig *catalogs)
    : CNGWizard(caption, parent, startPage)
    , m_document(std::move(document))
    , m_connect(new CDatabaseConnectPage(catalogs, this))
    , m_page2(new CDatabaseExportPage2(this))
    , m_page3(new CDatabaseExportPage3(this))
{
    const QList<CNGWizardPage *> pages{m_connect, m_page2, m_page3};
    for (CNGWizardPage *page : pages)
        AddPage(page);
    setTitle(QStringLiteral("Database Export Wizard"));
    m_document.ensureDescription();
    m_dtdElementNames = m_document.contentElementNames();
}

CDatabaseExportWizard::~CDatabaseExportWizard()
{
    // Rows written by the table page are kept, whether the run ended by Finish or by Cancel.
    try {
        // A destructor must not let an exception out, so a failure is only logged. After a
        // successful Finish no transaction is open and this does nothing.
        commitTransaction();
    } catch (...) {
        qWarning("The exported rows could not be committed: %s", qUtf8Printable(fw::currentExceptionText()));
    }
    // Must follow the commit, which still flushes the writers held in this map.
    m_tables.clearAndDestroy();
}

void CDatabaseExportWizard::beginTransaction()
{
    const db::ConnectionPtr connection = GetConnection();
    if (!connection)
        return;
    // At most one transaction is open at a time: one left from an earlier fill is taken back, not
    // committed. The flag is set only after the connection has begun, so a begin that raises
    // leaves it false.
    rollbackTransaction();
    connection->beginTransaction();
    m_transactionOpen = true;
}

void CDatabaseExportWizard::rollbackTransaction()
{
    const db::ConnectionPtr connection = GetConnection();
    if (!connection || !m_transactionOpen)
        return;
    // Cleared before the call, so a rollback that raises is not tried a second time by a later one
    // or turned into a commit by the destructor.
    m_transactionOpen = false;
    connection->rollback();
}

void CDatabaseExportWizard::commitTransaction()
{
    const db::ConnectionPtr connection = GetConnection();
    if (!connection || !m_transactionOpen)
        return;
    // Rows still held by the writers have to reach the database before the commit to be part of
    // it. If a flush raises, the transaction still counts as open and can be rolled back.
    for (const auto &[name, info] : m_tables)
        info->getRecordSet()->flush();
    m_transactionOpen = false;
    connection->commit();
}

qsizetype CDatabaseExportWizard::rowsWritten() const
{
    qsizetype written = 0;
    for (const auto &[name, info] : m_tables)
        written += info->getRecordSet()->rowsWritten();
    return written;
}

// Replaces each writer with a new one on the same table, with the ancestor list kept from
// buildTables.
void CDatabaseExportWizard::renewTableWriters()
{
    // The new map is completed before the old one is destroyed, so an exception while opening a
    // table leaves the wizard with its former writers. The assignment hands the new entries to
    // m_tables, whose clearAndDestroy later frees them.
    MapRecordSet renewed;
    for (const auto &[name, info] : m_tables) {
        const QString table = QString::fromStdString(name);
        renewed.insert(new HVRecordSetInfo(DBUtil::CreateEmptyRecordSetFromTable(GetConnection(), table),
                                           m_ancestorKeys.value(table)),
                       name);
    }
    m_tables.clearAndDestroy();
    m_tables = renewed;
}

int runDatabaseExportWizard(QWidget *parent, const ExportDocument *document, CDBCatalogsConfig *catalogs)
{
    if (!document || !document->dom) {
        fw::Prompt::show(wizstr::NoActiveXmlDocument);
        return -1;
    }
    // The wizard works on its own copy of the ExportDocument. It is destroyed on return from here,
    // after exec has given its result, and that is when a transaction still open is committed.
    CDatabaseExportWizard wizard(fw::StringTable::text(wizstr::ExportToDatabaseTable), *document, parent, 0, catalogs);
    return wizard.exec();
}
