#include "platform/framework/Application.h"
#include "tests/support/TestMain.h"

#include <QDir>
#include <QTemporaryDir>

// The shell's tests: every folder the program writes (settings, data, the temporary folder)
// lies in a private temporary folder, for this process and the program runs it starts.
struct PrivateHome
{
    PrivateHome()
    {
        for (const char *variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"}) {
            const QString folder = home.path() + QLatin1Char('/') + QString::fromLatin1(variable);
            QDir().mkpath(folder);
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            qputenv(variable, QFile::encodeName(folder));
        }
        QCoreApplication::setOrganizationName(QStringLiteral("Halvery"));
        QCoreApplication::setApplicationName(QStringLiteral("Lexara"));
    }

    QTemporaryDir home;
};

LEXARA_TEST_PROGRAM(fw::Application, PrivateHome);
