#include "platform/files/FileDescriptor.h"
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
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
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
    // Pipes, sockets and broken links included.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// Closes the folder to new files while its one file stays writable, for the user "nobody"
// of FilePermissionsApply (and for any user that is not root).
bool refuseNewFiles(const QString &folder, const QString &file)
{
    return FilePermissionsApply::grantToEveryone(file, ReadWriteOwner)
           && FilePermissionsApply::grantToEveryone(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
}

// Runs a save of 4 MB of new text into the file in a child process that the system stops at its
// file-size limit of 1 MB.
QProcess::ExitStatus saveStoppedAtOneMegabyte(const QString &path, bool asOrdinaryUser)
{
    QProcess child;
    child.setProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/save_child"));
    child.setArguments({path, QString::number(4 * 1024 * 1024)});
    child.setChildProcessModifier([asOrdinaryUser] {
        const rlimit limit{1024 * 1024, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &limit);
        if (asOrdinaryUser && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(3);
    });
    child.start();
    child.waitForFinished(60000);
    return child.exitStatus();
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

    // A file of the program's own folder takes the place of a link there; what it led to stays.
    void replacedLinkLeavesItsTarget()
    {
        QTemporaryDir dir;
        const QString outside = dir.filePath(QStringLiteral("outside.xml"));
        QVERIFY(writeFile(outside, OldText));
        const QString link = dir.filePath(QStringLiteral("copy.xml"));
        QVERIFY(QFile::link(outside, link));
        QCOMPARE(files::saveWhole(link, "new", 0600, files::FileSave::Links::Replaced), QString());
        QVERIFY(!QFileInfo(link).isSymLink());
        QCOMPARE(contentOf(link), QByteArray("new"));
        QCOMPARE(contentOf(outside), OldText);
        QCOMPARE(entriesOf(dir.path()), (QStringList{"copy.xml", "outside.xml"}));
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

    // A path that leads to a pipe, a device or a socket is not saved to, and what is there stays.
    void refusesWhatIsNoRegularFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("named pipe") << "fifo"
                                    << "it is a named pipe, not a regular file";
        QTest::newRow("device, through a link") << "device"
                                                << "it is a device, not a regular file";
        QTest::newRow("socket") << "socket"
                                << "it is a socket, not a regular file";
    }

    void refusesWhatIsNoRegularFile()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("doc.xml"));
        const QByteArray encoded = QFile::encodeName(path);
        files::FileDescriptor socket;
        if (kind == u"fifo") {
            QCOMPARE(mkfifo(encoded.constData(), 0600), 0);
        } else if (kind == u"device") {
            QVERIFY(QFile::link(QStringLiteral("/dev/full"), path));
        } else {
            socket.reset(::socket(AF_UNIX, SOCK_STREAM, 0));
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            qstrncpy(address.sun_path, encoded.constData(), sizeof address.sun_path);
            QCOMPARE(bind(socket.get(), reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
        }
        struct stat before{};
        QCOMPARE(stat(encoded.constData(), &before), 0);
        QCOMPARE(saveText(path, OldText), reason);
        struct stat after{};
        QCOMPARE(stat(encoded.constData(), &after), 0);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(entriesOf(dir.path()), QStringList{"doc.xml"});
    }

    // A save killed in the middle of writing a new file beside the old one leaves nothing there.
    void killedSaveLeavesNothingBeside()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("doc.xml"));
        QVERIFY(writeFile(path, OldText));
        QCOMPARE(saveStoppedAtOneMegabyte(path, false), QProcess::CrashExit);
        QCOMPARE(entriesOf(dir.path()), QStringList{"doc.xml"});
        QCOMPARE(contentOf(path), OldText);
    }

    // Where the file system has no unnamed files a killed save leaves its hidden temporary; the
    // next save of that file removes it, and only what is certainly such a leftover.
    void nextSaveRemovesLeftTemporaries()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("doc.xml"));
        QVERIFY(writeFile(path, OldText));
        const QString left = dir.filePath(QStringLiteral(".doc.xml.lexara-k3x9a1"));
        const QString held = dir.filePath(QStringLiteral(".doc.xml.lexara-zz01"));
        const QString link = dir.filePath(QStringLiteral(".doc.xml.lexara-link"));
        const QString otherFile = dir.filePath(QStringLiteral(".doc.xml.lexara-"));
        const QString otherProgram = dir.filePath(QStringLiteral(".doc.xml.swp"));
        const QString otherName = dir.filePath(QStringLiteral(".other.xml.lexara-k3x9a1"));
        for (const QString &file : {left, held, otherFile, otherProgram, otherName})
            QVERIFY(writeFile(file, "partial"));
        QVERIFY(QFile::link(left, link));
        // A save still running holds its temporary.
        QFile running(held);
        QVERIFY(running.open(QIODevice::ReadOnly));
        QCOMPARE(flock(running.handle(), LOCK_EX | LOCK_NB), 0);

        QCOMPARE(saveText(path, "<r>new</r>"), QString());
        QCOMPARE(contentOf(path), QByteArray("<r>new</r>"));
        QCOMPARE(entriesOf(dir.path()), (QStringList{".doc.xml.lexara-", ".doc.xml.lexara-link", ".doc.xml.lexara-zz01",
                                                     ".doc.xml.swp", ".other.xml.lexara-k3x9a1", "doc.xml"}));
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

        // As an ordinary user: root would make its new file in any folder.
        QCOMPARE(saveStoppedAtOneMegabyte(path, true), QProcess::CrashExit);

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
