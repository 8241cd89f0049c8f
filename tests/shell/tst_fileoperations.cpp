/*
 * Runs the trash, removal, renaming and property functions on real files below a temporary folder
 * and then looks at the disk, not just at the returned value. Each test builds its own subtree or
 * file names there. The trash location comes from an environment variable of the whole process, so
 * a test that uses the trash must set it before its first move.
 */
#include "platform/shell/FileOperations.h"
#include "platform/shell/FileProperties.h"
#include "tests/support/TestMain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

void writeFile(const QString &path, const QByteArray &bytes = "x")
{
    // Creates missing parent folders, so tests can name nested files directly; it also succeeds
    // when the folder is already there.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

// The trash is the one of a private data folder: XDG_DATA_HOME is set per test.
class TestFileOperations : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_folder;

    QString path(const QString &relative) const { return m_folder.path() + QLatin1Char('/') + relative; }

    // The variable outlasts the test that sets it, so a later test would otherwise go on using the
    // earlier trash.
    void useDataHome(const QString &folder) { qputenv("XDG_DATA_HOME", QFile::encodeName(folder)); }

private slots:
    void movesFilesAndFoldersToTheTrash()
    {
        // The data folder does not exist yet: it is made, never the current directory used.
        const QString dataHome = path(QStringLiteral("data"));
        useDataHome(dataHome);
        writeFile(path(QStringLiteral("work/a.xml")), "<a/>");
        writeFile(path(QStringLiteral("work/sub/b.xml")));
        QString error;
        QVERIFY2(shell::moveToTrash(path(QStringLiteral("work/a.xml")), &error), qPrintable(error));
        // A folder moves as a whole: b.xml is found below files/sub afterwards.
        QVERIFY(shell::moveToTrash(path(QStringLiteral("work/sub")), &error));
        QVERIFY(!QFile::exists(path(QStringLiteral("work/a.xml"))));
        QVERIFY(!QFile::exists(path(QStringLiteral("work/sub"))));
        QFile trashed(dataHome + QStringLiteral("/Trash/files/a.xml"));
        QVERIFY(trashed.open(QIODevice::ReadOnly));
        QCOMPARE(trashed.readAll(), QByteArray("<a/>"));
        QVERIFY(QFile::exists(dataHome + QStringLiteral("/Trash/files/sub/b.xml")));
        // In the freedesktop.org trash layout each entry in files has a partner in info with the
        // same name plus .trashinfo.
        QVERIFY(QFile::exists(dataHome + QStringLiteral("/Trash/info/a.xml.trashinfo")));
        QVERIFY(!QFile::exists(QDir::currentPath() + QStringLiteral("/files/a.xml")));
    }

    void aTrashThatCannotBeMadeLeavesTheFile()
    {
        // A data folder below a plain file can never be made.
        writeFile(path(QStringLiteral("blocker")));
        useDataHome(path(QStringLiteral("blocker/data")));
        writeFile(path(QStringLiteral("keep.xml")));
        QString error;
        QVERIFY(!shell::moveToTrash(path(QStringLiteral("keep.xml")), &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(QFile::exists(path(QStringLiteral("keep.xml"))));
        // An empty path and a missing file are failures too, not moves with nothing to do.
        QVERIFY(!shell::moveToTrash(QString(), &error));
        QVERIFY(!shell::moveToTrash(path(QStringLiteral("missing.xml")), &error));
    }

    void removesForGoodWithoutFollowingLinks()
    {
        writeFile(path(QStringLiteral("outside/precious.xml")));
        writeFile(path(QStringLiteral("gone/inner/c.xml")));
        // The link stands inside the folder to be removed and points outside it. The link has to
        // go, while the file behind it has to stay.
        QVERIFY(QFile::link(path(QStringLiteral("outside")), path(QStringLiteral("gone/link"))));
        QVERIFY(shell::removePermanently(path(QStringLiteral("gone"))));
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("gone"))));
        QVERIFY(QFile::exists(path(QStringLiteral("outside/precious.xml"))));
        // Qt treats an empty folder name as the current directory, so an empty path must be
        // refused.
        QVERIFY(!shell::removePermanently(QString()));
    }

    // A taken name makes the rename fail with both files intact: b.xml still holds "b", and a.xml
    // can then be renamed to the free name c.xml. Folders go through the same function.
    void renamesWithoutReplacing()
    {
        writeFile(path(QStringLiteral("r/a.xml")), "a");
        writeFile(path(QStringLiteral("r/b.xml")), "b");
        QString error;
        QVERIFY(!shell::renameEntry(path(QStringLiteral("r/a.xml")), path(QStringLiteral("r/b.xml")), &error));
        QVERIFY(error.contains(QLatin1String("already exists")));
        QFile b(path(QStringLiteral("r/b.xml")));
        QVERIFY(b.open(QIODevice::ReadOnly));
        QCOMPARE(b.readAll(), QByteArray("b"));
        QVERIFY(shell::renameEntry(path(QStringLiteral("r/a.xml")), path(QStringLiteral("r/c.xml")), &error));
        QVERIFY(QFile::exists(path(QStringLiteral("r/c.xml"))));
        QVERIFY(QDir().mkpath(path(QStringLiteral("r/folder"))));
        QVERIFY(shell::renameEntry(path(QStringLiteral("r/folder")), path(QStringLiteral("r/renamed")), &error));
        QVERIFY(QFileInfo(path(QStringLiteral("r/renamed"))).isDir());
    }

    void describesAFile()
    {
        writeFile(path(QStringLiteral("p/a.xml")), "<a/>");
        // Set explicitly, so that the result does not depend on the umask: read and write for the
        // owner, read for the group, which is rw-r-----.
        QFile::setPermissions(path(QStringLiteral("p/a.xml")), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
        const QList<QPair<QString, QString>> rows = shell::fileProperties(path(QStringLiteral("p/a.xml")));
        QHash<QString, QString> values;
        // The hash allows lookup by label but loses the order, so the first row, the file name, is
        // checked in the list itself.
        for (const auto &[label, value] : rows)
            values.insert(label, value);
        QCOMPARE(rows.first().second, QStringLiteral("a.xml"));
        QCOMPARE(values.value(QStringLiteral("Permissions")), QStringLiteral("rw-r-----"));
        // The content written above is four characters long.
        QVERIFY(values.value(QStringLiteral("Size")).contains(QLatin1String("4 bytes")));
        QVERIFY(values.value(QStringLiteral("Kind")).contains(QLatin1String("XML"), Qt::CaseInsensitive));
        // A missing file gives no rows at all, not rows with empty values.
        QVERIFY(shell::fileProperties(path(QStringLiteral("p/none.xml"))).isEmpty());
    }
};

LEXARA_TEST(TestFileOperations);
#include "tst_fileoperations.moc"
