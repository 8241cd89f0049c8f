#include "app/CTipDlg.h"
#include "app/LexaraApp.h"
#include "app/StartCommandLine.h"
#include "documents/FreedMemory.h"
#include "app/look/FlatStyle.h"
#include "platform/framework/Application.h"
#include "platform/framework/Prompt.h"

#include <QStringList>
#include <cstdio>

namespace {

QStringList argumentsAfterProgram(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

// A screen someone looks at: offscreen drawing has no one to click a message away.
bool hasDisplay()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.startsWith("offscreen") || platform.startsWith("minimal"))
        return false;
    return !platform.isEmpty() || !qEnvironmentVariableIsEmpty("DISPLAY")
           || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// Whether the window system Qt will ask for is there: xcb needs DISPLAY, wayland
// WAYLAND_DISPLAY, the default either; other platforms (offscreen, vnc, ...) need neither.
bool hasWindowSystem()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    const bool x11 = !qEnvironmentVariableIsEmpty("DISPLAY");
    const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (platform.isEmpty())
        return x11 || wayland;
    if (platform.startsWith("xcb"))
        return x11;
    if (platform.startsWith("wayland"))
        return wayland;
    return true;
}

// Registration runs from installers too, often without a display: messages go to standard
// error then, and nothing waits for a click.
void prepareHeadlessRegistration()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    fw::Prompt::setHandler([](const fw::Prompt::Request &request) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(request.text));
        return fw::Prompt::safeAnswer(request.buttons);
    });
}

} // namespace

int main(int argc, char **argv)
{
    tuneAllocatorForDocuments();
    const QStringList arguments = argumentsAfterProgram(argc, argv);
    const bool registration = StartCommandLine::parse(arguments).registration != StartCommandLine::Registration::None;
    if (registration && !hasDisplay())
        prepareHeadlessRegistration();
    else if (!hasWindowSystem()) {
        // Qt would abort with a message about reinstalling the program.
        std::fprintf(stderr, "Lexara needs a graphical session: no display was found (DISPLAY and "
                             "WAYLAND_DISPLAY are not set).\n");
        return 1;
    }
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // The settings key and the per-user data folder: "Halvery", then the program.
    QCoreApplication::setOrganizationName(QStringLiteral("Halvery"));
    QCoreApplication::setApplicationName(QStringLiteral("Lexara"));
    fw::Application application(argc, argv);
    QApplication::setStyle(new look::FlatStyle);

    CLexaraApp app(arguments);
    // Offscreen nobody reads the tip at start-up; the Help menu still shows it.
    app.setTipDialogRunner([&app, display = hasDisplay()](bool atStartup) {
        CTipDlg tips(app.mainFrame());
        if (!atStartup || (tips.m_bStartup && display))
            tips.DoModal();
    });
    if (!app.InitInstance())
        return app.ExitInstance();
    application.exec();
    return app.ExitInstance();
}
