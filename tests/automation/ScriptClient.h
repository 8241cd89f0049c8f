#pragma once

#include "tests/support/TestPaths.h"

#include <QProcess>
#include <QStringList>
#include <QtTest>

#include <functional>

// A python3-dbus client script of this folder, run while this process's event loop goes on (an
// editor in this process serves it). A line "PAUSE" from the script runs onPause, then lets
// the script go on.
struct ScriptRun
{
    int exitCode = -1;
    QString errors;
};

inline ScriptRun runClientScript(const QString &script, const QStringList &arguments,
                                 const std::function<void()> &onPause = {}, int timeoutMs = 120000)
{
    QProcess client;
    // The system's interpreter: python3-dbus is a package of the system's Python.
    client.start(QStringLiteral("/usr/bin/python3"),
                 QStringList{QStringLiteral(LEXARA_SOURCE_DIR "/tests/automation/") + script} + arguments);
    QObject::connect(&client, &QProcess::readyReadStandardOutput, &client, [&] {
        while (client.canReadLine()) {
            if (client.readLine().trimmed() == "PAUSE") {
                if (onPause)
                    onPause();
                client.write("\n");
            }
        }
    });
    if (!client.waitForStarted()
        || !QTest::qWaitFor([&] { return client.state() == QProcess::NotRunning; }, timeoutMs)) {
        client.kill();
        client.waitForFinished();
    }
    return {client.exitStatus() == QProcess::NormalExit ? client.exitCode() : -1,
            QString::fromUtf8(client.readAllStandardError())};
}
