/*
 * Checks the HVUtil helpers for paths, files, token lists and number parsing. The path tests work
 * on strings alone and expect both slash styles as separators, whatever the platform. The file
 * tests build real files, folders and locks inside a QTemporaryDir, which is deleted when the test
 * function returns. Most of the cases sit in _data tables, so a new case is usually one more row.
 */
#include "tests/support/TestMain.h"
#include "xmlutil/dom/HVUtil.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <clocale>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// The kinds HVUtil sees in a path, as one text for a table column.
QString kindsOf(const QString &path)
{
    // Asks all seven predicates instead of stopping at the first hit, so a row expecting "xml"
    // also fails when a second kind claims the path. Hits are joined in table order, and no hit
    // gives an empty string.
    QStringList kinds;
    // Plain function pointers fit here only because these HVUtil functions are static.
    const std::pair<bool (*)(const QString &), const char *> tests[] = {
        {HVUtil::IsXMLFile, "xml"},     {HVUtil::IsDTDFile, "dtd"}, {HVUtil::IsXSDFile, "xsd"},
        {HVUtil::IsXDRFile, "xdr"},     {HVUtil::IsXSLFile, "xsl"}, {HVUtil::IsTEXTFile, "text"},
        {HVUtil::IsEXCELFile, "excel"},
    };
    for (const auto &[test, name] : tests) {
        if (test(path))
            kinds << QString::fromLatin1(name);
    }
    return kinds.join(QLatin1Char(' '));
}

// An existing file is truncated. The QFile destructor flushes and closes, so the content is on
// disk, and no descriptor stays open, by the time the caller goes on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class TestFiles : public QObject
{
    Q_OBJECT

private slots:
    void fileKinds_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("kinds");
        QTest::newRow("capitals") << "C:\\a\\B.XML" << "xml";
        // The ending of the whole path decides, not a real extension: "noextxml" counts as xml
        // without having a dot.
        QTest::newRow("no dot") << "/tmp/noextxml" << "xml";
        QTest::newRow("xslt") << "style.xslt" << "xsl";
        QTest::newRow("xsl") << "style.Xsl" << "xsl";
        QTest::newRow("schemas and dtd") << "a.xsd" << "xsd";
        QTest::newRow("xdr") << "a.xdr" << "xdr";
        QTest::newRow("dtd") << "/x/a.dtd" << "dtd";
        QTest::newRow("csv") << "data.CSV" << "text";
        QTest::newRow("txt") << "notes.txt" << "text";
        QTest::newRow("workbook") << "book.xls" << "excel";
        // Endings are not matched by their beginning: "xlsx" starts with "xls" but gives no kind,
        // while "xslt" is accepted as xsl.
        QTest::newRow("newer workbook is not one") << "book.xlsx" << "";
        QTest::newRow("dotted folder, plain name") << "/home/u/my.xml/readme" << "";
        QTest::newRow("empty") << "" << "";
    }

    void fileKinds()
    {
        QFETCH(QString, path);
        QFETCH(QString, kinds);
        QCOMPARE(kindsOf(path), kinds);
    }

    void splitPaths_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::newRow("backslashes") << "C:\\a\\b.xml" << "C:\\a\\" << "b.xml";
        QTest::newRow("slashes") << "/home/u/b.xml" << "/home/u/" << "b.xml";
        // The last separator of either style splits the path, and the folder part keeps it, so
        // folder plus name gives the path again.
        QTest::newRow("mixed, last wins") << "C:\\a/b\\c.xml" << "C:\\a/b\\" << "c.xml";
        QTest::newRow("dotted folder") << "/home/u/my.docs/readme" << "/home/u/my.docs/" << "readme";
        // Without a separator both parts are empty, the name too. Callers holding a bare file name
        // can't expect to get it back from GetFileNamefromFilePath.
        QTest::newRow("bare name") << "b.xml" << "" << "";
        QTest::newRow("folder only") << "/home/u/" << "/home/u/" << "";
        QTest::newRow("root file") << "/b.xml" << "/" << "b.xml";
    }

    void splitPaths()
    {
        QFETCH(QString, path);
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QCOMPARE(HVUtil::GetFileDirfromFilePath(path), folder);
        QCOMPARE(HVUtil::GetFileNamefromFilePath(path), name);
    }

    void changeExtension_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("expected");
        QTest::newRow("windows path") << "C:\\a\\b.xml" << "xsl" << "" << "C:\\a\\b.xsl";
        // The suffix goes between the stem and the new dot: "b" + "_out" + ".xsl".
        QTest::newRow("with suffix") << "C:\\a\\b.xml" << "xsl" << "_out" << "C:\\a\\b_out.xsl";
        // An empty extension removes the dot as well, so the result is "b" and not "b.".
        QTest::newRow("strip") << "C:\\a\\b.xml" << "" << "" << "C:\\a\\b";
        QTest::newRow("last dot of the name") << "/a.b/c.tar.gz" << "zip" << "" << "/a.b/c.tar.zip";
        // A name without an extension gives an empty result, not the unchanged path, so callers
        // must check for that before using it. A dot in a folder name does not count, with either
        // slash style.
        QTest::newRow("no dot") << "readme" << "xml" << "" << "";
        QTest::newRow("dot only in folder") << "/home/u/my.docs/readme" << "xsd" << "" << "";
        QTest::newRow("dot only in windows folder") << "C:\\my.docs\\readme" << "" << "" << "";
        // A dot that begins the name marks a hidden file and not an extension, so there is nothing
        // to replace.
        QTest::newRow("hidden file") << "/home/u/.bashrc" << "xml" << "" << "";
        QTest::newRow("leading dot of a bare name") << ".profile" << "" << "" << "";
        // A trailing dot does count as an extension, an empty one, because a stem stands before
        // it.
        QTest::newRow("name ending in a dot") << "/home/u/b." << "xml" << "" << "/home/u/b.xml";
    }

    void changeExtension()
    {
        QFETCH(QString, path);
        QFETCH(QString, extension);
        QFETCH(QString, suffix);
        QFETCH(QString, expected);
        QCOMPARE(HVUtil::ChangeFileExtension(path, extension, suffix), expected);
        // With both texts empty, ChangeFileExtension and StripFileExtension have to agree. Three
        // rows reach this check, two of which expect an empty result.
        if (extension.isEmpty() && suffix.isEmpty())
            QCOMPARE(HVUtil::StripFileExtension(path), expected);
    }

    void readFileIntoString()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("crlf.xml"));
        // A line end split across the 1024-byte read blocks is still one line end.
        const QByteArray head = QByteArray(1023, 'a');
        // The 1023 letters fill bytes 0 to 1022, so '\r' is the last byte of the first block and
        // '\n' the first of the second. A reader that converts each block by itself would miss the
        // pair.
        writeFile(path, head + "\r\n<ä/>\r\nend");
        QCOMPARE(HVUtil::ReadFileIntoString(path), QString::fromUtf8(head + "\n<ä/>\nend"));
        // A missing file gives an empty string and no exception. QString treats null and empty as
        // equal here, so the result can't tell a missing file from an empty one.
        QCOMPARE(HVUtil::ReadFileIntoString(folder.filePath(QStringLiteral("missing.xml"))), QString());
    }

    void fileTests_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<bool>("open");
        QTest::addColumn<bool>("valid");
        QTest::newRow("missing") << "missing" << false << false;
        QTest::newRow("closed file") << "plain" << false << true;
        // The two answers are not opposites: a folder or a locked file is open and not valid,
        // while a missing or read-only file is neither. No row expects both to be true.
        QTest::newRow("folder") << "folder" << true << false;
        QTest::newRow("locked through another descriptor") << "locked" << true << false;
        QTest::newRow("office lock file beside it") << "office" << true << false;
        QTest::newRow("read-only file") << "readonly" << false << false;
    }

    void fileTests()
    {
        QFETCH(QString, setup);
        QFETCH(bool, open);
        QFETCH(bool, valid);
        if (setup == QLatin1String("readonly") && ::geteuid() == 0)
            QSKIP("root may write to read-only files");
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("doc.xml"));
        int lockHolder = -1;
        if (setup == QLatin1String("folder")) {
            QVERIFY(QDir().mkdir(path));
        } else if (setup != QLatin1String("missing")) {
            writeFile(path, "<a/>");
        }
        if (setup == QLatin1String("locked")) {
            // A flock lock belongs to the open file description, so this one conflicts with a lock
            // requested through another open() even inside the same process. A shared lock is
            // enough to keep out an exclusive one, and it needs no write access.
            lockHolder = ::open(QFile::encodeName(path).constData(), O_RDONLY);
            QCOMPARE(::flock(lockHolder, LOCK_SH), 0);
        } else if (setup == QLatin1String("office")) {
            // Nothing holds doc.xml itself in this row; a neighbour whose name is built from
            // "doc.xml" is enough to make it count as open.
            writeFile(folder.filePath(QStringLiteral(".~lock.doc.xml#")), "user");
        } else if (setup == QLatin1String("readonly")) {
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
        }
        QCOMPARE(HVUtil::IsFileOpen(path), open);
        QCOMPARE(HVUtil::IsFileValid(path), valid);
        // Closing the descriptor releases the lock, so this has to wait until both checks are
        // done.
        if (lockHolder >= 0)
            ::close(lockHolder);
        // The tests leave no lock behind.
        if (setup == QLatin1String("plain"))
            QVERIFY(!HVUtil::IsFileOpen(path));
    }

    void createDirMakesOneLevel()
    {
        QTemporaryDir folder;
        const QString one = folder.filePath(QStringLiteral("one"));
        const QString nested = folder.filePath(QStringLiteral("two/three"));
        QCOMPARE(HVUtil::CreateDir(one), one);
        // The path comes back even when nothing was created: "two" does not exist, so "two/three"
        // can't be made in one step. The return value therefore says nothing about success, and
        // callers have to look for the folder.
        QCOMPARE(HVUtil::CreateDir(nested), nested);
        QVERIFY(QFileInfo(one).isDir());
        QVERIFY(!QFileInfo::exists(nested));
    }

    void findTokenStringLocation_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("token");
        QTest::addColumn<int>("position");
        QTest::newRow("first") << "id,name,price" << "id" << 0;
        // Blanks around items are ignored when comparing. The result is not an index into the raw
        // text, where "price" starts at character 12, so it can't be used to cut the list.
        QTest::newRow("after trimmed items") << " id , name ,price" << "price" << 10;
        // Whole items are compared, so the beginning of "name" does not match.
        QTest::newRow("absent") << "id,name" << "nam" << -1;
        QTest::newRow("empty list") << "" << "id" << -1;
        // An empty token is not found, even though the list has an empty item between its two
        // commas.
        QTest::newRow("empty token") << "id,,name" << "" << -1;
    }

    void findTokenStringLocation()
    {
        QFETCH(QString, list);
        QFETCH(QString, token);
        QFETCH(int, position);
        QCOMPARE(HVUtil::FindTokenStringLocation(list, token, QLatin1Char(',')), position);
    }

    void localFoldersAreNoNetworkShares()
    {
        // Takes for granted that the root folder of the test machine is on a local file system.
        QCOMPARE(HVUtil::GetNetworkPathFromMapDrive(QStringLiteral("/")), QString());
        QCOMPARE(HVUtil::GetNetworkPathFromMapDrive(QString()), QString());
    }

    void numbersIgnoreTheLocale()
    {
        // A decimal comma locale, where one is installed.
        const QByteArray saved = std::setlocale(LC_NUMERIC, nullptr);
        // The text setlocale returns may be overwritten by the next call, which is why the old
        // name was copied first. If this locale is not installed, the call changes nothing and the
        // checks below run under the old one.
        std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
        const HVUtil util;
        // Under a decimal comma, C's strtof would stop at the dot and give 2. The leading blank is
        // skipped and the trailing "kg" ignored.
        QCOMPARE(util.StrTof(QStringLiteral(" 2.5kg")), 2.5f);
        QCOMPARE(util.StrToIntA(QStringLiteral("-42 items")), -42);
        QCOMPARE(util.StrToIntA(QStringLiteral("items")), 0);
        std::setlocale(LC_NUMERIC, saved.constData());
    }
};

LEXARA_TEST(TestFiles);
#include "tst_files.moc"
