/*
 * Checks how StartCommandLine::parse turns the program's arguments into a registration request, an
 * automation flag and a file name. rules_data() gives one row per case with the expected fields,
 * and rules() parses the row's arguments and compares each field with its column.
 */
#include "app/StartCommandLine.h"
#include "tests/support/TestMain.h"

#include <QtTest>

using Registration = StartCommandLine::Registration;
// QTest keeps table cells as meta-typed values, so the enum must be declared here, at file scope,
// before addColumn uses it.
Q_DECLARE_METATYPE(Registration)

class TestStartCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void rules_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<Registration>("registration");
        QTest::addColumn<bool>("automation");
        QTest::addColumn<QString>("file");

        const QString file = QStringLiteral("/home/u/docs/book.xml");
        QTest::newRow("plain start") << QStringList() << Registration::None << false << QString();
        QTest::newRow("file") << QStringList{file} << Registration::None << false << file;
        QTest::newRow("/RegServer last") << QStringList{"/RegServer"} << Registration::Register << false << QString();
        QTest::newRow("-regserver any case")
            << QStringList{"-rEgSeRvEr"} << Registration::Register << false << QString();
        QTest::newRow("--RegServer") << QStringList{"--RegServer"} << Registration::Register << false << QString();
        QTest::newRow("-UnregServer") << QStringList{"-UnregServer"} << Registration::Unregister << false << QString();
        QTest::newRow("file then switch") << QStringList{file, "/RegServer"} << Registration::Register << false << file;
        // A registration switch counts only as the last argument: "-x" behind it cancels it, a
        // file before it does not, and of two such switches the later one wins.
        QTest::newRow("another switch follows")
            << QStringList{"/RegServer", "-x"} << Registration::None << false << QString();
        QTest::newRow("unregister then register")
            << QStringList{"-UnregServer", "-RegServer"} << Registration::Register << false << QString();
        // A slash also begins a path, so the whole argument has to match the switch and not just
        // its end.
        QTest::newRow("path ending in RegServer") << QStringList{"/home/u/docs/RegServer"} << Registration::None
                                                  << false << QStringLiteral("/home/u/docs/RegServer");
        QTest::newRow("switch inside a word") << QStringList{"-RegServerX"} << Registration::None << false << QString();
        QTest::newRow("-Automation") << QStringList{"-Automation"} << Registration::None << true << QString();
        QTest::newRow("/embedding") << QStringList{"/embedding"} << Registration::None << true << QString();
        // Unlike registration, automation holds although an argument follows it.
        QTest::newRow("automation with a file")
            << QStringList{"--automation", file} << Registration::None << true << file;
    }

    void rules()
    {
        QFETCH(QStringList, arguments);
        const StartCommandLine line = StartCommandLine::parse(arguments);
        QTEST(line.registration, "registration");
        QTEST(line.automation, "automation");
        QTEST(line.fileName, "file");
        // Only automation suppresses the splash, so showSplash() is also true for the registration
        // rows.
        QCOMPARE(line.showSplash(), !line.automation);
    }
};

LEXARA_TEST(TestStartCommandLine);

#include "tst_startcommandline.moc"
