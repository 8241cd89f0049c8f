// The database import wizard walked on an SQLite file, a private PostgreSQL cluster reached
// through the connection dialog and a remembered catalog, and an ODBC data source.
#include "tests/db/DbFixtures.h"
#include "tests/support/TestMain.h"
#include "tests/tools/WizardFixtures.h"

#include "platform/db/Query.h"
#include "platform/db/Tables.h"
#include "platform/framework/PromptScript.h"
#include "tools/database/ConnectionDialog.h"
#include "tools/database/DBCatalogsConfig.h"
#include "tools/database/DatabaseConnectPage.h"
#include "tools/database/DatabaseImportWizard.h"
#include "tools/wizard/ImportLastPage.h"
#include "tools/wizard/ImportMapPage.h"
#include "xmlutil/controls/CTWScriptEdit.h"
#include "xmlutil/data/DBUtil.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

namespace {

// Keeps the row order, so the comparisons also check the order in which tables are listed.
QStringList items(const QListWidget &list)
{
    QStringList texts;
    for (int row = 0; row < list.count(); ++row)
        texts.append(list.item(row)->text());
    return texts;
}

// Runs the statements one by one in the given order, as later ones use tables made by earlier
// ones.
void run(const db::ConnectionPtr &connection, const QStringList &statements)
{
    for (const QString &sql : statements)
        db::execute(connection, sql, QStringLiteral("prepare"));
}

// Walks from the table page through to Finish with the named table and answers the XML rows.
QStringList importTable(CDatabaseImportWizard &wizard, OpenedDocuments &opened, const QString &table,
                        const QStringList &fields)
{
    QListWidget &available = *wizard.page2()->availableTables();
    // value(0) is a null pointer when no table has that name, so a missing table leaves no current
    // row instead of reading outside the list.
    available.setCurrentItem(available.findItems(table, Qt::MatchExactly).value(0));
    wizard.page2()->chooseTable();
    // The three steps lead over the preview and mapping pages to the last page. The first page
    // that refuses ends the walk, and the marker text then makes the caller's comparison fail with
    // a readable difference.
    if (!wizard.next() || !wizard.next() || !wizard.next() || !wizard.finish())
        return {QStringLiteral("walk failed")};
    return rowsOf(opened.document(0), QStringLiteral("Record"), fields);
}

} // namespace

// The tests that need SQLite data share one fixture file, which they only read. The database
// server, where one is needed, belongs to its own test.
class TestDatabaseWizards : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_folder;
    QString path(const QString &name) const { return m_folder.filePath(name); }

    QString sqliteFixture()
    {
        // Made by whichever test asks first and reused afterwards. The first table's name holds an
        // apostrophe, a space and brackets, so it works only where names are quoted properly.
        // AUTOINCREMENT makes SQLite add a table of its own, sqlite_sequence; neither that one nor
        // the view may turn up among the tables to import.
        const QString file = path(QStringLiteral("shop.db"));
        if (!QFile::exists(file)) {
            run(db::Connection::openSqlite(file, true),
                {"CREATE TABLE \"Order's [x]\" (id INTEGER, name TEXT)",
                 "INSERT INTO \"Order's [x]\" VALUES (1, 'Ann'), (2, NULL), (3, 'Cid')",
                 "CREATE TABLE seq (id INTEGER PRIMARY KEY AUTOINCREMENT, v TEXT)", "INSERT INTO seq (v) VALUES ('a')",
                 "CREATE VIEW v AS SELECT * FROM seq"});
        }
        return file;
    }

private slots:
    // Walks a single wizard forward and back several times. Later steps rely on what earlier ones
    // typed or chose, and the prompt counts are running totals, so the order of the blocks
    // matters.
    void sqliteTableAndQuery()
    {
        fw::PromptScript prompts;
        OpenedDocuments opened;
        CDatabaseImportWizard wizard(QStringLiteral("Import Database Table"), nullptr, 0, nullptr);
        wizard.setOutput(opened.output());
        // The window shows the wizard's own title, not the text handed to the constructor.
        QCOMPARE(wizard.windowTitle(), QStringLiteral("Import Database Recordset"));
        wizard.start();
        // The page opens on the kind that takes a file path, so the catalog list of the SQL Server
        // kind is disabled.
        QCOMPARE(wizard.connectPage()->kind(), CDatabaseConnectPage::Access);
        QVERIFY(!wizard.connectPage()->catalogCombo(CDatabaseConnectPage::SqlServer)->isEnabled());
        wizard.connectPage()->path()->setText(sqliteFixture());
        QVERIFY(wizard.next());
        // Kept to compare by pointer further down, where going back and on again must not connect
        // anew.
        const db::ConnectionPtr connection = wizard.GetConnection();
        QCOMPARE(items(*wizard.page2()->availableTables()), QStringList({"Order's [x]", "seq"}));

        // Nothing chosen: stays without a word. Maximum records out of range: refused.
        QVERIFY(!wizard.next());
        QVERIFY(prompts.texts().isEmpty());
        wizard.page2()->availableTables()->setCurrentRow(0);
        wizard.page2()->chooseTable();
        wizard.page2()->availableTables()->setCurrentRow(1);
        wizard.page2()->chooseTable(); // one chosen table at most
        QCOMPARE(items(*wizard.page2()->chosenTable()), QStringList{"Order's [x]"});
        // 0 and 100001 lie just outside the range of 1 to 100000 and "many" is no number. Each is
        // refused with one message, which makes the three counted below.
        for (const char *bad : {"0", "100001", "many"}) {
            wizard.page2()->maximumRecords()->setText(QLatin1String(bad));
            QVERIFY(!wizard.next());
        }
        QCOMPARE(prompts.texts().size(), 3);
        QCOMPARE(prompts.texts().first(), QStringLiteral("Please enter an integer between 1 and 100000."));
        // The upper limit itself is allowed, as the next step forward shows.
        wizard.page2()->maximumRecords()->setText(QStringLiteral("100000"));
        // With a table chosen and SQL typed, the table wins.
        wizard.page2()->sql()->setPlainText(QStringLiteral("SELECT v FROM seq"));
        QVERIFY(wizard.next());
        QCOMPARE(wizard.m_outputName, QStringLiteral("Order's [x]"));
        const QAbstractItemModel &preview = *wizard.page3()->preview()->model();
        QCOMPARE(preview.rowCount(), 3);
        QCOMPARE(preview.headerData(1, Qt::Horizontal).toString(), QStringLiteral("name"));
        // Row 2 of the fixture has NULL as its name, which the preview shows as empty text.
        QCOMPARE(preview.index(1, 1).data().toString(), QString());
        // Button 1 maps the fields to attributes; the grid on the mapping page shows the effect.
        wizard.page3()->mapAs()->button(1)->setChecked(true);
        wizard.page3()->rootName()->setText(QStringLiteral("Orders"));
        QVERIFY(wizard.next());
        QCOMPARE(wizard.mapPage()->grid()->item(0, 2)->text(), QStringLiteral("Attribute"));
        QVERIFY(!(wizard.mapPage()->grid()->item(0, 3)->flags() & Qt::ItemIsEditable));
        QVERIFY(wizard.next());
        QCOMPARE(wizard.lastPage()->xmlFileName()->text(), QStringLiteral("Order's [x].xml"));

        // A query keeps the output name of the earlier table.
        wizard.back();
        wizard.back();
        wizard.back();
        // With no chosen table left, the SQL typed earlier comes into force, and the record set
        // has just the column v.
        wizard.page2()->unchooseTable();
        QVERIFY(wizard.next());
        QCOMPARE(wizard.m_recordSet->fieldNames(), QStringList{"v"});
        QCOMPARE(wizard.m_outputName, QStringLiteral("Order's [x]"));
        // A failing query is shown and the page stays.
        wizard.back();
        wizard.page2()->sql()->setPlainText(QStringLiteral("SELECT nothing FROM nowhere"));
        QVERIFY(!wizard.next());
        // Three messages came from the record limit, and the failing query adds the fourth.
        QCOMPARE(prompts.texts().size(), 4);

        // Back on the connect page and on again without changes keeps the connection.
        wizard.back();
        QVERIFY(wizard.next());
        QCOMPARE(wizard.GetConnection(), connection);
        // The failing SQL is still in its field, but a chosen table goes before it, so the walk
        // gets through. "2|" and not "2|~" shows that a NULL name is still written as a field,
        // with empty text.
        QCOMPARE(importTable(wizard, opened, QStringLiteral("Order's [x]"), {"id", "name"}),
                 QStringList({"1|Ann", "2|", "3|Cid"}));
        // The root name typed on the first walk is still in force after going back and forth.
        QCOMPARE(opened.document(0)->documentElement()->nodeName(), QStringLiteral("Orders"));
    }

    // Starting at page 1 leaves out the connect page, so a connection has to be set beforehand.
    // Without one the run answers -1 with a message; with one the wizard opens on the table page,
    // and Back still leads to the connect page.
    void startBehindTheConnectPage()
    {
        fw::PromptScript prompts;
        OpenedDocuments opened;
        QCOMPARE(runDatabaseImportWizard(nullptr, nullptr, opened.output(), 1), -1);
        QCOMPARE(prompts.texts(), QStringList{"Error: Invalid database connection"});

        CDatabaseImportWizard wizard(QStringLiteral("Import Database Table"), nullptr, 1, nullptr);
        wizard.SetConnection(db::Connection::openSqlite(sqliteFixture(), false));
        wizard.start();
        QCOMPARE(wizard.currentIndex(), 1);
        QCOMPARE(wizard.page2()->availableTables()->count(), 2);
        QVERIFY(wizard.back());
        QCOMPARE(wizard.currentIndex(), 0);
    }

    // The first half logs in through the dialog and saves the catalog; the second half connects
    // from the saved file alone. Both prompts count their calls, so the total shows whether the
    // second half ever asked.
    void postgresThroughTheDialogThenTheCatalog()
    {
        PostgresCluster cluster;
        // Without a running PostgreSQL the test is skipped, with the cluster's own error as the
        // reason.
        if (!cluster.isRunning())
            QSKIP(qPrintable(cluster.error()));
        // A semicolon, a quote and a brace all have a meaning in connection strings, so the
        // password comes through only if it is escaped or kept apart.
        const QString password = QStringLiteral("pw;x' }");
        // addLogin and exec answer an error text, empty on success, so a failed comparison prints
        // the reason.
        QCOMPARE(cluster.addLogin(QStringLiteral("ann"), password), QString());
        QCOMPARE(cluster.exec({"CREATE TABLE people (id int, name text)", "ALTER TABLE people OWNER TO ann",
                               "INSERT INTO people VALUES (1, 'Ann'), (2, 'Bob')"},
                              QStringLiteral("ann")),
                 QString());
        const QString file = path(QStringLiteral("catalogs.xml"));
        writeText(file, "<DataSources><SqlServer><Catalogs/></SqlServer><Oracle><Catalogs/></Oracle></DataSources>");
        int dialogs = 0;
        DBUtil::SetDataLinkPrompt([&](DBUtil::EnumDBType, db::ServerLogin &login, bool) {
            ++dialogs;
            login = cluster.login(QStringLiteral("ann"), password, QStringLiteral("ann"));
            return true;
        });
        {
            CDBCatalogsConfig catalogs(file);
            OpenedDocuments opened;
            CDatabaseImportWizard wizard(QStringLiteral("Import Database Table"), nullptr, 0, &catalogs);
            wizard.setOutput(opened.output());
            wizard.start();
            wizard.connectPage()->selectKind(CDatabaseConnectPage::SqlServer);
            wizard.connectPage()->connectWithDialog(CDatabaseConnectPage::SqlServer);
            // Connecting a second time with the same login opens the dialog again but must not
            // list the catalog twice: two dialogs, one entry.
            wizard.connectPage()->connectWithDialog(CDatabaseConnectPage::SqlServer);
            QComboBox &combo = *wizard.connectPage()->catalogCombo(CDatabaseConnectPage::SqlServer);
            QCOMPARE(combo.count(), 1);
            QCOMPARE(combo.currentText(), QStringLiteral("ann"));
            QVERIFY(wizard.next());
            QCOMPARE(importTable(wizard, opened, QStringLiteral("people"), {"id", "name"}),
                     QStringList({"1|Ann", "2|Bob"}));
            catalogs.Save();
        }
        QCOMPARE(dialogs, 2);
        QVERIFY(!fileHolds(file, password));
        // From here on the prompt refuses, so a connection can succeed only with the password
        // remembered in the catalog file.
        DBUtil::SetDataLinkPrompt([&](DBUtil::EnumDBType, db::ServerLogin &, bool) {
            ++dialogs;
            return false;
        });
        CDBCatalogsConfig catalogs(file);
        CDatabaseImportWizard wizard(QStringLiteral("Import Database Table"), nullptr, 0, &catalogs);
        wizard.start();
        wizard.connectPage()->selectKind(CDatabaseConnectPage::SqlServer);
        QCOMPARE(wizard.connectPage()->catalogCombo(CDatabaseConnectPage::SqlServer)->count(), 2);
        QVERIFY(wizard.next());
        // Still the two dialogs of the first half: the second wizard connected without asking.
        QCOMPARE(dialogs, 2);
        QCOMPARE(items(*wizard.page2()->availableTables()), QStringList{"people"});
        // The prompt is shared by the whole program and refers to locals of this test, so it is
        // taken out before they go.
        DBUtil::SetDataLinkPrompt({});
    }

    void odbcDataSource()
    {
        // The data source leads to the same SQLite file as the other tests, so its rows are known.
        // The object has to outlive the wizard that connects through it.
        OdbcSources sources({{QStringLiteral("shop"), sqliteFixture()}});
        fw::PromptScript prompts;
        OpenedDocuments opened;
        CDatabaseImportWizard wizard(QStringLiteral("Import Database Table"), nullptr, 0, nullptr);
        wizard.setOutput(opened.output());
        wizard.start();
        wizard.connectPage()->selectKind(CDatabaseConnectPage::Odbc);
        QCOMPARE(wizard.connectPage()->dataSources()->currentText(), QStringLiteral("shop"));
        // On failure the collected messages are printed, as the script keeps them from showing up
        // anywhere else.
        QVERIFY2(wizard.next(), qPrintable(prompts.texts().join(u'\n')));
        QCOMPARE(importTable(wizard, opened, QStringLiteral("seq"), {"id", "v"}), QStringList{"1|a"});
    }

    // The dialogs are never shown: the fields are filled in directly and login() is read from
    // them.
    void connectionDialogFillsTheLogin()
    {
        db::ServerLogin start;
        start.driver = QStringLiteral("QODBC");
        ConnectionDialog fixed(DBUtil::SqlServer, start, false);
        // For SQL Server the driver handed in is fixed; the dialog for other databases further
        // down leaves the choice open.
        QVERIFY(!fixed.driver()->isEnabled());
        fixed.server()->setText(QStringLiteral(" db.example "));
        fixed.database()->setText(QStringLiteral("Sales"));
        fixed.password()->setText(QStringLiteral("a;b"));
        const db::ServerLogin login = fixed.login();
        QCOMPARE(login.driver, QStringLiteral("QODBC"));
        // Spaces around the server name are cut off, and a port that was not entered is answered
        // as -1.
        QCOMPARE(login.host, QStringLiteral("db.example"));
        QCOMPARE(login.port, -1);
        QCOMPARE(login.password, QStringLiteral("a;b"));
        QCOMPARE(fixed.password()->echoMode(), QLineEdit::Password);

        start.driver = QStringLiteral("QPSQL");
        ConnectionDialog generic(DBUtil::Other, start, false);
        QVERIFY(generic.driver()->isEnabled());
        QVERIFY(generic.driver()->findText(QStringLiteral("QSQLITE")) >= 0);
        // The last argument asks for the password alone: the database can no longer be changed,
        // the password can.
        ConnectionDialog passwordOnly(DBUtil::Other, start, true);
        QVERIFY(!passwordOnly.database()->isEnabled());
        QVERIFY(passwordOnly.password()->isEnabled());
    }

private:
    // A file that cannot be opened counts as not holding the text.
    static bool fileHolds(const QString &file, const QString &text)
    {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) && QString::fromUtf8(in.readAll()).contains(text);
    }
};

LEXARA_TEST(TestDatabaseWizards);

#include "tst_databasewizards.moc"
