// The catalog file: lazy load, appending by kind, lookups, sealed passwords and its bad inputs.
#include "tests/support/TestMain.h"
#include "tests/tools/WizardFixtures.h"

#include "platform/framework/PromptScript.h"
#include "tools/database/DBCatalogsConfig.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Both sections are there though empty, because an entry is kept only when the file has a section
// for its kind; clearTextPasswordIsUsedThenSealed shows this for Oracle.
const QByteArray Skeleton = "<?xml version=\"1.0\"?>\n<DataSources><SqlServer><Catalogs/></SqlServer>"
                            "<Oracle><Catalogs/></Oracle></DataSources>\n";

// Reads the raw bytes, so that checks see what is on disk and not what the catalog class makes of
// it.
QByteArray contents(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

} // namespace

// QtTest runs each private slot as a test. They share one temporary folder but use file names of
// their own, so no test depends on what another left there.
class TestCatalogFile : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_folder;
    QString path(const QString &name) const { return m_folder.filePath(name); }
    // Catalog objects given this path can open each other's sealed passwords; another path stands
    // for another user.
    QString key() const { return path(QStringLiteral("keys/secret.key")); }

private slots:
    // Saves through one object and reads back through new ones, so nothing still held in memory
    // can satisfy the checks.
    void roundTripSealsPasswords()
    {
        const QString file = path(QStringLiteral("round/DBCatalogsConfig.xml"));
        QDir().mkpath(QFileInfo(file).path());
        writeText(file, Skeleton);
        {
            CDBCatalogsConfig catalogs(file, QString(), key());
            QVERIFY(catalogs.GetSqlServerCatalogs().isEmpty());
            // The password holds a semicolon, the separator of connection strings: pasted in
            // unescaped it would come back as "s3cret".
            catalogs.AddCatalog(0, QStringLiteral("Sales"), QStringLiteral("Driver=QPSQL;Database=Sales;User=ann"),
                                QStringLiteral("s3cret;x"));
            catalogs.AddCatalog(0, QStringLiteral("Sales"), QStringLiteral("Driver=QPSQL;Database=Other"));
            catalogs.AddCatalog(1, QStringLiteral("Ora"), QStringLiteral("Driver=QOCI"), QStringLiteral("pw"));
            // The skeleton has no section for kind 4, so this entry must be missing from the saved
            // file.
            catalogs.AddCatalog(4, QStringLiteral("Generic"), QStringLiteral("Driver=QPSQL"));
            // The name closes a quoted literal and adds a condition that always holds. A lookup
            // that pasted it unescaped into a path expression would match the first entry, Sales,
            // instead of this one.
            catalogs.AddCatalog(0, QStringLiteral("x' or '1'='1"), QStringLiteral("Driver=QPSQL;Database=q"));
            catalogs.Save();
        }
        const QByteArray saved = contents(file);
        QVERIFY(!saved.contains("s3cret"));
        QVERIFY(!saved.contains("Generic"));
        // The mask leaves just the read bits of group and others; an empty result means neither
        // may read the file.
        QCOMPARE(QFileInfo(file).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFileDevice::Permissions());

        CDBCatalogsConfig again(file, QString(), key());
        QStringList names;
        for (const CatalogEntry &entry : again.GetSqlServerCatalogs())
            names.append(entry.name);
        // Both entries named Sales stay, in the order they were added, and the Oracle entry does
        // not show up in this list.
        QCOMPARE(names, QStringList({"Sales", "Sales", "x' or '1'='1"}));
        QString password;
        // The first of two entries of a name wins; quotes in a name are only a name.
        QCOMPARE(again.GetSqlServerConnectionString(QStringLiteral("Sales"), &password),
                 QStringLiteral("Driver=QPSQL;Database=Sales;User=ann"));
        QCOMPARE(password, QStringLiteral("s3cret;x"));
        QCOMPARE(again.GetSqlServerConnectionString(QStringLiteral("x' or '1'='1")),
                 QStringLiteral("Driver=QPSQL;Database=q"));
        // Names are compared with their case, and a name that is not found gives an empty string.
        QVERIFY(again.GetSqlServerConnectionString(QStringLiteral("sales")).isEmpty());

        // Another user's key opens nothing: the password is simply missing.
        CDBCatalogsConfig stranger(file, QString(), path(QStringLiteral("other/secret.key")));
        stranger.GetSqlServerCatalogs();
        // The variable still holds "s3cret;x" from the lookup above, so finding it empty shows
        // that a password that cannot be opened clears the caller's string.
        stranger.GetSqlServerConnectionString(QStringLiteral("Sales"), &password);
        QVERIFY(password.isEmpty());
    }

    // Starts from a file whose password stands readable in the connection string. The lookup has
    // to split it off, and Save has to write it back in sealed form only.
    void clearTextPasswordIsUsedThenSealed()
    {
        const QString file = path(QStringLiteral("old/DBCatalogsConfig.xml"));
        QDir().mkpath(QFileInfo(file).path());
        writeText(file, "<DataSources><SqlServer><Catalogs><Catalog CatalogName=\"Old\" "
                        "ConnectionString=\"Driver=QPSQL;Database=Old;Password=plain\"/></Catalogs></SqlServer>"
                        "</DataSources>");
        CDBCatalogsConfig catalogs(file, QString(), key());
        QCOMPARE(catalogs.GetSqlServerCatalogs().size(), 1);
        QString password;
        // The Password part is cut out of the answer: "...Database=Old;Password=plain" becomes
        // "...Database=Old", and "plain" arrives through the second argument.
        QCOMPARE(catalogs.GetSqlServerConnectionString(QStringLiteral("Old"), &password),
                 QStringLiteral("Driver=QPSQL;Database=Old"));
        QCOMPARE(password, QStringLiteral("plain"));
        // A file without the Oracle section takes no Oracle entry.
        catalogs.AddCatalog(1, QStringLiteral("Ora"), QStringLiteral("Driver=QOCI"));
        catalogs.Save();
        QVERIFY(!contents(file).contains("plain"));
        QVERIFY(!contents(file).contains("Ora"));
        CDBCatalogsConfig again(file, QString(), key());
        again.GetSqlServerCatalogs();
        again.GetSqlServerConnectionString(QStringLiteral("Old"), &password);
        QCOMPARE(password, QStringLiteral("plain"));
    }

    // The script collects the messages of all three catalogs, so the expected sizes are running
    // totals: 1 after the missing file, 2 after the corrupt one, and still 2 after the fresh one.
    void badFilesAreReportedAndLeftAlone()
    {
        fw::PromptScript prompts;
        CDBCatalogsConfig missing(path(QStringLiteral("none/DBCatalogsConfig.xml")), QString(), key());
        QVERIFY(missing.GetSqlServerCatalogs().isEmpty());
        missing.AddCatalog(0, QStringLiteral("A"), QStringLiteral("Driver=QPSQL"));
        // After a failed load neither adding nor saving may create the file or ask again: the
        // three calls together give one message.
        missing.Save();
        QVERIFY(!QFileInfo::exists(missing.filePath()));
        QCOMPARE(prompts.texts().size(), 1);
        // Just the fixed start is compared; the contact that follows it is left open.
        QVERIFY(prompts.texts().first().startsWith(
            QLatin1String("Database configuration file not found.  Contact software provider at ")));

        const QString corrupt = path(QStringLiteral("corrupt.xml"));
        writeText(corrupt, "<DataSources><SqlServer>");
        CDBCatalogsConfig broken(corrupt, QString(), key());
        QVERIFY(broken.GetSqlServerCatalogs().isEmpty());
        QVERIFY(!broken.IsLoaded());
        broken.Save();
        // Saving after a failed parse must not replace the file, or a user could no longer repair
        // its content by hand.
        QCOMPARE(contents(corrupt), QByteArray("<DataSources><SqlServer>"));
        QCOMPARE(prompts.texts().size(), 2);

        // A user without a file of their own starts from the installed skeleton.
        const QString skeleton = path(QStringLiteral("skeleton.xml"));
        writeText(skeleton, Skeleton);
        // The user's own path does not exist here, not even its folder; the skeleton is loaded in
        // its place without a message.
        CDBCatalogsConfig fresh(path(QStringLiteral("fresh/DBCatalogsConfig.xml")), skeleton, key());
        QVERIFY(fresh.GetSqlServerCatalogs().isEmpty());
        QVERIFY(fresh.IsLoaded());
        QCOMPARE(prompts.texts().size(), 2);
    }
};

LEXARA_TEST(TestCatalogFile);

#include "tst_catalogfile.moc"
