/*
 * Shows a Form1 on the session bus; Form_Load runs before the form is visible, and exec supplies
 * the exit code.
 */
#include "sampler/Form1.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Sampler"));
    QApplication::setApplicationVersion(QStringLiteral("1.0"));
    sampler::Form1 form(QDBusConnection::sessionBus());
    form.Form_Load();
    form.show();
    return application.exec();
}
