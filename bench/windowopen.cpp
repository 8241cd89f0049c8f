#include "bench/windowopen.h"

#include "app/documents/XmlDocTemplate.h"
#include "app/frame/CChildFrame.h"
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

XmlWindowSession::XmlWindowSession(const XmlFrameViews &views)
{
    // Not whatever the machine's user has set.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_settings.path()));
    m_preferences.Load();
    setCurrentPreferences(&m_preferences);
    fw::addExceptionTranslator(toolkitExceptionText);
    tc::EditorKit::instance().initialize();
    m_manager.addTemplate(createXmlDocTemplate([views] { return new CChildFrame(views); }));
}

XmlWindowSession::~XmlWindowSession()
{
    closeAll();
    tc::EditorKit::instance().shutdown();
    setCurrentPreferences(nullptr);
}

fw::Document *XmlWindowSession::open(const QString &path)
{
    fw::Document *document = m_manager.openDocumentFile(path, false);
    if (!document || !m_noMessageBoxes.texts().isEmpty()) {
        std::fprintf(stderr, "the document did not open: %s\n", qPrintable(m_noMessageBoxes.texts().join(u' ')));
        return nullptr;
    }
    return document;
}

void XmlWindowSession::closeAll()
{
    m_manager.closeAllDocuments();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

int openInWindow(const QString &path)
{
    XmlWindowSession session;
    QElapsedTimer timer;
    timer.start();
    if (!session.open(path))
        return 1;
    const double seconds = timer.nsecsElapsed() / 1e9;
    const double openMB = residentMB();
    session.closeAll();
    std::printf("%.3f %.1f %.1f\n", seconds, openMB, residentMB());
    return 0;
}
