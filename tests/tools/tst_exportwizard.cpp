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
#include <QTableWidget>
#include <QTest>

namespace {

const char *Description = R"DTD(<DTDDOM>
  <Element name="Customers"><StartGroup name="("/><Content name="Customer"/><EndGroup name=")"/></Element>
  <Element name="Customer"><StartGroup name="("/><Content name="Name"/><Condition name=","/><Content name="City"/><Condition name=","/><Content name="Order"/><EndGroup name=")"/><ContentAttribute name="id"/></Element>
  <Element name="Name"><Content name="(#PCDATA)"/></Element>
  <Element name="City"><Content name="(#PCDATA)"/></Element>
  <Element name="Order"><StartGroup name="("/><Content name="Total"/><Condition name=","/><Content name="Qty"/><EndGroup name=")"/><ContentAttribute name="no"/></Element>
  <Element name="Total"><Content name="(#PCDATA)"/></Element>
  <Element name="Qty"><Content name="(#PCDATA)"/></Element>
</DTDDOM>)DTD";

const char *Customers = "<Customers><Customer id=\"c1\"><Name>Ann</Name><City>Oslo</City>"
                        "<Order no=\"1\"><Total>5</Total><Qty>1</Qty></Order>"
                        "<Order no=\"2\"><Total>7</Total><Qty>2</Qty></Order></Customer>"
                        "<Customer id=\"c2\"><Name>Bob</Name><City>Rome</City></Customer></Customers>";

dom::DocumentPtr loaded(const QString &xml)
{
    dom::DocumentPtr document = dom::Document::create();
    if (!document->loadXML(xml))
        qFatal("fixture does not load");
    return document;
}

ExportDocument customers(const QString &xml = QString::fromLatin1(Customers))
{
    return {loaded(xml), loaded(QString::fromLatin1(Description)), QStringLiteral("/docs/customers.xsd")};
}

// One column of a table, in key order when the table has the key column.
QStringList columnOf(const db::ConnectionPtr &connection, const QString &table, const QString &column)
{
    const db::RecordSetPtr records = db::readTable(connection, table, 0);
    if (records->fieldIndex(QStringLiteral("rowId")) >= 0)
        records->sort({QStringLiteral("rowId")});
    QStringList values;
    const int field = records->fieldIndex(column);
    for (records->moveFirst(); !records->isEOF(); records->moveNext())
        values.append(records->value(field).toString());
    return values;
}

QStringList comboItems(const QComboBox &combo)
{
    QStringList texts;
    for (int i = 0; i < combo.count(); ++i)
        texts.append(combo.itemText(i));
    return texts;
}

} // namespace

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
        wizard->connectPage()->path()->setText(path(file));
        if (!wizard->next())
            qFatal("no connection");
        return wizard;
    }

private slots:
    void sqliteTablesFilledAndCommitted()
    {
        {
            auto wizard = onOptionsPage(QStringLiteral("finish.db"));
            CDatabaseExportPage2 &options = *wizard->page2();
            QVERIFY(wizard->isButtonEnabled(CNGWizard::NextButton));
            QVERIFY(!options.schemaFile()->isEnabled());
            QCOMPARE(options.schemaFile()->text(), QStringLiteral("/docs/customers.xsd"));
            QCOMPARE(comboItems(*options.startElement()),
                     QStringList({"Customers", "Customer", "Name", "City", "Order", "Total", "Qty"}));
            options.levels()->setText(QStringLiteral("2 levels"));
            QVERIFY(wizard->next());
            QCOMPARE(comboItems(*wizard->page3()->tables()), QStringList({"Customers", "Customer", "Order"}));
            QVERIFY(wizard->isButtonEnabled(CNGWizard::FinishButton));
            wizard->page3()->tables()->setCurrentText(QStringLiteral("Order"));
            QCOMPARE(wizard->page3()->rows()->rowCount(), 2);
            // A new walk after a change of fields numbers the rows from 1 again.
            wizard->page3()->fromAttributes()->setChecked(false);
            wizard->page3()->fieldChoiceChanged();
            QVERIFY(wizard->isButtonEnabled(CNGWizard::FinishButton));
            const fw::PromptScript prompts;
            QVERIFY(wizard->finish());
            QCOMPARE(prompts.texts(), QStringList());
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
        QVERIFY(wizard->page3()->OnWizardFinish());
        QCOMPARE(prompts.texts(),
                 QStringList{"Nothing was exported: the document gave no rows for the chosen tables."});
        wizard->cancel();
    }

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

    void cancelledExportRollsBack()
    {
        {
            auto wizard = onOptionsPage(QStringLiteral("stopped.db"));
            wizard->page2()->levels()->setText(QStringLiteral("2"));
            const ProgressScript cancelled(2);
            QVERIFY(wizard->next());
            // The list, two customers and two orders make five rows.
            QCOMPARE(cancelled.reports().last(), QStringLiteral("Exporting XML data in database tables... 2/5"));
            QVERIFY(!wizard->isButtonEnabled(CNGWizard::FinishButton));
            QVERIFY(!wizard->isTransactionOpen());
            wizard->cancel();
        }
        const db::ConnectionPtr check = db::Connection::openSqlite(path(QStringLiteral("stopped.db")), false);
        for (const QString &table : {"Customers", "Customer", "Order"})
            QCOMPARE(db::readTable(check, table, 0)->recordCount(), 0);
    }

    // A table of an export's name with other columns holds data the export would lose.
    void existingTableWithOtherColumnsIsKept()
    {
        const QString file = path(QStringLiteral("kept.db"));
        {
            const db::ConnectionPtr setup = db::Connection::openSqlite(file, true);
            db::createTextTable(setup, QStringLiteral("Order"), {QStringLiteral("Due")}, QString());
            db::execute(setup, QStringLiteral("INSERT INTO \"Order\" VALUES ('today')"), QStringLiteral("prepare"));
        }
        fw::PromptScript prompts;
        {
            auto wizard = onOptionsPage(QStringLiteral("kept.db"));
            wizard->page2()->levels()->setText(QStringLiteral("2"));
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
            db::execute(setup, QStringLiteral("INSERT INTO Customer (Total, Name) VALUES (7, 'kept')"),
                        QStringLiteral("prepare"));
        }
        fw::PromptScript prompts;
        {
            auto wizard = onOptionsPage(QStringLiteral("clash.db"));
            wizard->page2()->levels()->setText(QStringLiteral("2"));
            wizard->page2()->keyColumn()->setText(QStringLiteral("Total"));
            QVERIFY(wizard->next());
            QCOMPARE(prompts.texts(), QStringList({"Error: One of the Element/Attribute name is same as Primary Key.\n"
                                                   "Change the primary key name and continue"}));
            QVERIFY(!wizard->isButtonEnabled(CNGWizard::FinishButton));
            QCOMPARE(wizard->page3()->tables()->count(), 0);
            wizard->cancel();
        }
        const db::ConnectionPtr check = db::Connection::openSqlite(file, false);
        QCOMPARE(columnOf(check, QStringLiteral("Customer"), QStringLiteral("Name")), QStringList({"kept"}));
        QVERIFY(db::findTable(check, QStringLiteral("Customers")).isEmpty());
    }

    void documentsThatCannotBeExported()
    {
        fw::PromptScript prompts;
        QCOMPARE(runDatabaseExportWizard(nullptr, nullptr, nullptr), -1);
        QCOMPARE(prompts.texts().last(), QStringLiteral("Cannot continue since there is no active XML document "));

        auto withoutDtd = onOptionsPage(QStringLiteral("nodtd.db"), {loaded("<a/>"), {}, QString()});
        QVERIFY(!withoutDtd->next());
        QCOMPARE(prompts.texts().last(),
                 QStringLiteral("Invalid document, cannot open in Treeview. Edit the document in Sourceview"));

        auto tooDeep = onOptionsPage(QStringLiteral("deep.db"));
        tooDeep->page2()->levels()->setText(QStringLiteral("9"));
        QVERIFY(!tooDeep->next());
        QCOMPARE(prompts.texts().mid(2), QStringList({"For the selected element, specified levels do not exist.",
                                                      "Failed to create/query database tables"}));

        ExportDocument prefixed = customers();
        prefixed.dom = loaded("<c:Customers xmlns:c=\"urn:c\"><c:Customer id=\"1\"/></c:Customers>");
        auto namespaced = onOptionsPage(QStringLiteral("ns.db"), prefixed);
        namespaced->page2()->levels()->setText(QStringLiteral("2"));
        QVERIFY(namespaced->next());
        QCOMPARE(prompts.texts().last(),
                 QStringLiteral("Namespaces in XML are causing errors in selection during export"));
        QVERIFY(!namespaced->isButtonEnabled(CNGWizard::FinishButton));
        QVERIFY(!namespaced->isTransactionOpen());
    }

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
            QVERIFY(wizard.finish());
        }
        DBUtil::SetDataLinkPrompt({});
        const db::ConnectionPtr check = db::Connection::openServer(cluster.login("bob", "secret", "bob"));
        QCOMPARE(columnOf(check, QStringLiteral("Order"), QStringLiteral("Total")), QStringList({"5", "7"}));
    }
};

LEXARA_TEST(TestExportWizard);

#include "tst_exportwizard.moc"
