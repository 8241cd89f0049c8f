#include "bench/windowopen.h"

#include "app/documents/XmlDocTemplate.h"
#include "app/frame/CChildFrame.h"
#include "app/frame/XmlFrameViews.h"
#include "app/preferences/CurrentPreferences.h"
#include "editor/kit/EditorKit.h"
#include "platform/framework/Document.h"
#include "platform/framework/Guarded.h"
#include "xmlutil/dom/ExceptionText.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <cstdio>
#include <unistd.h>

double residentMB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

BenchWindows::BenchWindows()
{
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings.path()));
    preferences.Load();
    setCurrentPreferences(&preferences);
    fw::addExceptionTranslator(toolkitExceptionText);
    tc::EditorKit::instance().initialize();
    manager.addTemplate(createXmlDocTemplate([] { return new CChildFrame(XmlFrameViews::placeholders()); }));
}

BenchWindows::~BenchWindows()
{
    manager.closeAllDocuments();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    tc::EditorKit::instance().shutdown();
    setCurrentPreferences(nullptr);
}

int openInWindow(const QString &path)
{
    BenchWindows windows;
    QElapsedTimer timer;
    timer.start();
    fw::Document *document = windows.manager.openDocumentFile(path, false);
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (!document || !windows.noMessageBoxes.texts().isEmpty()) {
        std::fprintf(stderr, "the document did not open: %s\n", qPrintable(windows.noMessageBoxes.texts().join(u' ')));
        return 1;
    }
    const double openMB = residentMB();
    windows.manager.closeAllDocuments();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    std::printf("%.3f %.1f %.1f\n", seconds, openMB, residentMB());
    return 0;
}
