#include "bench/windowopen.h"

#include "app/documents/XmlDocTemplate.h"
#include "app/frame/CChildFrame.h"
#include "app/frame/XmlFrameViews.h"
#include "app/preferences/CurrentPreferences.h"
#include "app/preferences/LexaraPreferences.h"
#include "editor/kit/EditorKit.h"
#include "platform/framework/DocManager.h"
#include "platform/framework/Document.h"
#include "platform/framework/Guarded.h"
#include "platform/framework/PromptScript.h"
#include "xmlutil/dom/ExceptionText.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <unistd.h>

namespace {

double residentMB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

} // namespace

int openInWindow(const QString &path)
{
    // A new user's preferences (elements as tree items, the other kinds as grid rows), not
    // whatever the machine's user has set.
    QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings.path()));
    CLexaraPreferences preferences;
    preferences.Load();
    setCurrentPreferences(&preferences);
    fw::addExceptionTranslator(toolkitExceptionText);
    tc::EditorKit::instance().initialize();
    fw::PromptScript noMessageBoxes;
    fw::DocManager manager;
    manager.addTemplate(createXmlDocTemplate([] { return new CChildFrame(XmlFrameViews::placeholders()); }));
    QElapsedTimer timer;
    timer.start();
    fw::Document *document = manager.openDocumentFile(path, false);
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (!document || !noMessageBoxes.texts().isEmpty()) {
        std::fprintf(stderr, "the document did not open: %s\n", qPrintable(noMessageBoxes.texts().join(u' ')));
        setCurrentPreferences(nullptr);
        return 1;
    }
    const double openMB = residentMB();
    manager.closeAllDocuments();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    std::printf("%.3f %.1f %.1f\n", seconds, openMB, residentMB());
    tc::EditorKit::instance().shutdown();
    setCurrentPreferences(nullptr);
    return 0;
}
