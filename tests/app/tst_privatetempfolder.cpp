/*
 * Checks the folder that holds the program's temporary files. PrivateTempFolder::ensure makes it
 * with access for its owner only and returns its path, or an empty string when the folder is open
 * to others or is a symbolic link. removePlainFiles then deletes the regular files directly inside
 * and leaves subfolders and links alone. Each test works below a QTemporaryDir of its own.
 */
#include "app/PrivateTempFolder.h"
#include "tests/support/TestMain.h"

#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A failing QVERIFY marks the test as failed but returns only from this helper, so the calling
// test runs on.
void writeFile(const QString &path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x");
}

} // namespace

class TestPrivateTempFolder : public QObject
{
    Q_OBJECT

private slots:
    void ensureCreatesAPrivateFolder()
    {
        QTemporaryDir base;
        const QString folder = base.path() + QStringLiteral("/lexara");
        QCOMPARE(PrivateTempFolder::ensure(folder), folder);
        struct stat info{};
        // lstat does not follow links, so a link in the folder's place would be examined itself
        // and not its target.
        QCOMPARE(lstat(QFile::encodeName(folder).constData(), &info), 0);
        QCOMPARE(info.st_mode & 0777, 0700u);
        // A second call keeps the folder.
        QCOMPARE(PrivateTempFolder::ensure(folder), folder);
    }

    void refusesFoldersOthersControl()
    {
        QTemporaryDir base;
        const QString open = base.path() + QStringLiteral("/open");
        QVERIFY(QDir().mkdir(open));
        // Set separately, because the umask cuts the mode that mkdir gives: with 022 the folder
        // would only be 0755.
        chmod(QFile::encodeName(open).constData(), 0777);
        QVERIFY(PrivateTempFolder::ensure(open).isEmpty());

        const QString real = base.path() + QStringLiteral("/real");
        const QString link = base.path() + QStringLiteral("/link");
        // The real folder is accepted, so the refusal below is due to the link alone.
        QVERIFY(!PrivateTempFolder::ensure(real).isEmpty());
        QVERIFY(QFile::link(real, link));
        QVERIFY(PrivateTempFolder::ensure(link).isEmpty());
        QVERIFY(!PrivateTempFolder::removePlainFiles(link, getuid()));

        // Owned by someone else: the same folder, asked for another owner.
        QVERIFY(PrivateTempFolder::isPrivate(real, getuid()));
        QVERIFY(!PrivateTempFolder::isPrivate(real, getuid() + 1));
        writeFile(real + QStringLiteral("/kept.txt"));
        QVERIFY(!PrivateTempFolder::removePlainFiles(real, getuid() + 1));
        QVERIFY(QFile::exists(real + QStringLiteral("/kept.txt")));
    }

    void cleanupRemovesOnlyPlainFiles()
    {
        QTemporaryDir base;
        QTemporaryDir outside;
        const QString folder = PrivateTempFolder::ensure(base.path() + QStringLiteral("/lexara"));
        QVERIFY(!folder.isEmpty());
        writeFile(folder + QStringLiteral("/preview.html"));
        writeFile(folder + QStringLiteral("/.hidden"));
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/ftp.example.org/pub")));
        // A plain file two levels down, which must survive because the cleanup does not enter
        // subfolders.
        writeFile(folder + QStringLiteral("/ftp.example.org/pub/copy.xml"));
        QVERIFY(QDir().mkdir(folder + QStringLiteral("/empty")));
        const QString target = outside.path() + QStringLiteral("/target.xml");
        writeFile(target);
        QVERIFY(QFile::link(target, folder + QStringLiteral("/link.xml")));
        QVERIFY(QFile::link(outside.path(), folder + QStringLiteral("/linkedFolder")));

        QVERIFY(PrivateTempFolder::removePlainFiles(folder, getuid()));

        // Hidden is needed to notice a surviving ".hidden", and System lists links even when their
        // target is gone. Sorting by name fixes the order for the comparison.
        const QStringList left =
            QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        QCOMPARE(left, QStringList({"empty", "ftp.example.org", "link.xml", "linkedFolder"}));
        QVERIFY(QFile::exists(folder + QStringLiteral("/ftp.example.org/pub/copy.xml")));
        QVERIFY(QFile::exists(target));
    }
};

LEXARA_TEST(TestPrivateTempFolder);

#include "tst_privatetempfolder.moc"
