#pragma once

#include "platform/framework/CommandTarget.h"

#include <QApplication>

namespace fw {

// The last target of every command, and the last resort for exceptions: one that reaches
// the event loop is logged and dropped.
class Application : public QApplication, public CommandTarget
{
    Q_OBJECT

public:
    Application(int &argc, char **argv);
    ~Application() override;

    bool notify(QObject *receiver, QEvent *event) override;
};

} // namespace fw
