#include "tests/automation/ScriptClient.h"
#include "tests/support/TestMain.h"

#include <QtTest>

#include <unistd.h>

// The real program, registered into a private data folder and started by a private bus for
// its clients: it ends once its last object is released or its client leaves, keeps running
// once the user sees it until closed and released, and serves no other user.
class TestAutomationActivation : public QObject
{
    Q_OBJECT

private slots:
    void startedForClients_data()
    {
        QTest::addColumn<QString>("scenario");
        for (const char *scenario : {"registration", "gdbus_single_calls", "release_ends_program",
                                     "disconnect_ends_program", "shown_program_stays", "exit_waits_for_release",
                                     "other_user_refused", "killed_client_ends_hidden_editor"})
            QTest::newRow(scenario) << QString::fromLatin1(scenario);
    }

    void startedForClients()
    {
        QFETCH(QString, scenario);
        if (scenario == QStringLiteral("other_user_refused") && geteuid() != 0)
            QSKIP("only root can run a client as another user");
        const ScriptRun run =
            runClientScript(QStringLiteral("activation.py"), {QStringLiteral(LEXARA_PROGRAM), scenario});
        QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
    }
};

LEXARA_TEST(TestAutomationActivation);

#include "tst_activation.moc"
