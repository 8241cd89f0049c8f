// The database entry (DBUtil), XML to rows and the bulk loader against real engines, and the
// round trips rows -> XML -> rows on SQLite, PostgreSQL and ODBC.
#include "tests/db/DbFixtures.h"
#include "tests/support/TestMain.h"
#include "tests/support/TestPaths.h"

#include "platform/db/Query.h"
#include "platform/db/Tables.h"
#include "platform/db/ValueText.h"
#include "platform/dom/ComError.h"
#include "tests/support/IsolatedSettings.h"
#include "xmlutil/CXmlDom.h"
#include "xmlutil/data/DBUtil.h"
#include "xmlutil/data/HVRecordSetInfo.h"
#include "xmlutil/data/HVSQLXML.h"
#include "xmlutil/data/MapRecordSet.h"
#include "xmlutil/dom/HVXException.h"
#include "xmlutil/dom/HVXmlDom.h"

#include <QTest>

namespace {

// The trailing slash is part of the value, because callers append bare file names to it.
const QString dataFolder = QStringLiteral(LEXARA_TEST_DATA "/db/");

// Flattens a record set into one comparable line: the names joined by a bar, the type numbers
// joined by commas, then one part per row, with " / " between parts. Two columns and one row give
// "Name|Amount / 202,5 / Ann|12.5". The first two parts are there even with no rows, and rowsOf
// and roundTrip count on that when they drop them. Nothing is escaped, so test data must not
// contain " / ".
QString render(const db::RecordSetPtr &records)
{
    QStringList types;
    for (const db::Field &field : records->fields())
        types.append(QString::number(field.type));
    QStringList parts{records->fieldNames().join(u'|'), types.join(u',')};
    for (records->moveFirst(); !records->isEOF(); records->moveNext()) {
        QStringList cells;
        // NULL prints as "~", so it stays distinguishable from an empty text, which prints as
        // nothing between the bars.
        for (int f = 0; f < records->fieldCount(); ++f)
            cells.append(records->value(f).isNull() ? QStringLiteral("~") : db::lexicalText(records->value(f)));
        parts.append(cells.join(u'|'));
    }
    // The loop leaves the cursor past the last row. Moving it back lets the caller go on using the
    // same record set.
    records->moveFirst();
    return parts.join(QStringLiteral(" / "));
}

// The rows only, in key order.
QString rowsOf(const db::ConnectionPtr &connection, const QString &table, const QString &key)
{
    const db::RecordSetPtr records = db::readTable(connection, table, 0);
    // SQL promises no row order without ORDER BY, so tables with several rows need a key here for
    // a stable comparison. An empty key keeps the order in which the rows were read.
    if (!key.isEmpty())
        records->sort({key});
    // Parts are counted from 0, so starting at 2 drops the names and the types. A table without
    // rows gives an empty string.
    return render(records).section(QStringLiteral(" / "), 2);
}

// Runs a body and answers the message of the failure it raised ("" when none).
QString failureOf(const std::function<void()> &body)
{
    // The two exception types of the XML and database layers become plain text, which lets a test
    // compare a message or check that it is empty. Other exceptions pass through to the caller.
    try {
        body();
    } catch (const HVXException &e) {
        return e.getMessage();
    } catch (const dom::ComError &e) {
        return e.description();
    }
    return {};
}

dom::DocumentPtr parsed(const QString &text)
{
    dom::DocumentPtr doc;
    HVXmlDom::CreateDOMDocument(doc);
    doc->loadXML(text);
    return doc;
}

// Gives a test a table with known columns whatever earlier tests left in the shared database. The
// table name is quoted, but the column list goes into the statement as written, so a caller who
// needs a case-sensitive column name has to quote it there.
void recreate(const db::ConnectionPtr &connection, const QString &table, const QString &columns)
{
    const QString existing = db::findTable(connection, table);
    if (!existing.isEmpty())
        db::dropTable(connection, existing);
    // The arg call with two values fills both places in one pass, so a percent sign inside the
    // table name is not taken for a place marker.
    db::execute(connection, QStringLiteral("CREATE TABLE %1 (%2)").arg(connection->quoteIdentifier(table), columns),
                QStringLiteral("create"));
}

// The export of one document into text tables, as the export wizard runs it: one table per
// element name with its columns, one transaction.
void exportDocument(const db::ConnectionPtr &connection, const dom::DocumentPtr &doc,
                    const QList<QPair<QString, QStringList>> &tables, const QMap<QString, QStringList> &ancestors,
                    bool fromElements, bool fromAttributes)
{
    MapRecordSet map;
    // Opened before the first CreateNewTable, so that dropping and making the tables belongs to
    // the same unit as the rows. Leaving this function by an exception skips the commit at the
    // end.
    db::Transaction transaction(connection);
    for (const auto &[table, columns] : tables) {
        // The ancestor columns go after the element's own columns. Item with the column sku and
        // the ancestor Order therefore reads back as ID, sku, Order, for example "1|a|1".
        DBUtil::CreateNewTable(connection, table, columns + ancestors.value(table), QStringLiteral("ID"));
        // The map key is the element name, which is also the table name; the walk uses the map to
        // get from an element to the writer of its table.
        map.insert(
            new HVRecordSetInfo(DBUtil::CreateEmptyRecordSetFromTable(connection, table), ancestors.value(table)),
            table.toStdString());
    }
    try {
        dom::NodePtr root = doc->documentElement();
        // The key name must be the one given to CreateNewTable above, since the walk writes its
        // row numbers into that column.
        CXmlDom::WalkNodeForDBUpdate(root, 0, map, fromElements, fromAttributes, QStringLiteral("ID"));
    } catch (...) {
        // The infos were made with new and the map holds plain pointers, so the failing path has
        // to release them as well. The bare throw passes on the same exception, and failureOf can
        // still tell its type.
        map.clearAndDestroy();
        throw;
    }
    map.clearAndDestroy();
    transaction.commit();
}

// The mapping schema of the bulk-load tests, with an extra declaration put in its root type.
QString mappingSchemaWith(const QString &extra)
{
    QFile file(dataFolder + QStringLiteral("customers.xsd"));
    file.open(QIODevice::ReadOnly);
    // An empty extra merely removes the marker and gives the plain schema.
    return QString::fromUtf8(file.readAll()).replace(QStringLiteral("<!--EXTRA-->"), extra);
}

// The customers document with the second customer's order total.
dom::DocumentPtr customersWith(const QString &total)
{
    QFile file(dataFolder + QStringLiteral("customers.xml"));
    file.open(QIODevice::ReadOnly);
    // TOTAL is replaced as text before parsing, so a test can put in a valid number such as 7 or a
    // word such as "ten" that the schema's decimal type refuses.
    return parsed(QString::fromUtf8(file.readAll()).replace(QStringLiteral("TOTAL"), total));
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot ending in _data
// supplies the rows for the slot of the same name. The tests share one SQLite file, one PostgreSQL
// cluster and, where the driver exists, one ODBC source. Tables therefore outlive the test that
// made them, and each test has to make or replace the ones it relies on.
class TestDataExport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void newTables_data();
    void newTables();
    void connectionsAndRecordSets();
    void serverLoginsWithoutPasswordInText();
    void tableMapBookkeeping();
    void exportWalk_data();
    void exportWalk();
    void exportRefusalsRollBack_data();
    void exportRefusalsRollBack();
    void bulkLoad_data();
    void bulkLoad();
    void bulkLoadRefusals();
    void roundTrip_data();
    void roundTrip();

private:
    db::ConnectionPtr open(const QString &engine);

    IsolatedSettings m_settings; // no test reads or writes the user's settings

    // Declared before the ODBC sources, so it is destroyed after them; their database file lies in
    // this folder.
    QTemporaryDir m_folder;
    std::unique_ptr<PostgresCluster> m_postgres;
    // Stays null when no ODBC driver is found, so code that uses it has to check first.
    std::unique_ptr<OdbcSources> m_odbc;
};

// A failed check here makes Qt Test skip all the test functions, so a cluster that does not start
// is reported once and not as a string of connection errors. The login can be added only once the
// cluster runs.
void TestDataExport::initTestCase()
{
    m_postgres = std::make_unique<PostgresCluster>();
    QVERIFY2(m_postgres->isRunning(), qPrintable(m_postgres->error()));
    const QString failure = m_postgres->addLogin(QStringLiteral("lexara"), QStringLiteral("pw"));
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    // ODBC is optional, unlike PostgreSQL. Without a driver the pointer stays null,
    // connectionsAndRecordSets leaves out its ODBC part and the odbc row of roundTrip is skipped.
    if (!OdbcSources::driverPath().isEmpty())
        m_odbc = std::make_unique<OdbcSources>(QList<QPair<QString, QString>>{
            {QStringLiteral("Lexara Export"), m_folder.filePath(QStringLiteral("odbc.db"))}});
}

// Qt Test calls this even when initTestCase failed; resetting an empty pointer does nothing.
void TestDataExport::cleanupTestCase()
{
    m_postgres.reset();
}

// Opens a new connection on each call, while the data behind it is shared by all tests of that
// engine. Any name other than postgres and odbc gives the SQLite file. The answer is null for odbc
// when the driver is missing.
db::ConnectionPtr TestDataExport::open(const QString &engine)
{
    if (engine == QLatin1String("postgres"))
        return db::Connection::openServer(
            m_postgres->login(QStringLiteral("lexara"), QStringLiteral("pw"), QStringLiteral("lexara")));
    if (engine == QLatin1String("odbc"))
        return m_odbc ? DBUtil::connectToDatabase(QStringLiteral("Lexara Export"), QString(), QString()) : nullptr;
    return DBUtil::connectToMDB(m_folder.filePath(QStringLiteral("export.db")), QString(), QString());
}

void TestDataExport::newTables_data()
{
    QTest::addColumn<QString>("engine");
    QTest::newRow("sqlite") << "sqlite";
    QTest::newRow("postgres") << "postgres";
}

void TestDataExport::newTables()
{
    QFETCH(QString, engine);
    const db::ConnectionPtr connection = open(engine);
    // Both spellings must be refused, so the comparison with reserved names ignores case, while
    // the message repeats the name as the caller wrote it.
    for (const QString &name : {QStringLiteral("user"), QStringLiteral("USER")}) {
        QCOMPARE(failureOf([&] { DBUtil::CreateNewTable(connection, name, {QStringLiteral("a")}, QString()); }),
                 QStringLiteral("Error: Element '%1' cannot be created as table. SYSTEM TABLE with that name "
                                "already exists")
                     .arg(name));
    }
    // With no columns there is nothing to make: the answer is an empty name and no table appears.
    // The check below can expect no Order table because this is the first test to run on the
    // shared databases.
    QCOMPARE(DBUtil::CreateNewTable(connection, QStringLiteral("Order"), {}, QStringLiteral("ID")), QString());
    QVERIFY(db::findTable(connection, QStringLiteral("Order")).isEmpty());

    QCOMPARE(DBUtil::CreateNewTable(connection, QStringLiteral("Order"), {QStringLiteral("a"), QStringLiteral("A")},
                                    QStringLiteral("ID")),
             QStringLiteral("Order"));
    db::TableWriterPtr writer = DBUtil::CreateEmptyRecordSetFromTable(connection, QStringLiteral("Order"));
    // Three names went in, ID, a and A, but two columns come out. Names that differ only in case
    // are one column, and the first spelling is kept.
    QCOMPARE(writer->columns(), QStringList({"ID", "a"}));
    writer->addNew();
    writer->setValue(QStringLiteral("ID"), 1);
    writer->setValue(QStringLiteral("a"), QStringLiteral("lower"));
    writer->setValue(QStringLiteral("A"), QStringLiteral("upper wins")); // names colliding by case share a column
    writer->flush();
    // A refused key name leaves the old table and its rows.
    QCOMPARE(failureOf([&] {
                 // "id" clashes with the key "ID" although the case differs. The refusal must come
                 // before the old table is dropped, which the row read back afterwards proves.
                 DBUtil::CreateNewTable(connection, QStringLiteral("Order"),
                                        {QStringLiteral("b"), QStringLiteral("id")}, QStringLiteral("ID"));
             }),
             QStringLiteral("Error: One of the Element/Attribute name is same as Primary Key.\nChange the primary key "
                            "name and continue"));
    QCOMPARE(rowsOf(connection, QStringLiteral("Order"), QString()), QStringLiteral("1|upper wins"));
    // An existing table is dropped and made anew, empty.
    DBUtil::CreateNewTable(connection, QStringLiteral("Order"), {QStringLiteral("b")}, QStringLiteral("ID"));
    // Taking part 0 alone compares the column names without the types, which may differ between
    // engines.
    QCOMPARE(render(DBUtil::loadTable(connection, QStringLiteral("Order"), 0)).section(QStringLiteral(" / "), 0, 0),
             QStringLiteral("ID|b"));
    QCOMPARE(DBUtil::loadTable(connection, QStringLiteral("Order"), 0)->recordCount(), qsizetype(0));
}

void TestDataExport::connectionsAndRecordSets()
{
    // A null connection is a permitted argument for both questions and gives Other and an empty
    // name.
    QCOMPARE(DBUtil::GetDBType(nullptr), DBUtil::Other);
    QCOMPARE(DBUtil::GetCatalogName(nullptr), QString());

    // The folders new/folder do not exist yet, so connecting has to create them along with the
    // database.
    const QString path = m_folder.filePath(QStringLiteral("new/folder/db.sqlite"));
    const db::ConnectionPtr sqlite = DBUtil::connectToMDB(path, QStringLiteral("admin"), QStringLiteral("secret"));
    QCOMPARE(DBUtil::GetDBType(sqlite), DBUtil::JetOrOdbc);
    QCOMPARE(DBUtil::GetCatalogName(sqlite), path);
    QVERIFY(DBUtil::IsSystemTable(sqlite, QStringLiteral("sqlite_sequence")));
    QVERIFY(!DBUtil::IsSystemTable(sqlite, QStringLiteral("people")));
    // The two refusals differ: an empty path is answered with false, while a path that already
    // holds a database raises.
    QVERIFY(!DBUtil::CreateNewAccessDB(QString()));
    QVERIFY(failureOf([&] { DBUtil::CreateNewAccessDB(path); }).contains(QLatin1String("already exists")));

    recreate(sqlite, QStringLiteral("people"), QStringLiteral("id INTEGER, name TEXT"));
    db::execute(sqlite, QStringLiteral("INSERT INTO people VALUES (1, 'a'), (2, 'b'), (3, 'c')"),
                QStringLiteral("fill"));
    // An empty table name gives a record set that is not open, neither null nor a failure, so
    // callers can test isOpen.
    QVERIFY(!DBUtil::loadTable(sqlite, QString(), 0)->isOpen());
    // The last argument limits the rows: 2 of the 3 are read here, while 0, used in the other
    // calls, means no limit.
    QCOMPARE(DBUtil::loadTable(sqlite, QStringLiteral("people"), 2)->recordCount(), qsizetype(2));
    QCOMPARE(render(DBUtil::executeQuery(sqlite, QStringLiteral("SELECT name FROM people WHERE id > 1"), 0)),
             QStringLiteral("name / 202 / b / c"));
    QVERIFY(failureOf([&] {
                DBUtil::executeQuery(sqlite, QStringLiteral("SELEC x"), 0);
            }).contains(QLatin1String("The query failed")));
    // The list starts with an entry to show that the headers are appended to what the caller
    // already has.
    QStringList headers{QStringLiteral("kept")};
    DBUtil::getHeaders(DBUtil::loadTable(sqlite, QStringLiteral("people"), 0), headers);
    QCOMPARE(headers, QStringList({"kept", "id", "name"}));

    const db::ConnectionPtr excel = DBUtil::ConnectToExcel(dataFolder + QStringLiteral("workbook.xls"));
    QCOMPARE(DBUtil::GetDBType(excel), DBUtil::JetOrOdbc);
    // An empty end cell lets the range run to the end of the data, three rows here. The call after
    // it stops at B2, which covers two sheet rows: the first becomes the column names and the
    // second the single record.
    QCOMPARE(DBUtil::CreateRecordSetFromExcel(excel, QStringLiteral("Sheet1"), QStringLiteral("A1"), QString())
                 ->recordCount(),
             qsizetype(3));
    QCOMPARE(render(DBUtil::CreateRecordSetFromExcel(excel, QStringLiteral("Sheet1"), QStringLiteral("A1"),
                                                     QStringLiteral("B2"))),
             QStringLiteral("Name|Amount / 202,5 / Ann|12.5"));
    QVERIFY(failureOf([] {
                DBUtil::ConnectToExcel(dataFolder + QStringLiteral("text.xls"));
            }).contains(QLatin1String("Error description")));

    QFile text(m_folder.filePath(QStringLiteral("t.csv")));
    text.open(QIODevice::WriteOnly);
    text.write("a;b\n1;x\n");
    // Closed before it is read, so that the buffered bytes are in the file when the text driver
    // opens it.
    text.close();
    // With a header line, column a holds just the number 1 and gets a numeric type. The next call
    // has no header line: the names become F1 and F2, the line "a;b" turns into data, and the
    // first column is now text because it holds both "a" and "1". The folder is accepted with or
    // without a closing slash.
    QCOMPARE(render(DBUtil::connectToTextFile(m_folder.path(), QStringLiteral("t.csv"), QStringLiteral(";"), true)),
             QStringLiteral("a|b / 3,202 / 1|x"));
    QCOMPARE(
        render(DBUtil::connectToTextFile(m_folder.path() + u'/', QStringLiteral("t.csv"), QStringLiteral(";"), false)),
        QStringLiteral("F1|F2 / 202,202 / a|b / 1|x"));
    // Without the optional arguments the semicolon does not separate, so each line is one column,
    // and the first line still gives the name.
    QCOMPARE(render(DBUtil::connectToTextFile(m_folder.path(), QStringLiteral("t.csv"))),
             QStringLiteral("a;b / 202 / 1;x"));

    if (m_odbc) {
        QStringList names{QStringLiteral("x"), QStringLiteral("y")};
        // The answer is the length of the whole list: the two names already in it plus the one
        // registered source.
        QCOMPARE(DBUtil::ODBC_DSNList(names), 3L);
        const db::ConnectionPtr odbc = open(QStringLiteral("odbc"));
        QCOMPARE(DBUtil::GetDBType(odbc), DBUtil::JetOrOdbc);
        QCOMPARE(DBUtil::GetCatalogName(odbc), QStringLiteral("Lexara Export"));
        // The part after the semicolon names a source that exists. If the name went into the
        // connection string unquoted, that part could act as a setting of its own, so the open has
        // to fail.
        QVERIFY(failureOf([] {
                    DBUtil::connectToDatabase(QStringLiteral("Missing;DSN=Lexara Export"), {}, {});
                }).contains(QLatin1String("Cannot open the database")));
    }
}

void TestDataExport::serverLoginsWithoutPasswordInText()
{
    int asked = 0;
    // Stands in for the login dialog. It counts its calls, fills in a login for the type Other and
    // answers false for the rest, which acts like pressing Cancel.
    DBUtil::SetDataLinkPrompt([&](DBUtil::EnumDBType type, db::ServerLogin &login, bool) {
        ++asked;
        if (type != DBUtil::Other)
            return false;
        login = m_postgres->login(QStringLiteral("lexara"), QStringLiteral("pw"), QStringLiteral("lexara"));
        return true;
    });
    QString catalog;
    QString saved;
    QString password;
    // Catalog and string are both empty, so the prompt has to be asked. The call then fills in all
    // three texts, with the password handed over separately and kept out of the string that may be
    // saved.
    const db::ConnectionPtr first = DBUtil::connectToOleDB(DBUtil::Other, catalog, saved, &password);
    QVERIFY(first);
    QCOMPARE(asked, 1);
    QCOMPARE(catalog, QStringLiteral("lexara"));
    QCOMPARE(password, QStringLiteral("pw"));
    QVERIFY2(!saved.contains(QLatin1String("pw")), qPrintable(saved));
    QCOMPARE(DBUtil::GetDBType(first), DBUtil::Other);

    // A saved catalog and string open without the dialog.
    QString again = saved;
    QVERIFY(DBUtil::connectToOleDB(DBUtil::Other, catalog, again, &password));
    QCOMPARE(asked, 1);
    // A wrong password must end without a connection and without falling back to the dialog, hence
    // the unchanged count.
    QString wrong = QStringLiteral("wrong");
    QVERIFY(!DBUtil::connectToOleDB(DBUtil::Other, catalog, again, &wrong));
    QCOMPARE(asked, 1);
    // A cancelled dialog gives no connection.
    QString noCatalog;
    QString noString;
    // The prompt is asked, which raises the count to 2, but it answers false for SqlServer.
    QVERIFY(!DBUtil::connectToOleDB(DBUtil::SqlServer, noCatalog, noString));
    QCOMPARE(asked, 2);
    // The prompt refers to local variables of this test, so it is taken away before they go out of
    // scope. With no prompt set, an empty catalog and string give no connection.
    DBUtil::SetDataLinkPrompt({});
    QVERIFY(!DBUtil::connectToOleDB(DBUtil::Other, noCatalog, noString));
}

void TestDataExport::tableMapBookkeeping()
{
    MapRecordSet map;
    QVERIFY(!map.getNext());
    // A null info is refused with -1 and takes no place in the map: the next insert answers 1.
    QCOMPARE(map.insert(nullptr, std::string("a")), -1);
    // The ancestor P is given twice on purpose; ancestorKeys must list it once.
    auto *first = new HVRecordSetInfo(nullptr, {QStringLiteral("P"), QStringLiteral("P")});
    auto *second = new HVRecordSetInfo(nullptr, {});
    QCOMPARE(map.insert(first, std::string("b")), 1);
    // Insert answers the number of entries. A key already in use keeps its first info, so the
    // count stays 1 and the second info is not taken in until the insert under 7.
    QCOMPARE(map.insert(second, std::string("b")), 1);
    QCOMPARE(map.findNode(std::string("b")), first);
    QCOMPARE(map.insert(second, 7), 2);
    QCOMPARE(map.findNode(7), second);
    QVERIFY(!map.findNode(-1));
    QCOMPARE(map.getFirst(), second); // "7" sorts before "b"
    QCOMPARE(map.getNext(), first);
    QVERIFY(!map.getNext());
    // An unknown ancestor gives -1. The counter of a known one starts at 1, so its first increment
    // answers 2, whereas the record count starts at 0 and answers 1.
    QCOMPARE(first->incrementAncestorKeyValue(QStringLiteral("Q")), -1);
    QCOMPARE(first->incrementAncestorKeyValue(QStringLiteral("P")), 2);
    QCOMPARE(first->ancestorKeys(), QStringList({"P"}));
    QCOMPARE(first->incrementRecordCount(), 1);
    MapRecordSet copy(map);
    QCOMPARE(copy.numNodes(), 2);
    // The copy is emptied with clear and the original with clearAndDestroy, so the infos are
    // released through just one of the two maps.
    copy.clear();
    map.clearAndDestroy();
    QCOMPARE(map.numNodes(), 0);
}

void TestDataExport::exportWalk_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("xml");
    QTest::addColumn<bool>("fromElements");
    QTest::addColumn<bool>("fromAttributes");
    QTest::addColumn<QString>("orders");
    QTest::addColumn<QString>("items");

    // Row numbers run through the whole document for each element name and do not restart inside a
    // parent. The item e is the fifth Item and lies in the third Order, so its row is "5|e|3": own
    // key, sku, key of the enclosing Order.
    const QString nested =
        QStringLiteral("<Orders><Order no='o1'><Item sku='a'/><Item sku='b'/></Order><Order no='o2'><Item sku='c'/>"
                       "<Item sku='d'/></Order><Order no='o3'><Item sku='e'/><Item sku='f'/></Order></Orders>");
    for (const QString &engine : {QStringLiteral("sqlite"), QStringLiteral("postgres")}) {
        QTest::newRow(qPrintable(engine + QStringLiteral(" children first, keys by element")))
            << engine << nested << false << true << "1|o1 / 2|o2 / 3|o3"
            << "1|a|1 / 2|b|1 / 3|c|2 / 4|d|2 / 5|e|3 / 6|f|3";
    }
    // Note has no table, and the comment and the loose text are not elements, so none of them may
    // add a row or move the Order key. The items b and c on either side of the comment both carry
    // 2.
    QTest::newRow("orders apart and comments between")
        << "sqlite"
        << "<Orders><Order no='o1'><Item sku='a'/></Order><Note/><Order no='o2'><Item sku='b'/><!-- c -->"
           "<Item sku='c'/></Order>text<Order no='o3'><Item sku='d'/></Order></Orders>"
        << false << true << "1|o1 / 2|o2 / 3|o3"
        << "1|a|1 / 2|b|2 / 3|c|2 / 4|d|3";
    // Shop has no table, yet the walk must go down through it, and orders are numbered on across
    // shops: o2 gets 2 and not 1. The order o3 has no items, so its key 3 does not occur in the
    // Item table.
    QTest::newRow("three levels")
        << "sqlite"
        << "<Orders><Shop><Order no='o1'><Item sku='a'/></Order></Shop><Shop><Order no='o2'><Item sku='b'/>"
           "</Order><Order no='o3'/></Shop></Orders>"
        << false << true << "1|o1 / 2|o2 / 3|o3"
        << "1|a|1 / 2|b|2";
    // The first of two equal child elements wins, and a child without a column is passed over. An
    // unknown attribute, by contrast, is refused, as exportRefusalsRollBack checks.
    QTest::newRow("fields from child elements")
        << "sqlite"
        << "<Orders><Order><no>o1</no><no>ignored</no><Item><sku>a</sku><x>not a column</x></Item></Order></Orders>"
        << true << false << "1|o1"
        << "1|a|1";
    // With neither source of values the rows and their keys are still written, and just the value
    // columns stay NULL.
    QTest::newRow("both flags cleared") << "sqlite" << nested << false << false << "1|~ / 2|~ / 3|~"
                                        << "1|~|1 / 2|~|1 / 3|~|2 / 4|~|2 / 5|~|3 / 6|~|3";
}

void TestDataExport::exportWalk()
{
    QFETCH(QString, engine);
    QFETCH(QString, xml);
    QFETCH(bool, fromElements);
    QFETCH(bool, fromAttributes);
    QFETCH(QString, orders);
    QFETCH(QString, items);
    const db::ConnectionPtr connection = open(engine);
    const QString failure = failureOf([&] {
        exportDocument(
            connection, parsed(xml),
            {{QStringLiteral("Order"), {QStringLiteral("no")}}, {QStringLiteral("Item"), {QStringLiteral("sku")}}},
            {{QStringLiteral("Item"), {QStringLiteral("Order")}}}, fromElements, fromAttributes);
    });
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QCOMPARE(rowsOf(connection, QStringLiteral("Order"), QStringLiteral("ID")), orders);
    QCOMPARE(rowsOf(connection, QStringLiteral("Item"), QStringLiteral("ID")), items);
}

void TestDataExport::exportRefusalsRollBack_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("expected");
    for (const QString &engine : {QStringLiteral("sqlite"), QStringLiteral("postgres")}) {
        // The first order is valid, so one row has been handled before the second order fails and
        // the rollback has something to undo.
        QTest::newRow(qPrintable(engine + QStringLiteral(" unknown attribute")))
            << engine << "<Orders><Order no='1'/><Order no='2' x='injected'/></Orders>"
            << "has no column named 'x'";
        // The value has 300 characters and the column takes 255. PostgreSQL enforces the declared
        // length, SQLite does not, so an empty expectation marks the row where no refusal is due.
        QTest::newRow(qPrintable(engine + QStringLiteral(" value too long")))
            << engine << QStringLiteral("<Orders><Order no='1'/><Order no='%1'/></Orders>").arg(QString(300, u'v'))
            << (engine == QLatin1String("postgres") ? "too long" : "");
    }
}

void TestDataExport::exportRefusalsRollBack()
{
    QFETCH(QString, engine);
    QFETCH(QString, xml);
    QFETCH(QString, expected);
    const db::ConnectionPtr connection = open(engine);
    const QString prepared = failureOf([&] {
        // The key is quoted because PostgreSQL folds unquoted names to lower case and the walk
        // writes to "ID". The table and its row are made outside the transaction below, so they
        // must survive its rollback.
        recreate(connection, QStringLiteral("Order"), QStringLiteral("\"ID\" INTEGER, no VARCHAR(255)"));
        db::execute(connection, QStringLiteral("INSERT INTO \"Order\" VALUES (9, 'before')"), QStringLiteral("fill"));
    });
    QVERIFY2(prepared.isEmpty(), qPrintable(prepared));
    const QString failure = failureOf([&] {
        // Lives inside the lambda, so unwinding ends it, uncommitted, before failureOf returns the
        // message. The read afterwards then sees the table as the rollback left it.
        db::Transaction transaction(connection);
        MapRecordSet map;
        map.insert(new HVRecordSetInfo(DBUtil::CreateEmptyRecordSetFromTable(connection, QStringLiteral("Order")), {}),
                   std::string("Order"));
        dom::NodePtr root = parsed(xml)->documentElement();
        try {
            CXmlDom::WalkNodeForDBUpdate(root, 0, map, false, true, QStringLiteral("ID"));
        } catch (...) {
            map.clearAndDestroy();
            throw;
        }
        map.clearAndDestroy();
        transaction.commit();
    });
    if (expected.isEmpty()) { // SQLite keeps long text whole: nothing to refuse
        QCOMPARE(failure, QString());
        return;
    }
    QVERIFY2(failure.contains(expected), qPrintable(failure));
    QString rows;
    // PostgreSQL refuses every statement in a failed transaction until it is rolled back. Reading
    // through failureOf reports such a leftover state as a message.
    const QString read = failureOf([&] { rows = rowsOf(connection, QStringLiteral("Order"), QStringLiteral("ID")); });
    QVERIFY2(read.isEmpty(), qPrintable(read));
    QCOMPARE(rows, QStringLiteral("9|before"));
}

void TestDataExport::bulkLoad_data()
{
    QTest::addColumn<QString>("engine");
    QTest::newRow("sqlite") << "sqlite";
    QTest::newRow("postgres") << "postgres";
}

void TestDataExport::bulkLoad()
{
    QFETCH(QString, engine);
    const db::ConnectionPtr connection = open(engine);
    QFile schemaFile(m_folder.filePath(QStringLiteral("map.xsd")));
    schemaFile.open(QIODevice::WriteOnly);
    schemaFile.write(mappingSchemaWith(QString()).toUtf8());
    schemaFile.close();
    const QString log = m_folder.filePath(QStringLiteral("bulk.log"));
    // The folder is shared by both data rows and the first leaves a log behind, which would spoil
    // the check below that a good load writes none.
    QFile::remove(log);
    BulkLoaderPtr loader;
    QCOMPARE(HVSQLXML::CreateBulkLoadObject(loader), 0L);
    QVERIFY(loader);
    // A null document is answered with 0 as well, but nothing is loaded, and the loader is left
    // without a connection.
    QCOMPARE(HVSQLXML::BulkLoadXmlDOMIntoDB(loader, connection, schemaFile.fileName(), nullptr, true, true, log), 0L);
    QVERIFY(!loader->ConnectionCommand);

    // Drop and create, the xsd:ID attribute as primary key, the parent key carried to the children.
    QCOMPARE(HVSQLXML::BulkLoadXmlDOMIntoDB(loader, connection, schemaFile.fileName(),
                                            customersWith(QStringLiteral("7")), true, true, log),
             0L);
    QVERIFY(loader->Transaction);
    // The second name holds both kinds of quotes and a piece of SQL. It has to come back letter
    // for letter, which it does only if values are never read as part of the statement.
    QCOMPARE(rowsOf(connection, QStringLiteral("Cust"), QStringLiteral("CustomerID")),
             QStringLiteral("Ann & Co|1 / it's \"Bob\"; DROP TABLE Cust|2"));
    const QString orders = rowsOf(connection, QStringLiteral("Ord"), QStringLiteral("OrderID"));
    QCOMPARE(orders.section(u'/', 0, 0).trimmed().split(u'|').first(), QStringLiteral("A1"));
    QCOMPARE(render(db::readTable(connection, QStringLiteral("Ord"), 0)).section(QStringLiteral(" / "), 0, 0),
             QStringLiteral("OrderID|Amount|Day|CustID"));
    QVERIFY(orders.contains(QLatin1String("A1|10.5")) && orders.contains(QLatin1String("|2024-03-01|1")));
    // B1 shows three things in one row: 7 is the total put in by customersWith, the missing day is
    // NULL, and 2 is the key of the enclosing customer.
    QVERIFY(orders.contains(QLatin1String("B1|7|~|2")));
    // Inserting A1 a second time can fail only if OrderID really became the primary key. The words
    // looked for are also the label passed to execute, so the check does not hang on each engine's
    // own wording.
    QVERIFY(failureOf([&] {
                db::execute(connection, QStringLiteral("INSERT INTO \"Ord\" (\"OrderID\") VALUES ('A1')"),
                            QStringLiteral("duplicate key"));
            }).contains(QLatin1String("duplicate key")));
    QVERIFY(!QFile::exists(log));

    // A bad value rolls the whole load back, the drop and create included: the tables keep what
    // they held, and the log says why.
    const QString failure = failureOf([&] {
        // The word sits in the second customer's order, so the first customer comes before the
        // failure and the rollback has to cover its rows too.
        HVSQLXML::BulkLoadXmlDOMIntoDB(loader, connection, schemaFile.fileName(), customersWith(QStringLiteral("ten")),
                                       true, true, log);
    });
    QVERIFY2(failure.contains(QLatin1String("'ten' in Order/Total is not a value of the type decimal")),
             qPrintable(failure));
    QCOMPARE(db::readTable(connection, QStringLiteral("Ord"), 0)->recordCount(), qsizetype(3));
    QVERIFY(QFile::exists(log));
    // Masks out the read rights of group and others and expects none of them set, since the log
    // can quote loaded data.
    QCOMPARE(QFile::permissions(log) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
    QFile logFile(log);
    logFile.open(QIODevice::ReadOnly);
    const QString logText = QString::fromUtf8(logFile.readAll());
    QVERIFY(logText.contains(QLatin1String("<Result State=\"FAILED\">")));
    QVERIFY(logText.contains(QLatin1String("is not a value of the type decimal")));

    // The same rows from a file, read one child of its root at a time; a file cut short in the
    // middle loads nothing and says where it broke.
    const QString customers = rowsOf(connection, QStringLiteral("Cust"), QStringLiteral("CustomerID"));
    const QString ordersBefore = rowsOf(connection, QStringLiteral("Ord"), QStringLiteral("OrderID"));
    // A comment is put between the two customers so that the file reader meets something other
    // than an element there. The line break it adds counts towards the line number expected
    // further down.
    const QString text = customersWith(QStringLiteral("7"))
                             ->xml()
                             .replace(QStringLiteral("<Customer CustomerID=\"2\">"),
                                      QStringLiteral("<!-- next -->\n<Customer CustomerID=\"2\">"));
    // Writes the same file anew on each call and returns its name. The file object closes on
    // return, so the content is complete before the loader opens it.
    const auto dataFile = [&](const QString &content) {
        QFile file(m_folder.filePath(QStringLiteral("customers-data.xml")));
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(content.toUtf8());
        return file.fileName();
    };
    QCOMPARE(
        HVSQLXML::BulkLoadXmlFileIntoDB(loader, connection, schemaFile.fileName(), dataFile(text), true, true, log),
        0L);
    QCOMPARE(rowsOf(connection, QStringLiteral("Cust"), QStringLiteral("CustomerID")), customers);
    QCOMPARE(rowsOf(connection, QStringLiteral("Ord"), QStringLiteral("OrderID")), ordersBefore);
    // The text is cut inside the tag of order B1. The first customer is whole and can be read
    // before the break, so unchanged orders prove that the load was undone and not merely never
    // begun.
    const QString cut = failureOf([&] {
        HVSQLXML::BulkLoadXmlFileIntoDB(loader, connection, schemaFile.fileName(),
                                        dataFile(text.left(text.indexOf(QLatin1String("OrderID=\"B1\"")))), true, true,
                                        log);
    });
    QVERIFY2(cut.contains(QLatin1String("cannot be read")) && cut.contains(QLatin1String("(line 5)")), qPrintable(cut));
    QCOMPARE(rowsOf(connection, QStringLiteral("Ord"), QStringLiteral("OrderID")), ordersBefore);

    // Without drop-and-create the rows go into the tables as they stand; a fragment loads its children.
    QCOMPARE(
        HVSQLXML::BulkLoadXmlDOMIntoDB(loader, connection, schemaFile.fileName(),
                                       parsed(QStringLiteral("<Batch><Customer CustomerID='3'><Name>C</Name></Customer>"
                                                             "<Unmapped/></Batch>")),
                                       false, false, log),
        0L);
    // Two customers from before plus the new one make 3; Unmapped has no place in the schema and
    // adds nothing.
    QCOMPARE(db::readTable(connection, QStringLiteral("Cust"), 0)->recordCount(), qsizetype(3));
}

void TestDataExport::bulkLoadRefusals()
{
    const db::ConnectionPtr connection = open(QStringLiteral("sqlite"));
    // Runs one load with a new loader and its own schema file and returns the message, so no case
    // inherits state from the loader of the one before.
    auto load = [&](const QString &schema, const QString &xml, bool schemaGen) {
        QFile file(m_folder.filePath(QStringLiteral("refused.xsd")));
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(schema.toUtf8());
        file.close();
        BulkLoaderPtr loader;
        HVSQLXML::CreateBulkLoadObject(loader);
        return failureOf([&] {
            HVSQLXML::BulkLoadXmlDOMIntoDB(loader, connection, file.fileName(), parsed(xml), schemaGen, false,
                                           QString());
        });
    };
    // An annotation the loader cannot honour must be named in a refusal; ignoring it would drop
    // data without a word.
    QVERIFY(load(mappingSchemaWith(QStringLiteral("<xsd:attribute name='Extra' type='xsd:string' "
                                                  "sql:overflow-field='rest'/>")),
                 customersWith(QStringLiteral("1"))->xml(), true)
                .contains(QLatin1String("'sql:overflow-field' is not supported")));
    // A column type becomes part of the CREATE TABLE text and cannot be passed as a bound value,
    // so anything but a known type has to be refused.
    QVERIFY(load(mappingSchemaWith(QStringLiteral(
                     "<xsd:attribute name='X' type='xsd:string' sql:datatype='TEXT); DROP TABLE Cust; --'/>")),
                 customersWith(QStringLiteral("1"))->xml(), true)
                .contains(QLatin1String("is not a column type this program can use")));
    // With schema generation off the table is used as it stands, and this one lacks the Name
    // column that the mapping writes to.
    recreate(connection, QStringLiteral("Cust"), QStringLiteral("CustomerID INTEGER"));
    QVERIFY(load(mappingSchemaWith(QString()), customersWith(QStringLiteral("1"))->xml(), false)
                .contains(QLatin1String("has no column named 'Name'")));
    QVERIFY(load(QStringLiteral("<notASchema/>"), customersWith(QStringLiteral("1"))->xml(), false)
                .contains(QLatin1String("is not an XML Schema")));

    const QString log = HVSQLXML::ErrorLogFile();
    QVERIFY(log.endsWith(QLatin1String("/sqlExportError.log")));
    // The folder of the log must exist once the path has been asked for, so a caller can open the
    // file straight away.
    QVERIFY(QFileInfo(QFileInfo(log).path()).isDir());

    // The test makes neither x.xsd nor y.xml, so the fixed message has to come from the check of
    // the loader and not from opening a file.
    BulkLoaderPtr none;
    QCOMPARE(failureOf([&] {
                 HVSQLXML::BulkLoadXmlFileIntoDB(none, connection, QStringLiteral("x.xsd"), QStringLiteral("y.xml"),
                                                 false, false, QString());
             }),
             QStringLiteral("Halvery Util Component Error..."));
}

void TestDataExport::roundTrip_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("columns");
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QStringList>("exact"); // columns whose XML text is the engine's own text of the value

    // The values sit at the edges of the conversion: NULL beside an empty blob, leading zeros in
    // '007', outer spaces in ' x ', a very large real and a letter outside ASCII. Columns not
    // listed as exact are still compared after the round trip, just not against the engine's own
    // text.
    QTest::newRow("sqlite")
        << "sqlite"
        << "id INTEGER, price REAL, name TEXT, paid BOOLEAN, data BLOB, amount NUMERIC(10,2), code TEXT"
        << "(1, 2.5, 'Ann <&> \"x\"', 1, X'00FF', 12.50, '3.50'), (2, -0.1, NULL, 0, NULL, 7, '007'), "
           "(3, 1e300, 'é', NULL, X'', NULL, ' x ')"
        << QStringList{"id", "name", "amount", "code"};
    // Here the edges are a bigint beyond 32 bits, a numeric with more digits than a double can
    // hold, the word 'NULL' beside a real NULL, and text with backslash, quotes and braces.
    QTest::newRow("postgres")
        << "postgres"
        << "id integer, big bigint, price double precision, amount numeric(10,2), paid boolean, day date, "
           "at timestamp, data bytea, name text, ratio numeric"
        << "(1, 9000000000, 2.5, 12.50, true, '2024-02-29', '2024-01-02 03:04:05.006', '\\x00ff', 'Ann <&>', "
           "0.100), "
           "(2, NULL, -1e-7, NULL, false, NULL, NULL, NULL, 'b\\s \"q\" {x,y}, NULL', 123456789012345678901234.5), "
           "(3, NULL, NULL, -0.5, NULL, NULL, NULL, '\\x', 'NULL', NULL)"
        << QStringList{"id", "big", "amount", "name", "day", "ratio"};
    QTest::newRow("odbc") << "odbc"
                          << "id INTEGER, price REAL, name TEXT"
                          << "(1, 2.5, 'Ann'), (2, NULL, 'b;c')" << QStringList{"id", "name"};
}

void TestDataExport::roundTrip()
{
    QFETCH(QString, engine);
    QFETCH(QString, columns);
    QFETCH(QString, rows);
    const db::ConnectionPtr connection = open(engine);
    if (!connection)
        QSKIP("the SQLite ODBC driver (libsqliteodbc) is not installed");
    recreate(connection, QStringLiteral("Source"), columns);
    db::execute(connection, QStringLiteral("INSERT INTO \"Source\" VALUES ") + rows, QStringLiteral("fill"));
    const db::RecordSetPtr source = DBUtil::loadTable(connection, QStringLiteral("Source"), 0);

    // Rows -> XML and schema -> the bulk loader: values and types come back.
    dom::DocumentPtr xml;
    HVXmlDom::CreateDOMDocument(xml);
    dom::DocumentPtr xsd;
    CXmlDom::CreateXMLFromRecordSet(xml, QStringLiteral("Data"), QStringLiteral("Copy"), source, 1, 0);
    // Puts the cursor back, so that the schema export below does not depend on where the XML
    // export left it.
    source->moveFirst();
    // The XML holds each value as the engine itself writes it: 12.50 keeps its scale.
    QFETCH(QStringList, exact);
    for (const QString &column : exact) {
        QSqlQuery engineText(connection->database());
        // Rows and Copy elements are paired by position, so the query is sorted by id, the order
        // in which the rows were inserted.
        QVERIFY(engineText.exec(QStringLiteral("SELECT CAST(%1 AS TEXT) FROM \"Source\" ORDER BY id").arg(column)));
        const dom::NodeListPtr copies = xml->getElementsByTagName(QStringLiteral("Copy"));
        for (long row = 0; engineText.next(); ++row) {
            const dom::NodePtr field = copies->item(row)->selectSingleNode(column);
            // A NULL may have no element at all and then counts as empty, and the engine's NULL
            // also turns into an empty string. This check cannot tell NULL from empty text; the
            // comparison of the rendered tables below does.
            QCOMPARE(field ? field->text() : QString(), engineText.value(0).toString());
        }
    }
    CXmlDom::CreateXSDFromRecordSet(xsd, QStringLiteral("Data"), QStringLiteral("Copy"), source, 1);
    const QString schemaPath = m_folder.filePath(engine + QStringLiteral("-copy.xsd"));
    // The loader takes the schema as a file path, so the document is saved first, under a name of
    // its own for each engine.
    xsd->save(schemaPath);
    BulkLoaderPtr loader;
    HVSQLXML::CreateBulkLoadObject(loader);
    const QString failure =
        failureOf([&] { HVSQLXML::BulkLoadXmlDOMIntoDB(loader, connection, schemaPath, xml, true, false, QString()); });
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    const db::RecordSetPtr copy = DBUtil::loadTable(connection, QStringLiteral("Copy"), 0);
    copy->sort({QStringLiteral("id")});
    // Compares the whole rendering, so column names and type numbers must match as well as the
    // values.
    QCOMPARE(render(copy), render(source));

    // Rows -> XML -> the export walk into text columns: the values come back as text.
    const QStringList names = source->fieldNames();
    // The first column, id, is left out because the new table gets its own key ID, and
    // CreateNewTable refuses a column that equals the key apart from case. The values are read
    // from child elements, and the Copy table made by the bulk loader is replaced.
    exportDocument(connection, xml, {{QStringLiteral("Copy"), names.mid(1)}}, {}, true, false);
    const QString text = rowsOf(connection, QStringLiteral("Copy"), QStringLiteral("ID"));
    QStringList expected;
    // Skips the names and the types of the source. The walk numbers its rows 1, 2, 3, which are
    // also the source ids, so whole rows can be compared although the key was made anew.
    for (const QString &row : render(source).split(QStringLiteral(" / ")).mid(2))
        expected.append(row.section(u'|', 0, 0) + u'|' + row.section(u'|', 1));
    QCOMPARE(text, expected.join(QStringLiteral(" / ")));
}

LEXARA_TEST(TestDataExport);
#include "tst_dataexport.moc"
