#include "tests/automation/ScriptClient.h"
#include "tests/support/TestMain.h"

#include <QtTest>

// The real program, registered into a private data folder and started by a private bus for
// its clients: it ends once its last object is released or its client leaves, and keeps
// running once the user sees it.
class TestAutomationActivation : public QObject
{
    Q_OBJECT

private slots:
    void startedForClients_data()
    {
        QTest::addColumn<QString>("scenario");
        for (const char *scenario : {"registration", "gdbus_single_calls", "release_ends_program",
                                     "disconnect_ends_program", "shown_program_stays"})
            QTest::newRow(scenario) << QString::fromLatin1(scenario);
    }

    void startedForClients()
    {
        QFETCH(QString, scenario);
        const ScriptRun run =
            runClientScript(QStringLiteral("activation.py"), {QStringLiteral(LEXARA_PROGRAM), scenario});
        QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
    }
};

LEXARA_TEST(TestAutomationActivation);

#include "tst_activation.moc"
