// The wizard sheet, the field map and the two pages every import wizard ends with.
#include "tests/support/TestMain.h"
#include "tests/tools/WizardFixtures.h"

#include "platform/db/Connection.h"
#include "platform/framework/PromptScript.h"
#include "platform/framework/StatusText.h"
#include "tools/wizard/FieldMapBuilder.h"
#include "tools/wizard/ImportLastPage.h"
#include "tools/wizard/ImportMapPage.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

// Follows an import wizard from page changes to the generated documents. The sheet holds what its
// pages share: the record set, the names, the field map and the output. On Next the map page turns
// its grid into the field map and orders the records; on finish the last page generates the ticked
// documents from both. MapAndLast fills the sheet before start(), since the map page builds its
// grid when it becomes active, and an output has to be set before finish() can open anything.
LEXARA_TEST_PROGRAM(QApplication, WizardSurroundings);

namespace {

// A page that records its hooks and can refuse to be left.
class ProbePage : public CNGWizardPage
{
public:
    // The base class is initialised first, so it gets its copy of the name before the name is
    // moved into the member. The log is kept by reference and must outlive the page.
    explicit ProbePage(QStringList &log, QString name) : CNGWizardPage(name), m_log(log), m_name(std::move(name)) {}
    void OnSetActive() override { m_log.append(m_name + QStringLiteral(" active")); }
    // The call is logged before the answer is given, so a refused attempt shows up in the log too.
    // Returning false keeps the sheet on this page.
    bool OnKillActive() override
    {
        m_log.append(m_name + QStringLiteral(" kill"));
        return !refuseToLeave;
    }
    bool refuseToLeave = false;

private:
    // Shared by the pages of one sheet, so the entries show the order of hooks across pages.
    QStringList &m_log;
    QString m_name;
};

// Each column is declared as text, even where the rows hold integers. With no rows the result
// still has its columns, which is enough to fill the map page's grid.
db::RecordSetPtr recordSet(const QStringList &fields, const QList<QVariantList> &rows)
{
    QList<db::Field> columns;
    for (const QString &name : fields)
        columns.append({name, db::adVarWChar});
    auto records = std::make_shared<db::RecordSet>(columns);
    for (const QVariantList &row : rows)
        records->appendRow(std::vector<QVariant>(row.begin(), row.end()));
    return records;
}

// A sheet with the map page and the last page over a record set.
struct MapAndLast
{
    // The pages are handed to the sheet through AddPage(), and the pointers kept here only give
    // tests access to them. The asElements flag sets the node type the grid rows start with:
    // Element when true, Attribute when false.
    explicit MapAndLast(const db::RecordSetPtr &records, bool asElements = true)
        : wizard(QStringLiteral("Import"), nullptr, 0)
        , map(new CImportCommonMapPage)
        , last(new CImportCommonLastPage)
    {
        wizard.AddPage(map);
        wizard.AddPage(last);
        wizard.m_recordSet = records;
        wizard.m_mapFieldsAsElements = asElements;
        wizard.m_rootName = QStringLiteral("Customers");
        wizard.m_recordName = QStringLiteral("Customer");
        wizard.m_outputName = QStringLiteral("Orders");
    }
    CNGWizard wizard;
    CImportCommonMapPage *map;
    CImportCommonLastPage *last;
};

// Reads the cells from top to bottom in their current order, so it also shows sorting. Each cell
// of the column must have an item, since QTableWidget returns null for one without.
QStringList column(const QTableWidget &grid, int column)
{
    QStringList texts;
    for (int row = 0; row < grid.rowCount(); ++row)
        texts.append(grid.item(row, column)->text());
    return texts;
}

// Returns each entry as serialised XML in document order, so comparisons cover the attributes'
// order and escaping as well as their values.
QStringList mapEntries(const dom::DocumentPtr &map)
{
    QStringList entries;
    const dom::NodeListPtr nodes = map->getElementsByTagName(QStringLiteral("FieldMap"));
    for (long i = 0; i < nodes->length(); ++i)
        entries.append(nodes->item(i)->xml());
    return entries;
}

} // namespace

class TestWizardFramework : public QObject
{
    Q_OBJECT

private slots:
    void pagesChangeThroughTheirHooks()
    {
        QStringList log;
        // The last argument is the index of the page to start on, here the middle one, so there is
        // a page to go back to.
        CNGWizard wizard(QStringLiteral("Probe"), nullptr, 1);
        auto *first = new ProbePage(log, QStringLiteral("p0"));
        auto *second = new ProbePage(log, QStringLiteral("p1"));
        auto *third = new ProbePage(log, QStringLiteral("p2"));
        for (CNGWizardPage *page : {first, second, third})
            wizard.AddPage(page);
        wizard.start();
        QCOMPARE(wizard.currentIndex(), 1);
        // Back before the start page, and the page hook runs on every visit.
        QVERIFY(wizard.back());
        // The first page has nothing before it, so Back is disabled there even though the sheet
        // started further on.
        QVERIFY(!wizard.isButtonEnabled(CNGWizard::BackButton));
        QVERIFY(wizard.next());
        // The refusal leaves the index at 1. The same call succeeds once the flag is cleared.
        second->refuseToLeave = true;
        QVERIFY(!wizard.next());
        QCOMPARE(wizard.currentIndex(), 1);
        second->refuseToLeave = false;
        QVERIFY(wizard.next());
        // "p1 kill" appears twice, for the refused attempt and the successful one. Going back from
        // p1 to p0 logs no kill, so OnKillActive() is asked on the way forward only.
        QCOMPARE(log,
                 QStringList({"p1 active", "p0 active", "p0 kill", "p1 active", "p1 kill", "p1 kill", "p2 active"}));
        QVERIFY(wizard.isButtonEnabled(CNGWizard::FinishButton));
        QVERIFY(!wizard.isButtonEnabled(CNGWizard::NextButton));
        // Disabling the button also blocks finish() when it is called from code, until the button
        // set is given again with Finish in it.
        wizard.EnableButtons(CNGWizard::FinishButton, false);
        QVERIFY(!wizard.finish());
        wizard.setWizardButtons(CNGWizard::BackButton | CNGWizard::FinishButton);
        QVERIFY(wizard.finish());
        QVERIFY(wizard.isFinished());
    }

    void sheetOwnsItsConnectionAndPagesOutsideKnowNone()
    {
        QTemporaryDir folder;
        // A weak pointer watches the connection without keeping it alive.
        std::weak_ptr<db::Connection> handedIn;
        {
            CNGWizard wizard(QStringLiteral("Probe"), nullptr, 0);
            auto connection = db::Connection::openSqlite(folder.filePath(QStringLiteral("a.db")), true);
            handedIn = connection;
            wizard.SetConnection(connection);
            // With the local reference dropped, the sheet's own keeps the connection open.
            // Cancelling does not release it; destroying the sheet at the end of the block does.
            connection.reset();
            QVERIFY(wizard.GetConnection());
            wizard.cancel();
            QVERIFY(!handedIn.expired());
        }
        QVERIFY(handedIn.expired());

        // Declared before the page, so the page is destroyed first and detaches itself; a parent
        // destroyed earlier would try to delete an object on the stack.
        QWidget other;
        CImportCommonMapPage stray;
        stray.setParent(&other);
        QVERIFY(!stray.GetWizard());
        // Without a sheet the hooks have no record set to work on: activating leaves the grid
        // empty, and Next is allowed.
        stray.OnSetActive();
        QVERIFY(stray.OnWizardNext());
        QCOMPARE(stray.grid()->rowCount(), 0);
    }

    // A numbered row keeps its number. "Last Level" rows get one more than the last numbered row,
    // so "1 Level", "2 Level", "Last Level" gives 1, 2, 3. Without any numbered row they get 0.
    // The order column lists the fields of the numbered rows, which are the ones the records are
    // sorted by.
    void fieldMapFollowsTheLevelRule_data()
    {
        QTest::addColumn<QStringList>("levels");
        QTest::addColumn<QList<int>>("expected");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("one numbered row")
            << QStringList{"1 Level", "Last Level", "Last Level"} << QList<int>{1, 2, 2} << QStringList{"F0"};
        QTest::newRow("two numbered rows")
            << QStringList{"1 Level", "2 Level", "Last Level"} << QList<int>{1, 2, 3} << QStringList{"F0", "F1"};
        QTest::newRow("all last") << QStringList{"Last Level", "Last Level"} << QList<int>{0, 0} << QStringList{};
        // Sorted as text, "10 Level" comes before "2 Level". The last numbered row is therefore
        // level 2, and the remaining row becomes 3, not 11.
        QTest::newRow("ten sorts as text") << QStringList{"1 Level", "10 Level", "2 Level", "Last Level"}
                                           << QList<int>{1, 10, 2, 3} << QStringList{"F0", "F1", "F2"};
    }
    void fieldMapFollowsTheLevelRule()
    {
        QFETCH(QStringList, levels);
        QFETCH(QList<int>, expected);
        QFETCH(QStringList, order);
        QList<FieldMapRow> rows;
        // Field names carry the row index, so the expected order can be read straight from the
        // levels.
        for (int i = 0; i < levels.size(); ++i)
            rows.append({QStringLiteral("F%1").arg(i), QStringLiteral("x%1").arg(i), "Element", "CDATA", levels[i]});
        dom::DocumentPtr map;
        QCOMPARE(buildFieldMap(rows, map), order);
        const dom::NodeListPtr entries = map->getElementsByTagName(QStringLiteral("FieldMap"));
        QCOMPARE(entries->length(), long(levels.size()));
        for (int i = 0; i < levels.size(); ++i)
            QCOMPARE(dom::ElementPtr(entries->item(i))->getAttribute(QStringLiteral("Level")).toInt(), expected[i]);
    }

    void fieldMapWritesItsAttributesInOrder()
    {
        dom::DocumentPtr map;
        buildFieldMap({{"Size \"in\"", "size", "Attribute", "CDATA", "Last Level"}}, map);
        QVERIFY(map->xml().startsWith(QLatin1String("<?xml version=\"1.0\"?>")));
        QCOMPARE(map->documentElement()->nodeName(), QStringLiteral("RecordsetToXMLMap"));
        // The value type "CDATA" is written as "Text", the quotes in the field name are escaped,
        // and a lone "Last Level" row gives level 0.
        QCOMPARE(mapEntries(map), QStringList{"<FieldMap FieldName=\"Size &quot;in&quot;\" XmlName=\"size\" "
                                              "NodeType=\"Attribute\" ValueType=\"Text\" Level=\"0\"/>"});
    }

    void mapPageStartsFromTheRecordSet()
    {
        // No rows are needed: the grid takes one line from each column of the record set.
        MapAndLast sheet(recordSet({"ID", "Name", "City"}, {}), false);
        sheet.wizard.start();
        QTableWidget &grid = *sheet.map->grid();
        QCOMPARE(column(grid, 0), QStringList({"ID", "Name", "City"}));
        QCOMPARE(column(grid, 2), QStringList({"Attribute", "Attribute", "Attribute"}));
        QCOMPARE(column(grid, 4), QStringList({"Last Level", "Last Level", "Last Level"}));
        // Each header's text fits its column ("Value Type" lost its V once).
        const QFontMetrics headerFont(grid.horizontalHeader()->font());
        for (int c = 0; c < grid.columnCount(); ++c)
            QVERIFY2(headerFont.horizontalAdvance(grid.horizontalHeaderItem(c)->text()) < grid.columnWidth(c),
                     qPrintable(grid.horizontalHeaderItem(c)->text()));
        const auto editable = [&](int row, int col) { return bool(grid.item(row, col)->flags() & Qt::ItemIsEditable); };
        QVERIFY(!editable(0, 0));
        // The value type applies to elements only. In an attribute's row the cell is locked and
        // grey, and switching row 1 to Element unlocks that row alone.
        QVERIFY(!editable(0, 3));
        QCOMPARE(grid.item(0, 3)->background().color(), QColor(128, 128, 128));
        sheet.map->chooseNodeType(1, QStringLiteral("Element"));
        QVERIFY(editable(1, 3));
        QVERIFY(!editable(0, 3));
    }

    void levelOptionsGrowOneAtATime()
    {
        MapAndLast sheet(recordSet({"ID", "Name", "City"}, {}));
        sheet.wizard.start();
        // Choosing the level a row already has adds no option.
        sheet.map->chooseLevel(2, QStringLiteral("Last Level"));
        QCOMPARE(sheet.map->levelOptions(), QStringList({"1 Level", "Last Level"}));
        // Taking the highest number on offer adds the next one, so "1 Level" brings in "2 Level".
        sheet.map->chooseLevel(2, QStringLiteral("1 Level"));
        QCOMPARE(sheet.map->levelOptions(), QStringList({"1 Level", "2 Level", "Last Level"}));
        // The grid is sorted by level text: City moved to the top.
        QCOMPARE(column(*sheet.map->grid(), 0), QStringList({"City", "ID", "Name"}));
        // Row 1 is now ID, because sorting moved City above it. The list stays at three entries,
        // and no "3 Level" is added.
        sheet.map->chooseLevel(1, QStringLiteral("2 Level"));
        QCOMPARE(sheet.map->levelOptions(), QStringList({"1 Level", "2 Level", "Last Level"}));
        QCOMPARE(CImportCommonMapPage::optionsOf(CImportCommonMapPage::LevelColumn, sheet.map->levelOptions()).size(),
                 3);
    }

    void nextBuildsTheMapAndOrdersTheRows()
    {
        MapAndLast sheet(recordSet({"ID", "Name", "City"}, {{3, "c", "X"}, {1, "a", "Y"}, {2, "b", "X"}}));
        sheet.wizard.start();
        // This also moves City to the top, so the rows below are City, ID, Name and later indexes
        // refer to that order.
        sheet.map->chooseLevel(2, QStringLiteral("1 Level")); // City
        // Delete Row without a data row in focus deletes nothing.
        sheet.map->grid()->setCurrentCell(-1, -1);
        sheet.map->deleteFocusRow();
        QCOMPARE(sheet.map->grid()->rowCount(), 3);
        sheet.map->grid()->setCurrentCell(2, 1); // Name
        sheet.map->deleteFocusRow();
        QVERIFY(sheet.wizard.next());
        // City has level 1, and ID, still on "Last Level", gets 1 + 1 = 2. Name is missing because
        // its row was deleted.
        QCOMPARE(mapEntries(sheet.wizard.m_fieldMap),
                 QStringList({"<FieldMap FieldName=\"City\" XmlName=\"City\" NodeType=\"Element\" ValueType=\"Text\" "
                              "Level=\"1\"/>",
                              "<FieldMap FieldName=\"ID\" XmlName=\"ID\" NodeType=\"Element\" ValueType=\"Text\" "
                              "Level=\"2\"/>"}));
        // Ordered by City, the only numbered field: both X rows come before Y and keep their
        // original order, 3 before 2. Deleting Name from the grid took it out of the map, not out
        // of the record set.
        QCOMPARE(rowsOf(*sheet.wizard.m_recordSet), QStringList({"3|c|X", "2|b|X", "1|a|Y"}));
        // Back rebuilds the grid: the deleted row is back, the edits are gone.
        QVERIFY(sheet.wizard.back());
        QCOMPARE(column(*sheet.map->grid(), 4), QStringList({"Last Level", "Last Level", "Last Level"}));
        // The level options start over together with the grid, so "2 Level" is gone.
        QCOMPARE(sheet.map->levelOptions(), QStringList({"1 Level", "Last Level"}));
    }

    void lastPageGeneratesWhatIsChecked()
    {
        MapAndLast sheet(recordSet({"ID", "Name"}, {{1, "Ann"}, {2, "Bob"}}));
        OpenedDocuments opened;
        sheet.wizard.setOutput(opened.output());
        QStringList status;
        fw::StatusText::setHandler([&](const QString &text) { status.append(text); });
        // Gone with this test, also when a check fails: the next test's status must not reach it.
        const auto forget = qScopeGuard([] { fw::StatusText::setHandler({}); });
        sheet.wizard.start();
        QVERIFY(sheet.wizard.next());
        // Both suggestions come from the sheet's output name with the extension added.
        QCOMPARE(sheet.last->xmlFileName()->text(), QStringLiteral("Orders.xml"));
        QCOMPARE(sheet.last->xsdFileName()->text(), QStringLiteral("Orders.xsd"));
        QCOMPARE(sheet.last->recordCount()->text(), QStringLiteral("2"));
        // The count is shown for information and cannot be edited.
        QVERIFY(!sheet.last->recordCount()->isEnabled());
        // Only the XML file is moved. The schema and the stylesheet keep their suggested names and
        // are placed in the project folder.
        sheet.last->xmlFileName()->setText(QStringLiteral("/elsewhere/c.xml"));
        QVERIFY(sheet.wizard.finish());
        // The documents open in a fixed order: data, schema, stylesheet. The indexes used below
        // depend on it.
        QCOMPARE(opened.paths(), QStringList({"/elsewhere/c.xml", "/project/Orders.xsd", "/project/Orders.xsl"}));
        QCOMPARE(rowsOf(opened.document(0), "Customer", {"ID", "Name"}), QStringList({"1|Ann", "2|Bob"}));
        // The data names the stylesheet made with it, wherever that is.
        QVERIFY(opened.document(0)->xml().contains(QLatin1String("href=\"../project/Orders.xsl\"")));
        QCOMPARE(opened.document(1)->documentElement()->nodeName(), QStringLiteral("xsd:schema"));
        // The status returns to "Ready" at the end, so the busy text does not stay behind.
        QCOMPARE(status, QStringList({"Retrieving table data...", "Ready"}));
    }

    void fieldMapNamingAMissingColumn()
    {
        fw::PromptScript prompts;
        MapAndLast sheet(recordSet({"ID", "Name"}, {{1, "Ann"}}));
        OpenedDocuments opened;
        sheet.wizard.setOutput(opened.output());
        sheet.wizard.start();
        QVERIFY(sheet.wizard.next());
        // Swapped after Next has built the map, so the map still names a column the new record set
        // does not have.
        sheet.wizard.m_recordSet = recordSet({"ID"}, {{1}});
        // finish() still returns true. The problem shows in the message and in the fact that no
        // document opens, not in the return value.
        QVERIFY(sheet.wizard.finish());
        QCOMPARE(prompts.texts(), QStringList{"The record set has no field named 'Name'"});
        QVERIFY(opened.paths().isEmpty());
    }

    void lastPageWithNothingCheckedOrNowhereToOpen()
    {
        MapAndLast sheet(recordSet({"ID"}, {{1}}));
        sheet.wizard.start();
        sheet.wizard.next();
        // No output has been set yet, so finish() refuses and the sheet stays usable.
        QVERIFY(!sheet.wizard.finish()); // no main window to open anything in
        OpenedDocuments opened;
        sheet.wizard.setOutput(opened.output());
        sheet.wizard.back();
        sheet.wizard.next();
        for (QCheckBox *box : {sheet.last->createXml(), sheet.last->createXsd(), sheet.last->createXsl()})
            box->setChecked(false);
        // With nothing ticked there is nothing to generate, which counts as a normal finish.
        QVERIFY(sheet.wizard.finish());
        QVERIFY(opened.paths().isEmpty());
    }
};

LEXARA_TEST(TestWizardFramework);

#include "tst_wizardframework.moc"
