/*
 * Checks the parser for FTP directory listings, first line by line and then on a whole listing.
 * The table feeds Unix-style and DOS-style lines with the expected name, kind and size, along with
 * lines that must give no entry. The last test joins good and unreadable lines to show that one
 * bad line does not spoil the rest.
 */
#include "platform/net/FtpListing.h"
#include "tests/support/TestMain.h"

#include <QtTest>

class TestFtpListing : public QObject
{
    Q_OBJECT

private slots:
    void readsOneLine_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("read");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<qint64>("size");

        QTest::newRow("unix file") << QByteArray("-rw-r--r--   1 owner group      1234 Jan 01 12:00 a.xml") << true
                                   << "a.xml" << false << qint64(1234);
        // Older entries carry a year in place of the time, so the last date field may be either.
        QTest::newRow("unix folder, year")
            << QByteArray("drwxr-xr-x 2 owner group 4096 Dec 17  2023 docs") << true << "docs" << true << qint64(4096);
        // The two spaces inside the name are kept, while the single carriage return at the end is
        // dropped as part of the line end.
        QTest::newRow("name with spaces") << QByteArray("-rw-r--r-- 1 o g 5 Mar 3 09:10 my  notes.xml\r") << true
                                          << "my  notes.xml" << false << qint64(5);
        // With the group left out there is one field fewer before the size, so the size cannot be
        // found by counting from the left: here it is the fourth field, in the row above the
        // fifth.
        QTest::newRow("no group") << QByteArray("-rw-r--r-- 1 owner 77 Feb 28 23:59 b.dtd") << true << "b.dtd" << false
                                  << qint64(77);
        // The name ends before the arrow and the target is dropped. A link counts as no folder.
        QTest::newRow("link") << QByteArray("lrwxrwxrwx 1 o g 9 Jan 1 12:00 c.xml -> real.xml") << true << "c.xml"
                              << false << qint64(9);
        QTest::newRow("utf-8 name") << QByteArray("-rw-r--r-- 1 o g 3 Jan 1 12:00 caf\xc3\xa9.xml") << true
                                    << QString::fromUtf8("caf\xc3\xa9.xml") << false << qint64(3);
        // DOS listings give no size for a folder; -1 says unknown, as opposed to an empty file's
        // 0.
        QTest::newRow("dos folder") << QByteArray("01-31-24  09:15AM       <DIR>          pub docs") << true
                                    << "pub docs" << true << qint64(-1);
        QTest::newRow("dos file, 4-digit year") << QByteArray("12-01-2023  11:05PM              2048 report.xsd")
                                                << true << "report.xsd" << false << qint64(2048);

        // Where the second column is false, the values after it are only fillers: readsOneLine()
        // returns before it fetches them.
        QTest::newRow("total line") << QByteArray("total 12") << false << "" << false << qint64(0);
        QTest::newRow("unknown format") << QByteArray("+i8388621.29609,m824255902,/,\tdev") << false << "" << false
                                        << qint64(0);
        QTest::newRow("dot") << QByteArray("drwxr-xr-x 2 o g 4096 Jan 1 12:00 .") << false << "" << false << qint64(0);
        QTest::newRow("dot dot") << QByteArray("drwxr-xr-x 2 o g 4096 Jan 1 12:00 ..") << false << "" << false
                                 << qint64(0);
        // An entry's name is a single path component. With a slash in it, the entry could point
        // outside the listed folder, so the line is refused and not shortened.
        QTest::newRow("escaping name") << QByteArray("-rw-r--r-- 1 o g 1 Jan 1 12:00 ../../etc/x") << false << ""
                                       << false << qint64(0);
        QTest::newRow("absolute name") << QByteArray("01-31-24  09:15AM  12 /etc/x") << false << "" << false
                                       << qint64(0);
        QTest::newRow("control character")
            << QByteArray("-rw-r--r-- 1 o g 1 Jan 1 12:00 a\x1b[2Jb.xml") << false << "" << false << qint64(0);
        QTest::newRow("line end CR LF") << QByteArray("-rw-r--r-- 1 o g 1 Jan 1 12:00 a.xml\r\n") << true << "a.xml"
                                        << false << qint64(1);
        // One carriage return is taken as the line end; the second then belongs to the name, and a
        // control character there refuses the line.
        QTest::newRow("name ending in a carriage return")
            << QByteArray("-rw-r--r-- 1 o g 1 Jan 1 12:00 a.xml\r\r") << false << "" << false << qint64(0);
        QTest::newRow("dos name ending in a carriage return")
            << QByteArray("01-31-24  09:15AM  12 a.xml\r\r\n") << false << "" << false << qint64(0);
        // The bytes ff and fe occur nowhere in valid UTF-8.
        QTest::newRow("invalid utf-8") << QByteArray("-rw-r--r-- 1 o g 1 Jan 1 12:00 \xff\xfe.xml") << false << ""
                                       << false << qint64(0);
        // A device line has two numbers, major and minor, where a file has its size.
        QTest::newRow("device") << QByteArray("crw-rw-rw- 1 o g 1, 3 Jan 1 12:00 null.xml") << false << "" << false
                                << qint64(0);
    }

    void readsOneLine()
    {
        QFETCH(QByteArray, line);
        QFETCH(bool, read);
        const std::optional<net::FtpEntry> entry = net::parseFtpListLine(line);
        QCOMPARE(entry.has_value(), read);
        // There is no entry to look into when the line was refused as expected.
        if (!read)
            return;
        QFETCH(QString, name);
        QFETCH(bool, folder);
        QFETCH(qint64, size);
        QCOMPARE(entry->name, name);
        QCOMPARE(entry->isFolder, folder);
        QCOMPARE(entry->size, size);
    }

    void keepsTheServersOrderAndSkipsWhatItCannotRead()
    {
        // Three lines are skipped: the total, the garbage and the empty one. The names are out of
        // alphabetical order to show that nothing sorts them, and the last line has no line end
        // but is still read.
        const QByteArray listing = "total 3\r\n"
                                   "-rw-r--r-- 1 o g 1 Jan 1 12:00 z.xml\r\n"
                                   "garbage line\r\n"
                                   "drwxr-xr-x 2 o g 4096 Jan 1 12:00 a\r\n"
                                   "\r\n"
                                   "-rw-r--r-- 1 o g 1 Jan 1 12:00 m.xml";
        const QList<net::FtpEntry> entries = net::parseFtpListing(listing);
        QStringList names;
        for (const net::FtpEntry &entry : entries)
            names << entry.name;
        QCOMPARE(names, (QStringList{"z.xml", "a", "m.xml"}));
    }
};

LEXARA_TEST(TestFtpListing);

#include "tst_ftplisting.moc"
