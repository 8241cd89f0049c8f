// The database layer against real engines: SQLite files, a private PostgreSQL cluster, ODBC
// through unixODBC and the SQLite ODBC driver, .xls workbooks, delimited text.
#include "tests/db/DbFixtures.h"
#include "tests/support/TestMain.h"
#include "tests/support/TestPaths.h"

#include "platform/db/ConnectionString.h"
#include "platform/db/DataSources.h"
#include "platform/db/DelimitedTextReader.h"
#include "platform/db/Query.h"
#include "platform/db/TableWriter.h"
#include "platform/db/Tables.h"
#include "platform/db/ValueText.h"
#include "platform/db/Workbook.h"
#include "platform/dom/ComError.h"

#include <QBuffer>
#include <QTest>

namespace {

// LEXARA_TEST_DATA has to expand to a string literal, because it is joined with "/db/" at compile
// time. The expected message for the damaged workbook is put together the same way.
const QString workbooks = QStringLiteral(LEXARA_TEST_DATA "/db/");

// "names / types / row / row ..." with null as "~"; the cursor is left on the first row.
QString render(db::RecordSet &records)
{
    QStringList types;
    // Types are written as their numeric codes. recordSetSort shows two of them: a field of
    // adVarWChar prints as 202 and one of adInteger as 3, so "k|n / 202,3 / b|1" is a text column
    // and a whole-number column with one row.
    for (const db::Field &field : records.fields())
        types.append(QString::number(field.type));
    // Both parts are there even without fields, so an empty text, or a range outside a sheet's
    // cells, renders as " / ".
    QStringList parts{records.fieldNames().join(u'|'), types.join(u',')};
    // Starting from moveFirst makes the result independent of where the caller left the cursor. On
    // a streamed set this walk reads the file, so a ComError can come out of here as well as out
    // of the call that made the set.
    for (records.moveFirst(); !records.isEOF(); records.moveNext()) {
        QStringList cells;
        // Null and the empty string stay apart: the record "",,x prints as |~|x.
        for (int f = 0; f < records.fieldCount(); ++f)
            cells.append(records.value(f).isNull() ? QStringLiteral("~") : db::lexicalText(records.value(f)));
        parts.append(cells.join(u'|'));
    }
    records.moveFirst();
    return parts.join(QStringLiteral(" / "));
}

// Runs the body and gives back the description of a ComError, or an empty string when the body ran
// to its end. Exceptions of other types pass through. Callers use it both ways: contains() for a
// refusal they expect, isEmpty() for steps that have to work.
QString failureOf(const std::function<void()> &body)
{
    try {
        body();
    } catch (const dom::ComError &e) {
        return e.description();
    }
    return {};
}

// WriteOnly truncates, so writing a name again replaces the old contents;
// delimitedTextReadAgainFromTheFile relies on that to change a file under an open record set. The
// QFile closes as the function returns, so the bytes are on disk before the caller opens the path.
QString writeFile(const QTemporaryDir &folder, const QString &name, const QByteArray &bytes)
{
    QFile file(folder.filePath(name));
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return file.fileName();
}

} // namespace

// QtTest runs initTestCase first, then the slots in the order declared, once per row where a _data
// slot exists, and cleanupTestCase last. One object serves them all, so files in m_folder and
// tables in the cluster outlive the slot or row that made them. That is why checkQuoting,
// transactionRollsBack and postgresLogins drop leftovers before they create their tables.
class TestDbLayer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void delimitedText_data();
    void delimitedText();
    void delimitedTextStreamsAcrossChunks();
    void delimitedTextReadAgainFromTheFile();
    void workbook_data();
    void workbook();
    void workbookRefusals_data();
    void workbookRefusals();
    void identifiersAreQuoted_data();
    void identifiersAreQuoted();
    void sqliteFiles();
    void sqliteLockedFile();
    void transactionRollsBack();
    void odbcDataSources();
    void postgresLogins();
    void postgresRefusesWhatItCannotHold();
    void recordSetSort();

private:
    db::ConnectionPtr open(const QString &engine);
    void checkQuoting(const QString &engine, const QString &name);

    QTemporaryDir m_folder;
    // Created in initTestCase rather than with the object, so a cluster that does not come up is
    // reported as a test failure with its own error text.
    std::unique_ptr<PostgresCluster> m_postgres;
};

void TestDbLayer::initTestCase()
{
    m_postgres = std::make_unique<PostgresCluster>();
    // QtTest skips the test slots when initTestCase fails, so they can use m_postgres without
    // checking it again.
    QVERIFY2(m_postgres->isRunning(), qPrintable(m_postgres->error()));
    // The password holds a semicolon, a brace, a quote and an equals sign, which have a meaning in
    // connection strings, so each successful login also checks that it gets through unchanged. The
    // same literal stands in open() and postgresLogins(); change the three together.
    const QString failure = m_postgres->addLogin(QStringLiteral("lexara"), QStringLiteral("p;w}d'x="));
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

void TestDbLayer::cleanupTestCase()
{
    m_postgres.reset();
}

// Each call makes a new connection, but to a database that lives on: the cluster's "lexara", or a
// SQLite file named after the engine, as "sqlite" gives sqlite.db in m_folder. An engine name
// other than "postgres" lands in the SQLite branch, where true lets the file be created when it is
// not there yet.
db::ConnectionPtr TestDbLayer::open(const QString &engine)
{
    if (engine == QLatin1String("postgres"))
        return db::Connection::openServer(
            m_postgres->login(QStringLiteral("lexara"), QStringLiteral("p;w}d'x="), QStringLiteral("lexara")));
    return db::Connection::openSqlite(m_folder.filePath(engine + QStringLiteral(".db")), true);
}

void TestDbLayer::delimitedText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("delimiter");
    QTest::addColumn<bool>("header");
    QTest::addColumn<QString>("expected"); // render() or "error: <part of the message>"

    // A column's type comes from its values taken together: 1 and 2 give 3, 2.5 and 3 give 5, and
    // names give 202.
    QTest::newRow("header and types") << QByteArray("id,name,price\n1,Ann,2.5\n2,Bob,3\n") << "," << true
                                      << "id|name|price / 3,202,5 / 1|Ann|2.5 / 2|Bob|3";
    // A number column keeps each value's text as written: the import writes what the file says.
    QTest::newRow("numbers keep their text")
        << QByteArray("n,x\n3.50,007\n+1e3,-0\n") << "," << true << "n|x / 5,3 / 3.50|007 / +1e3|-0";
    QTest::newRow("delimiter and break in quotes")
        << QByteArray("a,b\n\"x,y\",\"one\ntwo\"\n") << "," << true << "a|b / 202,202 / x,y|one\ntwo";
    // Without a header the columns are named F1, F2 and so on, and the first line is data.
    QTest::newRow("doubled quotes") << QByteArray("\"say \"\"hi\"\"\",2\n") << "," << false
                                    << "F1|F2 / 202,3 / say \"hi\"|2";
    // Three kinds of line end may be mixed in one text, and the byte order mark is dropped; left
    // in, it would become part of the first column's name.
    QTest::newRow("CRLF, CR and BOM") << QByteArray("\xEF\xBB\xBFk;v\r\n1;a\r2;b\r\n") << ";" << true
                                      << "k|v / 3,202 / 1|a / 2|b";
    QTest::newRow("tab") << QByteArray("a\tb\n1\t2\n") << "\t" << true << "a|b / 3,3 / 1|2";
    // Without a header the widest row sets the width, here three, and narrower rows are filled
    // with nulls whether they come before or after it. The blank line gives no row at all.
    QTest::newRow("ragged rows without header")
        << QByteArray("1\n1,2,3\n\n1,2\n") << "," << false << "F1|F2|F3 / 3,3,3 / 1|~|~ / 1|2|3 / 1|2|~";
    // With a header the width is that of the header line. Columns b and c have no value to judge
    // by and become text.
    QTest::newRow("short rows padded") << QByteArray("a,b,c\n1\n") << "," << true << "a|b|c / 3,202,202 / 1|~|~";
    // A name that is blank or only spaces is replaced by F and the column's position counted from
    // 1, so the second and third columns become F2 and F3.
    QTest::newRow("blank header names") << QByteArray("a, ,\n1,2,3\n") << "," << true << "a|F2|F3 / 3,3,3 / 1|2|3";
    // A quoted nothing is an empty string and an unquoted nothing is null. The importer has to
    // keep them apart, and "" also makes its column text.
    QTest::newRow("empty quoted and unquoted")
        << QByteArray("a,b,c\n\"\",,x\n") << "," << true << "a|b|c / 202,202,202 / |~|x";
    // One value that is no number turns the whole column to text, the numbers before and after it
    // included.
    QTest::newRow("mixed column is text")
        << QByteArray("n\n1\nx\n4000000000\n") << "," << true << "n / 202 / 1 / x / 4000000000";
    // 4000000000 is above 2147483647, the largest signed 32-bit number, so the column gets the
    // wider type 20 instead of 3, for the small value too.
    QTest::newRow("big integers") << QByteArray("n\n1\n4000000000\n") << "," << true << "n / 20 / 1 / 4000000000";
    QTest::newRow("no final line break") << QByteArray("a\n\"q\"") << "," << true << "a / 202 / q";
    QTest::newRow("non-ASCII") << QByteArray("näme\nÅsa\n") << "," << true << "näme / 202 / Åsa";
    QTest::newRow("row wider than header") << QByteArray("a,b\n1,2\n1,2,3\n") << "," << true << "error: Line 3 of";
    // The open quote swallows the rest of the text, so the message names the line where the quote
    // starts, not the end of the file where the trouble is noticed.
    QTest::newRow("lone quote") << QByteArray("a\nx\n\"open,1\n2\n") << "," << true
                                << "error: starts on line 3 is never closed";
    QTest::newRow("invalid UTF-8") << QByteArray("a\nok\nb\xff\n") << "," << true
                                   << "error: Line 3 of the text is not valid UTF-8";
    // The byte C3 begins a two-byte character. As the text stops there, the error can be noticed
    // only once the input has ended.
    QTest::newRow("cut UTF-8 at the end")
        << QByteArray("a\nb\xc3") << "," << true << "error: Line 2 of the text is not valid UTF-8";
    QTest::newRow("empty delimiter") << QByteArray("a\n") << "" << true << "error: cannot separate the fields";
    // The quote already encloses fields, so it cannot separate them as well.
    QTest::newRow("quote as delimiter") << QByteArray("a\n") << "\"" << true << "error: cannot separate the fields";
    QTest::newRow("empty file") << QByteArray() << "," << true << " / ";
}

void TestDbLayer::delimitedText()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, delimiter);
    QFETCH(bool, header);
    QFETCH(QString, expected);
    // Every row writes the same file name, so each text replaces the one before it.
    const QString path = writeFile(m_folder, QStringLiteral("text.csv"), text);
    QString actual;
    // Rendering belongs inside failureOf with the reading, because a streamed set goes back to the
    // file when it is walked.
    const QString failure = failureOf([&] { actual = render(*db::readDelimitedText(path, delimiter, header)); });
    // The prefix "error: " is seven characters long, so mid(7) leaves the part of the message to
    // look for.
    if (expected.startsWith(QLatin1String("error: ")))
        QVERIFY2(failure.contains(expected.mid(7)), qPrintable(failure));
    else
        QCOMPARE(failure.isEmpty() ? actual : failure, expected);
}

// The record set holds no rows: each walk reads the file again, a sort reads it in once, and a
// file changed since it was counted stops the walk rather than giving other rows.
void TestDbLayer::delimitedTextReadAgainFromTheFile()
{
    const QString path = writeFile(m_folder, QStringLiteral("again.csv"), "k,n\nb,1\na,2\n\"a\",007\n");
    const db::RecordSetPtr records = db::readDelimitedText(path, QStringLiteral(","), true);
    QVERIFY(records->isStreamed());
    QCOMPARE(records->recordCount(), qsizetype(3));
    const QString expected = QStringLiteral("k|n / 202,3 / b|1 / a|2 / a|007");
    QCOMPARE(render(*records), expected);
    QCOMPARE(render(*records), expected);

    const db::RecordSetPtr sorted = db::readDelimitedText(path, QStringLiteral(","), true);
    // Leaves the first row before sorting. The sorted set still has three rows, so sort() reads in
    // the whole file and not just what lies from the cursor on.
    sorted->moveNext();
    sorted->sort({QStringLiteral("k"), QStringLiteral("n")});
    QVERIFY(!sorted->isStreamed());
    // Numbers order by what they say, whatever their text: 2 before 007.
    QCOMPARE(render(*sorted), QStringLiteral("k|n / 202,3 / a|2 / a|007 / b|1"));

    // Changes the file under both sets: records has counted three rows and now meets one, while
    // sorted no longer depends on the file.
    writeFile(m_folder, QStringLiteral("again.csv"), "k,n\nb,1\n");
    QVERIFY(failureOf([&] { records->moveFirst(); }).contains(QLatin1String("changed after it was read")));
    // A sorted set holds its rows and no longer reads the file.
    QCOMPARE(render(*sorted), QStringLiteral("k|n / 202,3 / a|2 / a|007 / b|1"));
}

void TestDbLayer::delimitedTextStreamsAcrossChunks()
{
    // Records whose quoted fields and two-byte characters straddle the reader's chunks.
    QByteArray text("n,t\n");
    // The value is 14000 bytes of two-byte letters, 5 bytes of doubled quote, comma, LF and CR,
    // and 3001 of x: 17006 in all. With its number, comma, quotes and line end a record takes
    // 17011 bytes, or 17012 from record 10 on, so the records do not keep falling at the same
    // place in a chunk.
    const QByteArray value = QString(7000, QChar(0xE9)).toUtf8() + "\"\",\n\r" + QByteArray(3001, 'x');
    for (int i = 0; i < 100; ++i)
        text += QByteArray::number(i) + ",\"" + value + "\"\n";
    QBuffer buffer(&text);
    buffer.open(QIODevice::ReadOnly);
    db::DelimitedTextReader reader(buffer, QLatin1Char(','));
    std::vector<QVariant> fields;
    // The reader itself knows nothing of headers and hands out "n,t" as an ordinary record, which
    // is taken off here so that the loop counts data alone.
    QVERIFY(reader.readRecord(fields));
    const QString expected = QString(7000, QChar(0xE9)) + QStringLiteral("\",\n\r") + QString(3001, u'x');
    int records = 0;
    while (reader.readRecord(fields)) {
        QCOMPARE(fields.size(), size_t(2));
        QCOMPARE(fields[0].toString(), QString::number(records));
        QCOMPARE(fields[1].toString(), expected);
        ++records;
    }
    QCOMPARE(records, 100);
    QCOMPARE(reader.recordLine(), qsizetype(2 + 99 * 3));
}

void TestDbLayer::workbook_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("expected");

    // The fourth column has no heading and is named by its position. Mixed holds 1, two and 3 and
    // so becomes text, as a mixed column does in delimited text.
    QTest::newRow("whole sheet") << "Sheet1"
                                 << ""
                                 << ""
                                 << "Name|Amount|Day|F4|Mixed / 202,5,7,202,202 / Ann|12.5|2024-03-01|x|1 / "
                                    "Bob|3|2024-03-02|~|two / Cid|-1|2024-03-03|z|3";
    // The first row of the range gives the names: B1 and C1 are headings, and rows 2 and 3 are the
    // data.
    QTest::newRow("range") << "Sheet1"
                           << "B1"
                           << "C3"
                           << "Amount|Day / 5,7 / 12.5|2024-03-01 / 3|2024-03-02";
    QTest::newRow("one cell given reads all") << "Sheet1"
                                              << "B1"
                                              << ""
                                              << "Name|Amount|Day|F4|Mixed / 202,5,7,202,202 / "
                                                 "Ann|12.5|2024-03-01|x|1 / Bob|3|2024-03-02|~|two / "
                                                 "Cid|-1|2024-03-03|z|3";
    // The one row is used up as the heading, so the set has a field and no rows.
    QTest::newRow("one-cell range") << "Sheet1"
                                    << "A1"
                                    << "A1"
                                    << "Name / 202";
    // A range reaches no further than the sheet's cells, however far it is given.
    QTest::newRow("range beyond the data") << "Sheet1"
                                           << "D3"
                                           << "F5"
                                           << "F1|two / 202,5 / z|3";
    // IV65536 is the last cell an .xls sheet can have, and the second address lies past the limits
    // of the format. Both are cut back to the cells in use and give the whole sheet.
    for (const char *last : {"IV65536", "ZZZ9999999"})
        QTest::newRow(last) << "Sheet1"
                            << "A1" << last
                            << "Name|Amount|Day|F4|Mixed / 202,5,7,202,202 / Ann|12.5|2024-03-01|x|1 / "
                               "Bob|3|2024-03-02|~|two / Cid|-1|2024-03-03|z|3";
    // A range that meets no cells is not an error: it gives a set without fields or rows.
    QTest::newRow("range below the data") << "Sheet1"
                                          << "A9"
                                          << "B12"
                                          << " / ";
    QTest::newRow("sheet with a blank") << "My Data"
                                        << ""
                                        << ""
                                        << "Code|When / 5,135 / 1|2024-01-02T10:30:00 / 2|2024-01-03T08:00:00";
    // Dollar signs and small letters are accepted in an address: $A$1 to a2 is read as A1 to A2.
    QTest::newRow("quote and semicolon in the name") << "Q'1; x"
                                                     << "$A$1"
                                                     << "a2"
                                                     << "Only / 202 / row";
}

void TestDbLayer::workbook()
{
    QFETCH(QString, sheet);
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(QString, expected);
    const db::ConnectionPtr connection = db::Connection::openWorkbook(workbooks + QStringLiteral("workbook.xls"));
    QCOMPARE(connection->userTables(), QStringList({"Sheet1", "My Data", "Q'1; x"}));
    QCOMPARE(render(*connection->workbook().readSheet(sheet, first, last)), expected);
}

void TestDbLayer::workbookRefusals_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("expected");
    QTest::newRow("truncated") << "truncated.xls"
                               << "Sheet1"
                               << ""
                               << "is not an Excel 97-2003 workbook";
    QTest::newRow("text file") << "text.xls"
                               << "Sheet1"
                               << ""
                               << "is not an Excel 97-2003 workbook";
    // freexl breaks on this file (a crash or a double free): only the reader's process ends.
    QTest::newRow("damaged") << "damaged.xls"
                             << "Sheet1"
                             << ""
                             << "The workbook '" LEXARA_TEST_DATA "/db/damaged.xls' is damaged";
    QTest::newRow("missing file") << "none.xls"
                                  << "Sheet1"
                                  << ""
                                  << "does not exist";
    // Sheet names are taken as they stand, so Sheet1$ is not another way to write Sheet1.
    QTest::newRow("unknown sheet") << "workbook.xls"
                                   << "Sheet1$"
                                   << ""
                                   << "has no worksheet named 'Sheet1$'";
    // Rows count from 1, so A0 names no cell. The test passes B2 as the other end in each case,
    // which leaves A0 as the one bad address.
    QTest::newRow("bad cell") << "workbook.xls"
                              << "Sheet1"
                              << "A0"
                              << "is not a range of cells";
}

void TestDbLayer::workbookRefusals()
{
    QFETCH(QString, file);
    QFETCH(QString, sheet);
    QFETCH(QString, first);
    QFETCH(QString, expected);
    // The workbook is both made and read inside the body, so it does not matter whether the
    // constructor or readSheet refuses the file.
    const QString failure =
        failureOf([&] { db::Workbook(workbooks + file).readSheet(sheet, first, QStringLiteral("B2")); });
    QVERIFY2(failure.contains(expected), qPrintable(failure));
}

void TestDbLayer::identifiersAreQuoted_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("name");
    // Each name can be an identifier once it is quoted, but would break or change a statement if
    // pasted in bare: order is a keyword, x:y looks like a placeholder to Qt, and the DROP TABLE
    // names aim at the table keep. "keep" in its own quotes must not be taken for a name that is
    // quoted already.
    const QStringList names{QStringLiteral("order"),        QStringLiteral("a-b"),
                            QStringLiteral("x:y"),          QStringLiteral("with space"),
                            QStringLiteral("Sales \"Q1\""), QStringLiteral("a]b[c"),
                            QStringLiteral("dot.ted"),      QStringLiteral("semi;colon"),
                            QStringLiteral("it's"),         QStringLiteral("x\"; DROP TABLE keep; --"),
                            QStringLiteral("\"keep\""),     QStringLiteral("\"a\"); DROP TABLE keep; --\"")};
    // Twelve names on two engines give 24 rows, with the engine in the row's name so that a
    // failure tells where it happened.
    for (const QString &engine : {QStringLiteral("sqlite"), QStringLiteral("postgres")}) {
        for (const QString &name : names)
            QTest::newRow(qPrintable(engine + u' ' + name)) << engine << name;
    }
}

void TestDbLayer::identifiersAreQuoted()
{
    QFETCH(QString, engine);
    QFETCH(QString, name);
    // The QCOMPAREs in checkQuoting return from that method alone and QtTest records their
    // failures. What failureOf adds is the text of a database error raised on the way.
    const QString failure = failureOf([&] { checkQuoting(engine, name); });
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

// Takes one name through the life of a table: create, find, write, read back, drop. The name
// serves as table name, column name and value at once, so each statement the layer builds has to
// quote it correctly.
void TestDbLayer::checkQuoting(const QString &engine, const QString &name)
{
    const db::ConnectionPtr connection = open(engine);
    // Made by the first row for an engine and then left in place, so the later rows check the same
    // table against their own names.
    if (db::findTable(connection, QStringLiteral("keep")).isEmpty()) {
        db::createTextTable(connection, QStringLiteral("keep"), {QStringLiteral("v")}, QString());
        db::TableWriter keep(connection, QStringLiteral("keep"));
        keep.addNew();
        keep.setValue(QStringLiteral("v"), QStringLiteral("still here"));
        keep.flush();
    }
    // Clears what an earlier row left behind if it stopped halfway. The table is dropped by the
    // name the database reports.
    if (!db::findTable(connection, name).isEmpty())
        db::dropTable(connection, db::findTable(connection, name));
    // The last argument names the key column, which comes before the others, so the columns are
    // ID, the name and v.
    db::createTextTable(connection, name, {name, QStringLiteral("v")}, QStringLiteral("ID"));
    QCOMPARE(db::findTable(connection, name), name);
    db::TableWriter writer(connection, name);
    QCOMPARE(writer.columns(), QStringList({"ID", name, "v"}));
    writer.addNew();
    writer.setValue(QStringLiteral("ID"), 1);
    writer.setValue(name, name);
    writer.setValue(QStringLiteral("v"), QStringLiteral("'); DELETE FROM keep; --"));
    writer.flush();
    // Both places marked %1 take the name: once as the column's heading and once as the value
    // stored in it.
    QCOMPARE(render(*db::readTable(connection, name, 0)),
             QStringLiteral("ID|%1|v / 3,202,202 / 1|%1|'); DELETE FROM keep; --").arg(name));
    // If the name or the value had run as SQL instead of being quoted or bound, keep would be gone
    // or empty here.
    QCOMPARE(render(*db::readTable(connection, QStringLiteral("keep"), 0)), QStringLiteral("v / 202 / still here"));
    db::dropTable(connection, name);
    QVERIFY(db::findTable(connection, name).isEmpty());
}

void TestDbLayer::sqliteFiles()
{
    QTemporaryDir folder;
    // None of the folders on this path exist yet, so opening has to make them. The semicolons and
    // equals signs would split the path if it went unquoted through a connection string.
    const QString nested = folder.filePath(QStringLiteral("a;b=c/d/new;x=y.db"));
    QVERIFY(
        !failureOf([&] { db::Connection::openSqlite(folder.filePath(QStringLiteral("none.db")), false); }).isEmpty());
    const db::ConnectionPtr created = db::Connection::openSqlite(nested, true);
    QVERIFY(QFile::exists(nested));
    QCOMPARE(created->catalogName(), nested);
    QCOMPARE(created->provider(), db::jetProvider);
    QVERIFY(created->userTables().isEmpty());
    QVERIFY(db::isSystemTable(created, QStringLiteral("sqlite_master")));
    // createSqlite insists on a new file, while openSqlite with true takes an existing one or
    // makes it.
    QVERIFY(failureOf([&] { db::Connection::createSqlite(nested); }).contains(QLatin1String("already exists")));
    // A file that is no database must be refused without being touched, even where creating is
    // allowed. The size check below shows that it was not replaced by a new database.
    const QString text = writeFile(folder, QStringLiteral("text.db"), QByteArray(4096, 'x'));
    QVERIFY(failureOf([&] { db::Connection::openSqlite(text, true); }).contains(QLatin1String("Cannot read")));
    QCOMPARE(QFileInfo(text).size(), qint64(4096));
    QVERIFY(failureOf([&] {
                db::readQuery(created, QStringLiteral("CREATE TABLE t (a)"), 0);
            }).contains(QLatin1String("returned no records")));
    QVERIFY(!failureOf([&] { db::readTable(created, QStringLiteral("missing"), 0); }).isEmpty());

    // Root is not held back by permission bits. QSKIP leaves the slot at this point, so checks
    // that root can run belong above it.
    if (::getuid() == 0)
        QSKIP("root writes every file; the read-only case needs an ordinary user");
    const QString readOnly = folder.filePath(QStringLiteral("ro.db"));
    {
        // The block lets go of the writable connection before the file loses its write permission,
        // so the next open starts from the file as it then is.
        const db::ConnectionPtr writable = db::Connection::openSqlite(readOnly, true);
        db::createTextTable(writable, QStringLiteral("t"), {QStringLiteral("a")}, QString());
    }
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner);
    // Asking for a writable connection does not fail on such a file: it opens read-only, and
    // writers learn of it from supportsAddNew() or from the error that addNew() raises.
    const db::ConnectionPtr connection = db::Connection::openSqlite(readOnly, true);
    QVERIFY(connection->isReadOnly());
    db::TableWriter writer(connection, QStringLiteral("t"));
    QVERIFY(!writer.supportsAddNew());
    QVERIFY(failureOf([&] { writer.addNew(); }).contains(QLatin1String("read-only")));
}

void TestDbLayer::sqliteLockedFile()
{
    const QString path = m_folder.filePath(QStringLiteral("locked.db"));
    const db::ConnectionPtr holder = db::Connection::openSqlite(path, true);
    db::createTextTable(holder, QStringLiteral("t"), {QStringLiteral("a")}, QString());
    const db::ConnectionPtr other = db::Connection::openSqlite(path, true);
    // BEGIN IMMEDIATE takes SQLite's write lock at once, where a plain BEGIN would wait for the
    // first write. Other connections can still read, so the writer below can be set up and the
    // refusal comes with its flush.
    db::execute(holder, QStringLiteral("BEGIN IMMEDIATE"), QStringLiteral("lock"));
    db::TableWriter writer(other, QStringLiteral("t"));
    writer.addNew();
    writer.setValue(QStringLiteral("a"), QStringLiteral("x"));
    const QString failure = failureOf([&] { writer.flush(); });
    QVERIFY2(failure.contains(QLatin1String("locked")), qPrintable(failure));
    db::execute(holder, QStringLiteral("ROLLBACK"), QStringLiteral("unlock"));
}

void TestDbLayer::transactionRollsBack()
{
    for (const QString &engine : {QStringLiteral("sqlite"), QStringLiteral("postgres")}) {
        const db::ConnectionPtr connection = open(engine);
        if (!db::findTable(connection, QStringLiteral("tx")).isEmpty())
            db::dropTable(connection, QStringLiteral("tx"));
        db::createTextTable(connection, QStringLiteral("tx"), {QStringLiteral("a")}, QStringLiteral("ID"));
        const QString failure = failureOf([&] {
            // Declared inside the body and before the writer, so when the error unwinds, the
            // writer goes first and then the transaction, which rolls back because commit() was
            // not reached.
            db::Transaction transaction(connection);
            db::TableWriter writer(connection, QStringLiteral("tx"));
            writer.addNew();
            writer.setValue(QStringLiteral("ID"), 1);
            // Finishes the first row so that a second can be added. Whether a row is sent here or
            // with the flush does not matter to the test, as both calls lie inside the
            // transaction.
            writer.update();
            writer.addNew();
            writer.setValue(QStringLiteral("ID"), 1); // the same key again
            writer.flush();
            transaction.commit();
        });
        QVERIFY2(!failure.isEmpty(), qPrintable(engine));
        // The first row was valid by itself, so a count of zero shows that it was taken back along
        // with the duplicate.
        QCOMPARE(db::readTable(connection, QStringLiteral("tx"), 0)->recordCount(), qsizetype(0));
    }
}

void TestDbLayer::odbcDataSources()
{
    if (OdbcSources::driverPath().isEmpty())
        QSKIP("the SQLite ODBC driver (libsqliteodbc) is not installed");
    const QString plainName = QStringLiteral("Lexara Plain");
    const QString oddName = QStringLiteral("Lexara x;y}z=w");
    OdbcSources sources({{plainName, m_folder.filePath(QStringLiteral("plain.db"))},
                         {oddName, m_folder.filePath(QStringLiteral("odd.db"))}});

    // The function adds to what the list holds, so the two names already there have to stay in
    // front.
    QStringList names{QStringLiteral("first"), QStringLiteral("second")};
    QVERIFY(db::appendOdbcDataSources(names));
    QCOMPARE(names, QStringList({"first", "second", plainName, oddName}));

    // The SQLite driver reads the connection string again and knows no braces, so only a plain
    // name reaches it; the odd credentials are quoted and must not disturb the connection.
    for (const QString &name : {plainName}) {
        // Without quoting, the user name would add a PWD entry of its own to the connection
        // string.
        const db::ConnectionPtr connection =
            db::Connection::openOdbc(name, QStringLiteral("u;PWD=x"), QStringLiteral("p}w;d'"));
        QCOMPARE(connection->provider(), db::odbcProvider);
        QCOMPARE(connection->catalogName(), name);
        QCOMPARE(connection->database().databaseName(), name); // nothing of the login is kept
        db::createTextTable(connection, QStringLiteral("it's \"odd\""), {QStringLiteral("a;b")}, QStringLiteral("ID"));
        db::TableWriter writer(connection, QStringLiteral("it's \"odd\""));
        writer.addNew();
        writer.setValue(QStringLiteral("ID"), 7);
        writer.setValue(QStringLiteral("a;b"), name);
        writer.flush();
        // section() drops the parts with names and types and keeps what follows the second slash,
        // the row "7|Lexara Plain". The column types the driver reports therefore play no part.
        QCOMPARE(render(*db::readTable(connection, QStringLiteral("it's \"odd\""), 0)).section(u'/', 2).trimmed(),
                 QStringLiteral("7|%1").arg(name));
    }
    QVERIFY(QFileInfo(m_folder.filePath(QStringLiteral("plain.db"))).size() > 0);
    QVERIFY(!failureOf([] { db::Connection::openOdbc(QStringLiteral("No Such Source"), {}, {}); }).isEmpty());
    // A value with special characters is put in braces and a closing brace inside it is doubled:
    // a}b becomes {a}}b}, and p;} becomes {p;}}}. The plain user name u is written as it is.
    QCOMPARE(db::odbcDataSourceText(QStringLiteral("a}b"), QStringLiteral("u"), QStringLiteral("p;}")),
             QStringLiteral("{a}}b};UID=u;PWD={p;}}}"));
    // With a null password the PWD entry is left out altogether.
    QCOMPARE(db::odbcDataSourceText(oddName, QStringLiteral("u;PWD=x"), QString()),
             QStringLiteral("{Lexara x;y}}z=w};UID={u;PWD=x}"));
}

void TestDbLayer::postgresLogins()
{
    const QString password = QStringLiteral("p;w}d'x=");
    const QString wrong = failureOf([&] {
        db::Connection::openServer(
            m_postgres->login(QStringLiteral("lexara"), QStringLiteral("secret-wrong"), QStringLiteral("lexara")));
    });
    QVERIFY2(wrong.contains(QLatin1String("password authentication failed")), qPrintable(wrong));
    // The message is meant for the user and may end up in logs, so it must not repeat the password
    // that was tried.
    QVERIFY(!wrong.contains(QLatin1String("secret-wrong")));
    QTemporaryDir nobody;
    db::ServerLogin down = m_postgres->login(QStringLiteral("lexara"), password, QStringLiteral("lexara"));
    // The PostgreSQL client takes a host that begins with a slash as the folder of the server's
    // socket. This folder is empty, so nothing answers there.
    down.host = nobody.path();
    QVERIFY(failureOf([&] { db::Connection::openServer(down); }).contains(QLatin1String("Cannot open the database")));
    // Keeps the dead host as well, so the message about the driver shows that the driver is
    // checked before a connection is tried.
    db::ServerLogin noDriver = down;
    noDriver.driver = QStringLiteral("QNONE");
    QVERIFY(failureOf([&] { db::Connection::openServer(noDriver); }).contains(QLatin1String("is not installed")));

    const db::ConnectionPtr connection = open(QStringLiteral("postgres"));
    QCOMPARE(connection->catalogName(), QStringLiteral("lexara"));
    QVERIFY(connection->database().password().isEmpty());
    // Key constraints are named per table, so two tables may share a key column name.
    for (const QString &table : {QStringLiteral("Orders"), QStringLiteral("orders")}) {
        if (!db::findTable(connection, table).isEmpty())
            db::dropTable(connection, table);
        db::createTextTable(connection, table, {QStringLiteral("a")}, QStringLiteral("rowId"));
    }
    // With both tables there, an exact spelling finds its own table, and ORDERS, which matches
    // neither exactly, finds none.
    QCOMPARE(db::findTable(connection, QStringLiteral("Orders")), QStringLiteral("Orders"));
    QCOMPARE(db::findTable(connection, QStringLiteral("ORDERS")), QString());
}

// PostgreSQL cuts longer names to 63 bytes without a word and cannot store NUL in text: both
// are refused with their reason, a name before anything is made.
void TestDbLayer::postgresRefusesWhatItCannotHold()
{
    const db::ConnectionPtr connection = open(QStringLiteral("postgres"));
    const QString fits = QString(63, u'n');
    const QString tooLong = QString(32, QChar(0xE9)); // 32 letters, 64 bytes
    QVERIFY(failureOf([&] { db::createTextTable(connection, tooLong, {QStringLiteral("v")}, QString()); })
                .contains(QStringLiteral("The name '%1' is 64 bytes long; the database keeps table and column names "
                                         "of at most 63 bytes")
                              .arg(tooLong)));
    QVERIFY(failureOf([&] {
                db::createTextTable(connection, QStringLiteral("t"), {fits + u'x'}, QString());
            }).contains(QLatin1String("is 64 bytes long")));
    // Cut at 63 bytes, the name would lose its half letter too and end as 31 letters of 62 bytes.
    // No table of that name may have been made.
    QVERIFY(db::findTable(connection, tooLong.left(31)).isEmpty());
    // The column name was the one too long here, so its check has to come before the table is
    // created.
    QVERIFY(db::findTable(connection, QStringLiteral("t")).isEmpty());
    // The longest name is taken whole, its key constraint named by the database.
    db::createTextTable(connection, fits, {fits}, QStringLiteral("rowId"));
    QCOMPARE(db::findTable(connection, fits), fits);

    db::TableWriter writer(connection, fits);
    writer.addNew();
    // A QString can hold NUL in its middle, so the value reaches flush() whole and is refused
    // there, with column and table named.
    writer.setValue(fits, QStringLiteral("a") + QChar(0) + QStringLiteral("b"));
    const QString nul = failureOf([&] { writer.flush(); });
    QVERIFY2(nul.contains(QStringLiteral("A value for the column '%1' of the table '%1' holds the character NUL "
                                         "(U+0000), which PostgreSQL cannot store in text")
                              .arg(fits)),
             qPrintable(nul));
}

void TestDbLayer::recordSetSort()
{
    db::RecordSet records({{QStringLiteral("k"), db::adVarWChar}, {QStringLiteral("n"), db::adInteger}});
    records.appendRow({QStringLiteral("b"), 1});
    records.appendRow({QStringLiteral("a"), 2});
    records.appendRow({QVariant(), 3});
    records.appendRow({QStringLiteral("a"), 1});
    // Moves off the first row so that position() below shows sort() putting the cursor back to the
    // start.
    records.moveNext();
    records.sort({QStringLiteral("k"), QStringLiteral("n")});
    QCOMPARE(records.position(), qsizetype(0));
    // Null comes before text, and equal keys are ordered by the second field: a|1 before a|2,
    // although they were added the other way round.
    QCOMPARE(render(records), QStringLiteral("k|n / 202,3 / ~|3 / a|1 / a|2 / b|1"));
    QVERIFY(failureOf([&] { records.sort({QStringLiteral("x")}); }).contains(QLatin1String("no field named 'x'")));
}

LEXARA_TEST(TestDbLayer);
#include "tst_dblayer.moc"
