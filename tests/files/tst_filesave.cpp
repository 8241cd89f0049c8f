#include "platform/files/FileSave.h"
#include "platform/files/FileStamp.h"
#include "platform/files/SavedCopy.h"
#include "tests/files/SmallDisk.h"
#include "tests/support/FilePermissionsApply.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/OpenDataFolder.h"
#include "tests/support/TestMain.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr QFileDevice::Permissions ReadWriteOwner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// The file of the reported loss: 19 bytes, to be replaced by far more than the disk holds.
const QByteArray OldText = "<r>old version</r>\n";

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QString saveText(const QString &path, const QByteArray &text)
{
    files::FileSave save(path);
    if (save.open() && save.write(text.left(text.size() / 2)) && save.write(text.mid(text.size() / 2)) && save.commit())
        return QString();
    return save.errorString().isEmpty() ? QStringLiteral("failed without a reason") : save.errorString();
}

QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// Closes the folder to new files while its one file stays writable, for the user "nobody"
// of FilePermissionsApply (and for any user that is not root).
bool refuseNewFiles(const QString &folder, const QString &file)
{
    return FilePermissionsApply::grantToEveryone(file, ReadWriteOwner)
           && FilePermissionsApply::grantToEveryone(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
}

enum class Fault {
    SizeLimit,
    SizeLimitInPlace,
    FullDisk,
    FullDiskInPlace,
    ReadOnlyFile,
    MissingFolder,
    FolderInItsPlace
};

} // namespace

class TestFileSave : public QObject
{
    Q_OBJECT

private slots:
    // Named as the program is: a save's copies go to the program's data folder.
    void initTestCase()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("Halvery"));
        QCoreApplication::setApplicationName(QStringLiteral("Lexara"));
    }

    void replacesTheFileWhole()
    {
        QTemporaryDir dir;
        const QString fresh = dir.filePath(QStringLiteral("new \u00e9.xml"));
        QCOMPARE(saveText(fresh, "one"), QString());
        QCOMPARE(contentOf(fresh), QByteArray("one"));
        // A new file gets the user's usual permissions.
        QVERIFY(writeFile(dir.filePath(QStringLiteral("usual")), "x"));
        QCOMPARE(QFile::permissions(fresh), QFile::permissions(dir.filePath(QStringLiteral("usual"))));

        // A replaced file keeps its permissions; a symbolic link keeps leading to it.
        const QString kept = dir.filePath(QStringLiteral("kept.xml"));
        QVERIFY(writeFile(kept, OldText));
        QVERIFY(QFile::setPermissions(kept, ReadWriteOwner | QFileDevice::ReadGroup));
        const QFileDevice::Permissions permissions = QFile::permissions(kept);
        const QString link = dir.filePath(QStringLiteral("link.xml"));
        QVERIFY(QFile::link(kept, link));
        QCOMPARE(saveText(link, "two"), QString());
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(contentOf(kept), QByteArray("two"));
        QCOMPARE(QFile::permissions(kept), permissions);
        QCOMPARE(entriesOf(dir.path()), (QStringList{"kept.xml", "link.xml", "new \u00e9.xml", "usual"}));
    }

    // Whatever stops a save, the old file stays as it was, nothing is left beside it, and the
    // message is the system's reason.
    void failuresKeepTheOldFile_data()
    {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<QString>("reason");
        QTest::newRow("file-size limit") << Fault::SizeLimit << "File too large";
        QTest::newRow("file-size limit, written in place") << Fault::SizeLimitInPlace << "File too large";
        QTest::newRow("full disk") << Fault::FullDisk << "No space left on device";
        QTest::newRow("full disk, no free entry: in place") << Fault::FullDiskInPlace << "No space left on device";
        QTest::newRow("read-only file") << Fault::ReadOnlyFile << "Permission denied";
        QTest::newRow("missing folder") << Fault::MissingFolder << "No such file or directory";
        QTest::newRow("a folder of that name") << Fault::FolderInItsPlace << "Is a directory";
    }

    void failuresKeepTheOldFile()
    {
        QFETCH(Fault, fault);
        QFETCH(QString, reason);
        const QByteArray newText(200 * 1024, 'n');
        OpenDataFolder data;
        std::optional<SmallDisk> disk;
        if (fault == Fault::FullDisk || fault == Fault::FullDiskInPlace) {
            disk.emplace(fault == Fault::FullDisk ? "size=64k" : "size=64k,nr_inodes=2");
            if (!disk->isMounted())
                QSKIP("no right to mount a small disk here");
        }
        QTemporaryDir dir;
        const QString folder = disk ? disk->path() : dir.path();
        QVERIFY(FilePermissionsApply::grantToEveryone(folder, ReadWriteOwner | QFileDevice::ExeOwner));
        QString path = folder + QStringLiteral("/doc.xml");
        if (fault == Fault::FolderInItsPlace)
            QVERIFY(QDir(folder).mkdir(QStringLiteral("doc.xml")));
        else if (fault == Fault::MissingFolder)
            path = folder + QStringLiteral("/missing/doc.xml");
        else
            QVERIFY(writeFile(path, OldText) && FilePermissionsApply::grantToEveryone(path, ReadWriteOwner));
        if (fault == Fault::SizeLimitInPlace)
            QVERIFY(refuseNewFiles(folder, path));
        if (fault == Fault::ReadOnlyFile)
            QVERIFY(FilePermissionsApply::grantToEveryone(path, QFileDevice::ReadOwner));
        const QStringList before = entriesOf(folder);

        QString error;
        {
            FilePermissionsApply asAUser;
            std::optional<FileSizeLimit> limit;
            if (fault == Fault::SizeLimit || fault == Fault::SizeLimitInPlace)
                limit.emplace(4096);
            error = saveText(path, newText);
        }
        QCOMPARE(error, reason);
        QCOMPARE(entriesOf(folder), before);
        if (QFileInfo(path).isFile())
            QCOMPARE(contentOf(path), OldText);
        QCOMPARE(entriesOf(files::savedCopiesFolder()), QStringList());
        QVERIFY(files::takeUnfinishedSaveCopies(path).isEmpty());
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    // A folder that takes no new file still has its writable files saved: written over in place,
    // longer or shorter than before.
    void folderThatTakesNoNewFile_data()
    {
        QTest::addColumn<bool>("onSmallDisk");
        QTest::addColumn<QByteArray>("newText");
        QTest::newRow("no write permission, longer") << false << QByteArray(100 * 1024, 'n');
        QTest::newRow("no write permission, shorter") << false << QByteArray("<r/>");
        QTest::newRow("no free entry, longer") << true << QByteArray(8 * 1024, 'n');
        QTest::newRow("no free entry, shorter") << true << QByteArray("<r/>");
    }

    void folderThatTakesNoNewFile()
    {
        QFETCH(bool, onSmallDisk);
        QFETCH(QByteArray, newText);
        OpenDataFolder data;
        std::optional<SmallDisk> disk;
        if (onSmallDisk) {
            disk.emplace("size=64k,nr_inodes=2");
            if (!disk->isMounted())
                QSKIP("no right to mount a small disk here");
        }
        QTemporaryDir dir;
        const QString folder = disk ? disk->path() : dir.path();
        const QString path = folder + QStringLiteral("/doc.xml");
        QVERIFY(writeFile(path, OldText));
        QVERIFY(refuseNewFiles(folder, path));
        const quint64 inode = files::FileStamp::of(path).inode;
        {
            FilePermissionsApply asAUser;
            QCOMPARE(saveText(path, newText), QString());
        }
        QCOMPARE(contentOf(path), newText);
        QCOMPARE(files::FileStamp::of(path).inode, inode);
        QCOMPARE(entriesOf(folder), QStringList{"doc.xml"});
        QCOMPARE(entriesOf(files::savedCopiesFolder()), QStringList());
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    // The program stopped in the middle of writing a file over in place (here by the system, at
    // its file-size limit): the old text is kept whole, and is found once by the file's path.
    void interruptedSaveLeavesTheOldTextWhole()
    {
        OpenDataFolder data;
        QTemporaryDir dir;
        QVERIFY(FilePermissionsApply::grantToEveryone(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        const QString path = dir.filePath(QStringLiteral("doc.xml"));
        const QByteArray oldText = OldText.repeated(1000);
        QVERIFY(writeFile(path, oldText));
        QVERIFY(refuseNewFiles(dir.path(), path));

        QProcess child;
        child.setProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/save_child"));
        child.setArguments({path, QString::number(4 * 1024 * 1024)});
        child.setChildProcessModifier([] {
            const rlimit limit{1024 * 1024, RLIM_INFINITY};
            setrlimit(RLIMIT_FSIZE, &limit);
            // As an ordinary user: root would make its new file in any folder.
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
                _exit(3);
        });
        child.start();
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);

        const QByteArray torn = contentOf(path);
        QVERIFY(torn != oldText && torn.size() == 1024 * 1024);
        const QStringList copies = files::takeUnfinishedSaveCopies(path);
        QCOMPARE(copies.size(), 1);
        QVERIFY(copies.first().startsWith(files::savedCopiesFolder()));
        QCOMPARE(contentOf(copies.first()), oldText);
        QVERIFY(files::takeUnfinishedSaveCopies(path).isEmpty());
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
};

LEXARA_TEST(TestFileSave);

#include "tst_filesave.moc"
