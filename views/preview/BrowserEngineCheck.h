#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Whether the preview's browser engine can run in this process, decided before it is made: run
// as the root user with its sandbox on, the engine ends the whole program, and without its
// helper program it shows nothing. The reason it cannot, for the tab to show; empty when it can.
QString browserEngineRefusal(unsigned effectiveUser, const QProcessEnvironment &environment,
                             const QStringList &arguments, const QString &helperProgram);
// The same for this process.
QString browserEngineRefusal();
