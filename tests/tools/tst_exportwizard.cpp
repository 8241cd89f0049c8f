// The database export wizard: options and table pages on SQLite and PostgreSQL, its
// transaction, and the documents it cannot export.
#include "tests/db/DbFixtures.h"
#include "tests/support/TestMain.h"
#include "tests/tools/WizardFixtures.h"

#include "platform/db/Query.h"
#include "platform/db/Tables.h"
#include "platform/framework/PromptScript.h"
#include "tools/database/DatabaseConnectPage.h"
#include "tools/database/DatabaseExportWizard.h"
#include "xmlutil/data/DBUtil.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTest>
#include <functional>

namespace {

// Describes the structure of the customer document: Customers holds Customer, which holds Name,
// City and Order, and Order holds Total and Qty; Customer and Order have an attribute each. The
// order of the Element entries is also the order in which the options page lists the start
// elements.
const char *Description = R"DTD(<DTDDOM>
  <Element name="Customers"><StartGroup name="("/><Content name="Customer"/><EndGroup name=")"/></Element>
  <Element name="Customer"><StartGroup name="("/><Content name="Name"/><Condition name=","/><Content name="City"/><Condition name=","/><Content name="Order"/><EndGroup name=")"/><ContentAttribute name="id"/></Element>
  <Element name="Name"><Content name="(#PCDATA)"/></Element>
  <Element name="City"><Content name="(#PCDATA)"/></Element>
  <Element name="Order"><StartGroup name="("/><Content name="Total"/><Condition name=","/><Content name="Qty"/><EndGroup name=")"/><ContentAttribute name="no"/></Element>
  <Element name="Total"><Content name="(#PCDATA)"/></Element>
  <Element name="Qty"><Content name="(#PCDATA)"/></Element>
</DTDDOM>)DTD";

// Two customers, with both orders under the first and none under the second. At two levels this
// gives 2 rows for Customer and 2 for Order, the four steps the progress reports count.
const char *Customers = "<Customers><Customer id=\"c1\"><Name>Ann</Name><City>Oslo</City>"
                        "<Order no=\"1\"><Total>5</Total><Qty>1</Qty></Order>"
                        "<Order no=\"2\"><Total>7</Total><Qty>2</Qty></Order></Customer>"
                        "<Customer id=\"c2\"><Name>Bob</Name><City>Rome</City></Customer></Customers>";

// An import's result: records of fields, one of them in a CDATA section.
const char *ImportResult = "<RecordSet><Record><Name><![CDATA[Ann & Co]]></Name><City>Oslo</City></Record>"
                           "<Record><Name>Bob</Name><City>Rome</City></Record>"
                           "<Record><Name>Cid</Name><City/></Record></RecordSet>";
// Elements that repeat inside their parent and hold text and attributes of their own.
const char *Orders = "<Orders><Order><Item sku=\"a\">one</Item><Item sku=\"z\">two</Item></Order>"
                     "<Order><Item sku=\"b\">three</Item></Order></Orders>";

// Ends the whole program when a fixture is not well-formed, since no check after it would mean
// anything.
dom::DocumentPtr loaded(const QString &xml)
{
    dom::DocumentPtr document = dom::Document::create();
    if (!document->loadXML(xml))
        qFatal("fixture does not load");
    return document;
}

// No test creates a file at this schema path; it serves as the text the options page has to show.
ExportDocument customers(const QString &xml = QString::fromLatin1(Customers))
{
    return {loaded(xml), loaded(QString::fromLatin1(Description)), QStringLiteral("/docs/customers.xsd"), QString()};
}

// One column of a table, in key order when the table has the key column.
QStringList columnOf(const db::ConnectionPtr &connection, const QString &table, const QString &column)
{
    const db::RecordSetPtr records = db::readTable(connection, table, 0);
    // A database promises no order of rows. The key numbers them in document order; a table
    // without it is read as the database returns it.
    if (records->fieldIndex(QStringLiteral("rowId")) >= 0)
        records->sort({QStringLiteral("rowId")});
    QStringList values;
    const int field = records->fieldIndex(column);
    for (records->moveFirst(); !records->isEOF(); records->moveNext())
        values.append(records->value(field).toString());
    return values;
}

// The text an element holds itself: its text and CDATA children.
QString textOf(const dom::NodePtr &element)
{
    QString text;
    for (dom::NodePtr child = element->firstChild(); child; child = child->nextSibling()) {
        // Child elements are left out, so a Customer, which holds nothing but elements, has no
        // text of its own.
        if (child->nodeType() == dom::NODE_TEXT || child->nodeType() == dom::NODE_CDATA_SECTION)
            text += child->text();
    }
    // Text of nothing but white space gives a null string, which expectedValues takes as no text.
    // Other text comes back untrimmed, so its spaces are compared too.
    return text.trimmed().isEmpty() ? QString() : text;
}

// The values a row of the element should hold, column by column: its attributes, its own text
// under its name, and below it (down to the next row's element) each element's text under that
// element's name and each attribute under its name.
void expectedValues(const dom::NodePtr &element, const QStringList &tables, QList<QPair<QString, QString>> &values)
{
    const dom::NamedNodeMapPtr attributes = element->attributes();
    for (long i = 0; i < attributes->length(); ++i) {
        const dom::AttributePtr attribute(attributes->item(i));
        values.append({attribute->name(), attribute->value()});
    }
    // An element without text adds nothing, so an empty City is not compared with its column.
    if (!textOf(element).isNull())
        values.append({element->nodeName(), textOf(element)});
    for (dom::NodePtr child = element->firstChild(); child; child = child->nextSibling()) {
        // Stops at elements that have a table of their own. With the tables Customer and Order,
        // the first Customer gives id=c1, Name=Ann and City=Oslo, while Total and Qty are expected
        // in the rows of Order.
        if (child->nodeType() == dom::NODE_ELEMENT && !tables.contains(child->nodeName()))
            expectedValues(child, tables, values);
    }
}

// Compares a document with the tables an export made of it: one row per element of a table's
// name, in document order (the key column numbers them), holding every value of the element.
// The first difference, or empty.
QString differences(const db::ConnectionPtr &connection, const dom::DocumentPtr &document, const QStringList &tables)
{
    for (const QString &table : tables) {
        const db::RecordSetPtr rows = db::readTable(connection, table, 0);
        rows->sort({QStringLiteral("rowId")});
        const dom::NodeListPtr elements = document->getElementsByTagName(table);
        // The counts come first, because the loop below moves through rows and elements together
        // and would run past the last row if there were fewer of them.
        if (rows->recordCount() != elements->length())
            return QStringLiteral("%1: %2 rows for %3 elements")
                .arg(table)
                .arg(rows->recordCount())
                .arg(elements->length());
        // Compares element i with row i, so it relies on the sorted set standing on its first row
        // when the loop starts.
        for (long i = 0; i < elements->length(); ++i, rows->moveNext()) {
            QList<QPair<QString, QString>> values;
            expectedValues(elements->item(i), tables, values);
            for (const auto &[column, value] : values) {
                const int field = rows->fieldIndex(column);
                // A missing column gets a marker text, so it is reported as a difference and no
                // value is read at field -1.
                const QString actual = field < 0 ? QStringLiteral("(no column)") : rows->value(field).toString();
                // Column, actual and expected text go in with one arg call, so a percent sign and
                // digit inside a value are not taken for a placeholder.
                if (actual != value)
                    return QStringLiteral("%1 row %2, %3: '%4' for '%5'")
                        .arg(table)
                        .arg(i + 1)
                        .arg(column, actual, value);
            }
        }
    }
    return {};
}

// A column's type as the database names it.
QString columnType(const db::ConnectionPtr &connection, const QString &table, const QString &column)
{
    QSqlQuery query(connection->database());
    if (connection->driverName() == QLatin1String("QSQLITE")) {
        query.exec(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table));
        while (query.next()) {
            if (query.value(1).toString() == column)
                return query.value(2).toString();
        }
        return {};
    }
    // Table and column names are compared as plain values here, so they must have exactly the case
    // the export gave them.
    query.prepare(QStringLiteral("SELECT data_type FROM information_schema.columns WHERE table_name = ? AND "
                                 "column_name = ?"));
    query.addBindValue(table);
    query.addBindValue(column);
    return query.exec() && query.next() ? query.value(0).toString() : QString();
}

QStringList comboItems(const QComboBox &combo)
{
    QStringList texts;
    for (int i = 0; i < combo.count(); ++i)
        texts.append(combo.itemText(i));
    return texts;
}

} // namespace

// Each test writes to a database of its own, a separately named SQLite file or a numbered one from
// exportOn, so tables left by one test never meet another's export. Most tests run the wizard in
// an inner block and then read the result through a new connection, which sees only what was
// committed.
class TestExportWizard : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_folder;
    QString path(const QString &name) const { return m_folder.filePath(name); }

    // A wizard on the options page over a new SQLite file.
    std::unique_ptr<CDatabaseExportWizard> onOptionsPage(const QString &file, ExportDocument document = customers())
    {
        auto wizard = std::make_unique<CDatabaseExportWizard>(QStringLiteral("Export to Database table"),
                                                              std::move(document), nullptr, 0, nullptr);
        wizard->start();
        // The connect page opens on the kind that takes a file path, so setting the path is enough
        // to go on.
        wizard->connectPage()->path()->setText(path(file));
        // QVERIFY returns without a value and so cannot be used in a function that answers a
        // wizard; qFatal ends the run instead.
        if (!wizard->next())
            qFatal("no connection");
        return wizard;
    }

    // Started by the first PostgreSQL data row and kept for the rest, so that a server is not
    // started anew for each of them.
    std::unique_ptr<PostgresCluster> m_postgres;
    int m_databases = 0;

    // Runs an export wizard over the document on a new database of the engine, hands it on the
    // options page to the body, and answers a connection to that database for reading back
    // (none when the body failed or PostgreSQL is missing).
    db::ConnectionPtr exportOn(const QString &engine, const ExportDocument &document,
                               const std::function<void(CDatabaseExportWizard &)> &body)
    {
        // The counter goes up with every call, whatever the engine: db1, db2 and so on.
        const QString name = QStringLiteral("db%1").arg(++m_databases);
        if (engine == QLatin1String("sqlite")) {
            {
                // The inner block ends the wizard before the file is opened again for reading.
                auto wizard = onOptionsPage(name + QStringLiteral(".db"), document);
                body(*wizard);
            }
            // A QVERIFY that fails inside the body returns from the body alone, so the failure has
            // to be asked for here; the null result then tells the caller to stop.
            return QTest::currentTestFailed() ? nullptr : db::Connection::openSqlite(path(name + ".db"), false);
        }
        if (!m_postgres)
            m_postgres = std::make_unique<PostgresCluster>();
        if (!m_postgres->isRunning()) {
            // QSKIP would return without a value, which does not compile in a function that
            // answers a connection. qSkip is called directly, and the null result ends the test in
            // the caller.
            QTest::qSkip(qPrintable(m_postgres->error()), __FILE__, __LINE__);
            return nullptr;
        }
        // One name serves as both login and database, as the calls to login below pass it twice.
        m_postgres->addLogin(name, QStringLiteral("pw"));
        // Answers the connection dialog without showing it. The function refers to locals of this
        // call, so it is taken out again before the call returns.
        DBUtil::SetDataLinkPrompt([&](DBUtil::EnumDBType, db::ServerLogin &login, bool) {
            login = m_postgres->login(name, QStringLiteral("pw"), name);
            return true;
        });
        {
            CDatabaseExportWizard wizard(QStringLiteral("Export"), document, nullptr, 0, nullptr);
            wizard.start();
            wizard.connectPage()->selectKind(CDatabaseConnectPage::OleDb);
            wizard.connectPage()->connectWithDialog(CDatabaseConnectPage::OleDb);
            if (wizard.next())
                body(wizard);
        }
        DBUtil::SetDataLinkPrompt({});
        return QTest::currentTestFailed()
                   ? nullptr
                   : db::Connection::openServer(m_postgres->login(name, QStringLiteral("pw"), name));
    }

private slots:
    // QtTest calls this after the last test. If no test needed PostgreSQL, there is no cluster and
    // nothing happens.
    void cleanupTestCase() { m_postgres.reset(); }

    void sqliteTablesFilledAndCommitted()
    {
        {
            auto wizard = onOptionsPage(QStringLiteral("finish.db"));
            CDatabaseExportPage2 &options = *wizard->page2();
            QVERIFY(wizard->isButtonEnabled(CNGWizard::NextButton));
            // The schema path is shown for information and cannot be edited here.
            QVERIFY(!options.schemaFile()->isEnabled());
            QCOMPARE(options.schemaFile()->text(), QStringLiteral("/docs/customers.xsd"));
            QCOMPARE(comboItems(*options.startElement()),
                     QStringList({"Customers", "Customer", "Name", "City", "Order", "Total", "Qty"}));
            // The number may be followed by a word: "2 levels" works like the plain "2" of the
            // other tests.
            options.levels()->setText(QStringLiteral("2 levels"));
            // Going on to the table page already runs the export, inside a transaction. Finish
            // then commits it and reports the rows, while Back undoes it.
            QVERIFY(wizard->next());
            // Customers holds nothing but rows of its own: no table of its own.
            QCOMPARE(comboItems(*wizard->page3()->tables()), QStringList({"Customer", "Order"}));
            QVERIFY(wizard->isButtonEnabled(CNGWizard::FinishButton));
            wizard->page3()->tables()->setCurrentText(QStringLiteral("Order"));
            QCOMPARE(wizard->page3()->rows()->rowCount(), 2);
            // A new walk after a change of fields numbers the rows from 1 again.
            wizard->page3()->fromAttributes()->setChecked(false);
            // Runs the export again with the changed fields. The report of 2 rows each and the
            // keys 1 and 2 read back below show that the rows of the first run were replaced and
            // not added to.
            wizard->page3()->fieldChoiceChanged();
            QVERIFY(wizard->isButtonEnabled(CNGWizard::FinishButton));
            // Made just before Finish, so the list holds nothing but the closing report.
            const fw::PromptScript prompts;
            QVERIFY(wizard->finish());
            QCOMPARE(prompts.texts(), QStringList{"Exported: 2 rows into 'Customer', 2 rows into 'Order'."});
        }
        const db::ConnectionPtr check = db::Connection::openSqlite(path(QStringLiteral("finish.db")), false);
        QCOMPARE(columnOf(check, QStringLiteral("Customer"), QStringLiteral("Name")), QStringList({"Ann", "Bob"}));
        QCOMPARE(columnOf(check, QStringLiteral("Customer"), QStringLiteral("rowId")), QStringList({"1", "2"}));
        QCOMPARE(columnOf(check, QStringLiteral("Order"), QStringLiteral("Total")), QStringList({"5", "7"}));
    }

    // A Finish that wrote no row says so instead of closing as if it had.
    void finishWithoutRowsSaysSo()
    {
        auto wizard = onOptionsPage(QStringLiteral("empty.db"));
        fw::PromptScript prompts;
        // Calls the table page's handler directly from the options page. That page was never
        // entered, so no rows were written; the handler still answers true and gives the message.
        QVERIFY(wizard->page3()->OnWizardFinish());
        QCOMPARE(prompts.texts(),
                 QStringList{"Nothing was exported: the document gave no rows for the chosen tables."});
        wizard->cancel();
    }

    // Goes on, back, and on again with another option, then cancels. Back has to undo the first
    // export so that the second can make its tables differently, and Cancel keeps what the second
    // one wrote.
    void backRollsBackAndCancelCommits()
    {
        {
            auto wizard = onOptionsPage(QStringLiteral("cancel.db"));
            wizard->page2()->levels()->setText(QStringLiteral("2"));
            QVERIFY(wizard->next());
            QVERIFY(wizard->isTransactionOpen());
            QVERIFY(wizard->back());
            // The tables this run made are made anew with the other columns.
            wizard->page2()->usePrimaryKey()->button(1)->setChecked(true);
            QVERIFY(wizard->next());
            QVERIFY(wizard->isButtonEnabled(CNGWizard::FinishButton));
            wizard->cancel();
        }
        const db::ConnectionPtr check = db::Connection::openSqlite(path(QStringLiteral("cancel.db")), false);
        QCOMPARE(columnOf(check, QStringLiteral("Customer"), QStringLiteral("Name")), QStringList({"Ann", "Bob"}));
        QCOMPARE(db::readTable(check, QStringLiteral("Customer"), 0)->fieldIndex(QStringLiteral("rowId")), -1);
    }

    // Stops the export halfway through the progress handler. The step forward still succeeds, but
    // the transaction is closed and Finish is disabled, so the wizard offers no way to keep half
    // of the rows.
    void cancelledExportRollsBack()
    {
        {
            auto wizard = onOptionsPage(QStringLiteral("stopped.db"));
            wizard->page2()->levels()->setText(QStringLiteral("2"));
            // The handler adds each report before it compares: after the first, 1 < 2 goes on;
            // after the second, 2 < 2 is false and cancels. The last report is therefore 2/4. The
            // script has to live until next() returns, as its destructor puts the previous handler
            // back.
            const ProgressScript cancelled(2);
            QVERIFY(wizard->next());
            // Two customers and two orders make four rows.
            QCOMPARE(cancelled.reports().last(), QStringLiteral("Exporting XML data in database tables... 2/4"));
            QVERIFY(!wizard->isButtonEnabled(CNGWizard::FinishButton));
            QVERIFY(!wizard->isTransactionOpen());
            wizard->cancel();
        }
        const db::ConnectionPtr check = db::Connection::openSqlite(path(QStringLiteral("stopped.db")), false);
        // The rows written before the stop went with the rollback, so both tables read as empty.
        for (const char *table : {"Customer", "Order"})
            QCOMPARE(db::readTable(check, table, 0)->recordCount(), 0);
    }

    // A table of an export's name with other columns holds data the export would lose.
    void existingTableWithOtherColumnsIsKept()
    {
        const QString file = path(QStringLiteral("kept.db"));
        {
            const db::ConnectionPtr setup = db::Connection::openSqlite(file, true);
            // Due is the table's only column, so the INSERT with one value fits. The customer
            // document has nothing of that name.
            db::createTextTable(setup, QStringLiteral("Order"), {QStringLiteral("Due")}, QString());
            db::execute(setup, QStringLiteral("INSERT INTO \"Order\" VALUES ('today')"), QStringLiteral("prepare"));
        }
        fw::PromptScript prompts;
        {
            auto wizard = onOptionsPage(QStringLiteral("kept.db"));
            wizard->page2()->levels()->setText(QStringLiteral("2"));
            // The step forward succeeds although the export is refused: the wizard enters the
            // table page, shows the message and keeps Finish disabled.
            QVERIFY(wizard->next());
            QCOMPARE(prompts.texts(),
                     QStringList({"The table 'Order' already exists with other columns (Due). Nothing was exported "
                                  "and the table was left as it is; remove or rename it, or choose other fields."}));
            QVERIFY(!wizard->isButtonEnabled(CNGWizard::FinishButton));
            wizard->cancel();
        }
        const db::ConnectionPtr check = db::Connection::openSqlite(file, false);
        QCOMPARE(columnOf(check, QStringLiteral("Order"), QStringLiteral("Due")), QStringList({"today"}));
        // No half state: the export's other tables were not made either.
        QVERIFY(db::findTable(check, QStringLiteral("Customer")).isEmpty());
    }

    // The key column is named like a column of the last table: refused before any table of the
    // export is dropped or made, the earlier ones included.
    void keyNamedLikeAColumnChangesNothing()
    {
        const QString file = path(QStringLiteral("clash.db"));
        const QStringList customerColumns{"Name", "City", "Order", "id", "Customers"};
        {
            const db::ConnectionPtr setup = db::Connection::openSqlite(file, true);
            db::createTextTable(setup, QStringLiteral("Customer"), customerColumns, QStringLiteral("Total"));
            // The row is the evidence: if Customer were dropped and made again, 'kept' would be
            // gone. Total is the key column of this table, which is why it can be filled here
            // without being among customerColumns.
            db::execute(setup, QStringLiteral("INSERT INTO Customer (Total, Name) VALUES (7, 'kept')"),
                        QStringLiteral("prepare"));
        }
        fw::PromptScript prompts;
        {
            auto wizard = onOptionsPage(QStringLiteral("clash.db"));
            wizard->page2()->levels()->setText(QStringLiteral("2"));
            // Total is no column of Customer but one of Order, the later table. A check made table
            // by table, just before each is created, would find the clash only after Customer had
            // been replaced.
            wizard->page2()->keyColumn()->setText(QStringLiteral("Total"));
            QVERIFY(wizard->next());
            QCOMPARE(prompts.texts(), QStringList({"Error: One of the Element/Attribute name is same as Primary Key.\n"
                                                   "Change the primary key name and continue"}));
            QVERIFY(!wizard->isButtonEnabled(CNGWizard::FinishButton));
            // The page lists no tables, since none was made or filled.
            QCOMPARE(wizard->page3()->tables()->count(), 0);
            wizard->cancel();
        }
        const db::ConnectionPtr check = db::Connection::openSqlite(file, false);
        QCOMPARE(columnOf(check, QStringLiteral("Customer"), QStringLiteral("Name")), QStringList({"kept"}));
        QVERIFY(db::findTable(check, QStringLiteral("Customers")).isEmpty());
    }

    // The issue's documents, exported as a user would (no DTD description yet, as for an import
    // result not saved), read back and compared value by value; where the chosen levels leave a
    // value without a column, the export says which and writes nothing.
    void everyValueReachesATable_data()
    {
        // Each case is added once per engine, ten rows in all. The tables column holds either the
        // names of the tables to expect or, as its single entry, the message of a refused export.
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QString>("levels");
        QTest::addColumn<QStringList>("tables"); // or the message
        for (const QString engine : {"sqlite", "postgres"}) {
            // Puts the engine in front of the case name, so the same case can be told apart in the
            // two engines' results.
            const auto row = [&](const char *name) -> QTestData & {
                return QTest::newRow(qPrintable(engine + u' ' + name));
            };
            // With 0 levels the start element RecordSet alone gets a table, and the names and
            // cities of its three records have no column there. One level down, in the next case,
            // each Record is a row and every value fits.
            row("import result, defaults")
                << engine << ImportResult << "0"
                << QStringList{"The export would lose data: the text of 'Name' inside 'RecordSet'; the text of "
                               "'City' inside 'RecordSet' would have no column. Nothing was written; export upto 1 "
                               "levels from 'RecordSet' to keep every value, or choose other fields."};
            row("import result, one level") << engine << ImportResult << "1" << QStringList{"Record"};
            // At one level each Order is a row. The first Order holds two Items, so there is no
            // place for "two", nor for the sku attributes.
            row("repeated items as columns")
                << engine << Orders << "1"
                << QStringList{"The export would lose data: the attributes of 'Item' inside 'Order'; every 'Item' "
                               "after the first in one 'Order' would have no column. Nothing was written; export "
                               "upto 2 levels from 'Orders' to keep every value, or choose other fields."};
            // At two levels each Item gets a row of its own: two rows for Order and three for
            // Item, the sku next to the text.
            row("repeated items as rows") << engine << Orders << "2" << QStringList{"Order", "Item"};
            // The attribute R and the text of the element R both ask for a column named R. Going
            // deeper does not separate them, so the message recommends no number of levels.
            row("text where an attribute has its column")
                << engine << "<R R=\"2\">text</R>"
                << "0"
                << QStringList{"The export would lose data: the text of 'R' would have no column. Nothing was "
                               "written; no number of levels from 'R' keeps every value: start from another "
                               "element, or choose other fields."};
        }
    }
    void everyValueReachesATable()
    {
        QFETCH(QString, engine);
        QFETCH(QString, xml);
        QFETCH(QString, levels);
        QFETCH(QStringList, tables);
        // The description is left empty, so the wizard has to infer the structure from the
        // document itself.
        const ExportDocument document{loaded(xml), {}, QString(), QString()};
        fw::PromptScript prompts;
        const db::ConnectionPtr check = exportOn(engine, document, [&](CDatabaseExportWizard &wizard) {
            wizard.page2()->levels()->setText(levels);
            QVERIFY(wizard.next());
            // A space tells a message from a table name, as none of the expected tables has one in
            // its name.
            if (tables.size() == 1 && tables.first().contains(u' ')) {
                QCOMPARE(prompts.texts(), tables);
                QVERIFY(!wizard.isButtonEnabled(CNGWizard::FinishButton));
                // Leaves just this body. exportOn still answers a connection, with which the test
                // checks below that the refused export made no table.
                return;
            }
            QVERIFY2(prompts.texts().isEmpty(), qPrintable(prompts.texts().join(u'\n')));
            QCOMPARE(comboItems(*wizard.page3()->tables()), tables);
            QVERIFY(wizard.finish());
        });
        // A null connection means the body failed or the test was skipped; QtTest has recorded
        // either already.
        if (!check)
            return;
        if (tables.first().contains(u' ')) {
            // Refused before anything was made.
            for (const char *name : {"RecordSet", "Record", "Orders", "Order", "Item"})
                QVERIFY2(db::findTable(check, QString::fromLatin1(name)).isEmpty(), name);
            return;
        }
        const QString difference = differences(check, document.dom, tables);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // Every value fits its column: text longer than 255 characters gets the long text type, and
    // a field the document's schema types keeps that type where every value is of it.
    void columnsHoldEveryValueWithTheSchemasTypes_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QStringList>("types"); // of price, at, ok, count, code, note
        // The column code is declared xsd:int, but one of its values is no number, so text is
        // expected for it. SQLite has the one type TEXT for short and long text, while PostgreSQL,
        // in the next row, shows the difference: character varying for code and text for the 300
        // characters of note.
        QTest::newRow("sqlite") << "sqlite"
                                << QStringList{"NUMERIC", "TIMESTAMP", "BOOLEAN", "INTEGER", "TEXT", "TEXT"};
        QTest::newRow("postgres") << "postgres" << QStringList{"numeric", "timestamp without time zone", "boolean",
                                                               "integer", "character varying",           "text"};
    }
    void columnsHoldEveryValueWithTheSchemasTypes()
    {
        QFETCH(QString, engine);
        QFETCH(QStringList, types);
        const QString schema = path(QStringLiteral("typed.xsd"));
        QFile file(schema);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // One field for each type under test: price is a decimal, at a dateTime, ok a boolean,
        // count and code are ints and note is a string. The first two are elements and the others
        // attributes, so both ways of declaring a field are covered.
        file.write("<xsd:schema xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"><xsd:element name=\"Set\">"
                   "<xsd:complexType><xsd:sequence><xsd:element name=\"Row\" maxOccurs=\"unbounded\">"
                   "<xsd:complexType><xsd:sequence><xsd:element name=\"price\" type=\"xsd:decimal\"/>"
                   "<xsd:element name=\"at\" type=\"xsd:dateTime\"/></xsd:sequence>"
                   "<xsd:attribute name=\"ok\" type=\"xsd:boolean\"/><xsd:attribute name=\"count\" type=\"xsd:int\"/>"
                   "<xsd:attribute name=\"code\" type=\"xsd:int\"/><xsd:attribute name=\"note\" type=\"xsd:string\"/>"
                   "</xsd:complexType></xsd:element></xsd:sequence></xsd:complexType></xsd:element></xsd:schema>");
        // Closing writes out what is still buffered; the wizard reads the schema by its path and
        // needs it complete on disk.
        file.close();
        // 300 characters are beyond the 255 of the ordinary text column.
        const QString note(300, u'n');
        // "A7" is no xsd:int: that column stays text, the others keep their types.
        const QString xml =
            QStringLiteral("<Set><Row ok=\"true\" count=\"3\" code=\"17\" note=\"%1\"><price>12.50</price>"
                           "<at>2024-05-01T10:30:00</at></Row><Row ok=\"0\" count=\"-4\" code=\"A7\">"
                           "<price>.5</price><at>2023-12-31T23:59:59</at></Row></Set>")
                .arg(note);
        // The values use different spellings that the schema types allow: "true" and "0" are both
        // xsd:boolean, and ".5" is an xsd:decimal without a leading digit. Their columns must
        // therefore keep the declared types.
        const ExportDocument document{loaded(xml), {}, QString(), schema};
        fw::PromptScript prompts;
        const db::ConnectionPtr check = exportOn(engine, document, [&](CDatabaseExportWizard &wizard) {
            wizard.page2()->levels()->setText(QStringLiteral("1"));
            QVERIFY(wizard.next());
            QCOMPARE(comboItems(*wizard.page3()->tables()), QStringList{"Row"});
            QVERIFY(wizard.finish());
        });
        if (!check)
            return;
        QCOMPARE(prompts.texts(), QStringList{"Exported: 2 rows into 'Row'."});
        QStringList found;
        // Same order as the types column of the test data, since the two lists are compared entry
        // by entry.
        for (const char *column : {"price", "at", "ok", "count", "code", "note"})
            found.append(columnType(check, QStringLiteral("Row"), QString::fromLatin1(column)));
        QCOMPARE(found, types);
        // The second Row has no note, which reads back as empty text. The round brackets keep the
        // macro from splitting the list at its comma.
        QCOMPARE(columnOf(check, QStringLiteral("Row"), QStringLiteral("note")), (QStringList{note, QString()}));
        // Both values come back as written, which a numeric column could not do for "A7".
        QCOMPARE(columnOf(check, QStringLiteral("Row"), QStringLiteral("code")), (QStringList{"17", "A7"}));
        QCOMPARE(columnOf(check, QStringLiteral("Row"), QStringLiteral("count")), (QStringList{"3", "-4"}));
    }

    // PostgreSQL keeps 63 bytes of a name: a longer one is refused before any table is made.
    void postgresNameTooLong()
    {
        // "Record" has 6 letters, and 58 more make 64 bytes, one over the limit.
        const QString name = QStringLiteral("Record") + QString(58, u'x');
        // arg replaces every %1, so the long name stands in all the opening and closing tags. It
        // becomes a table name because the export goes one level down from Set.
        const ExportDocument document{loaded(QStringLiteral("<Set><%1><a>1</a></%1><%1><a>2</a></%1></Set>").arg(name)),
                                      {},
                                      QString(),
                                      QString()};
        fw::PromptScript prompts;
        const db::ConnectionPtr check =
            exportOn(QStringLiteral("postgres"), document, [&](CDatabaseExportWizard &wizard) {
                wizard.page2()->levels()->setText(QStringLiteral("1"));
                QVERIFY(wizard.next());
                QVERIFY(!wizard.isButtonEnabled(CNGWizard::FinishButton));
            });
        if (!check)
            return;
        // value(0) gives an empty text when there was no message, so the check fails with its own
        // output instead of reading outside the list.
        QVERIFY2(prompts.texts().value(0).contains(QStringLiteral("The name '%1' is 64 bytes long").arg(name)),
                 qPrintable(prompts.texts().join(u'\n')));
        QVERIFY(check->userTables().isEmpty());
    }

    // Covers four inputs in turn: no document, a document without an element, too many levels, and
    // prefixed names. One script collects all the messages, so the order of the blocks decides
    // which message is last.
    void documentsThatCannotBeExported()
    {
        fw::PromptScript prompts;
        // Without a document the wizard is not run; the answer is -1, as for an import without a
        // connection.
        QCOMPARE(runDatabaseExportWizard(nullptr, nullptr, nullptr), -1);
        QCOMPARE(prompts.texts().last(), QStringLiteral("Cannot continue since there is no active XML document "));

        // A document without a description gets one inferred; one with no element has none.
        auto withoutDtd =
            onOptionsPage(QStringLiteral("nodtd.db"), {dom::Document::create(), {}, QString(), QString()});
        // The wizard stays on the options page, since a document without an element offers nothing
        // to start from.
        QVERIFY(!withoutDtd->next());
        QCOMPARE(prompts.texts().last(),
                 QStringLiteral("Invalid document, cannot open in Treeview. Edit the document in Sourceview"));

        auto tooDeep = onOptionsPage(QStringLiteral("deep.db"));
        tooDeep->page2()->levels()->setText(QStringLiteral("9"));
        // Customers has fewer than nine levels below it. The step forward itself fails here,
        // unlike an export refused for its columns or names, where the table page is still
        // entered.
        QVERIFY(!tooDeep->next());
        // Skips the two messages of the cases above and checks that this step added exactly these
        // two, in this order.
        QCOMPARE(prompts.texts().mid(2), QStringList({"For the selected element, specified levels do not exist.",
                                                      "Failed to create/query database tables"}));

        // Replaces just the document; the description still names the elements without a prefix.
        ExportDocument prefixed = customers();
        prefixed.dom = loaded("<c:Customers xmlns:c=\"urn:c\"><c:Customer id=\"1\"/></c:Customers>");
        auto namespaced = onOptionsPage(QStringLiteral("ns.db"), prefixed);
        namespaced->page2()->levels()->setText(QStringLiteral("2"));
        // The table page is entered, but nothing can be finished and no transaction is left open.
        QVERIFY(namespaced->next());
        QCOMPARE(prompts.texts().last(),
                 QStringLiteral("Namespaces in XML are causing errors in selection during export"));
        QVERIFY(!namespaced->isButtonEnabled(CNGWizard::FinishButton));
        QVERIFY(!namespaced->isTransactionOpen());
    }

    // Uses a cluster and login of its own and walks from the dialog to Finish. The result is then
    // read back through a separate connection, so it holds only what Finish committed.
    void postgresThroughTheConnectionDialog()
    {
        PostgresCluster cluster;
        if (!cluster.isRunning())
            QSKIP(qPrintable(cluster.error()));
        QCOMPARE(cluster.addLogin(QStringLiteral("bob"), QStringLiteral("secret")), QString());
        DBUtil::SetDataLinkPrompt([&](DBUtil::EnumDBType, db::ServerLogin &login, bool) {
            login = cluster.login(QStringLiteral("bob"), QStringLiteral("secret"), QStringLiteral("bob"));
            return true;
        });
        {
            CDatabaseExportWizard wizard(QStringLiteral("Export"), customers(), nullptr, 0, nullptr);
            wizard.start();
            wizard.connectPage()->selectKind(CDatabaseConnectPage::OleDb);
            wizard.connectPage()->connectWithDialog(CDatabaseConnectPage::OleDb);
            QVERIFY(wizard.next());
            wizard.page2()->levels()->setText(QStringLiteral("2"));
            QVERIFY(wizard.next());
            // Made after both steps forward, so the list holds just what Finish reports.
            const fw::PromptScript prompts;
            QVERIFY(wizard.finish());
            QCOMPARE(prompts.texts(), QStringList{"Exported: 2 rows into 'Customer', 2 rows into 'Order'."});
        }
        // The prompt refers to the local cluster and has to be taken out before the cluster goes.
        DBUtil::SetDataLinkPrompt({});
        const db::ConnectionPtr check = db::Connection::openServer(cluster.login("bob", "secret", "bob"));
        QCOMPARE(columnOf(check, QStringLiteral("Order"), QStringLiteral("Total")), QStringList({"5", "7"}));
        // customers() builds the same document again, so the tables are compared with the fixture
        // and not with an object the wizard has worked on.
        const QString difference = differences(check, customers().dom, {"Customer", "Order"});
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }
};

LEXARA_TEST(TestExportWizard);

#include "tst_exportwizard.moc"
