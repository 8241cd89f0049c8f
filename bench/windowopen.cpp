/*
 * Sets up the document framework for benchmark runs and measures windows opened through it. A
 * BenchWindows has to exist before a document opens, because its constructor registers the
 * preferences, the exception texts, the editor kit and the template; its destructor closes the
 * documents before it takes the kit and the preferences away. openInWindow and showSourceTab each
 * make their own and print one line of figures, and both return 1 when the opening fails or brings
 * up a message.
 */
#include "bench/windowopen.h"

#include "documents/CLexaraDoc.h"
#include "documents/XmlDocTemplate.h"
#include "app/frame/CChildFrame.h"
#include "app/frame/LexaraMainTab.h"
#include "app/frame/XmlFrameViews.h"
#include "preferences/CurrentPreferences.h"
#include "bench/Timing.h"
#include "editor/kit/EditorKit.h"
#include "platform/dom/Serializer.h"
#include "platform/framework/Document.h"
#include "platform/framework/Guarded.h"
#include "views/source/CSourceView.h"
#include "xmlutil/dom/ExceptionText.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>

double residentMB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    // The second field of statm counts resident pages: 25600 pages of 4096 bytes give 100 MB. A
    // missing field reads as an empty array and gives 0.
    return fields.value(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

BenchWindows::BenchWindows()
{
    // Has to come before Load, so that the configuration directory is the fresh temporary folder
    // and not the user's own.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings.path()));
    preferences.Load();
    setCurrentPreferences(&preferences);
    fw::addExceptionTranslator(toolkitExceptionText);
    tc::EditorKit::instance().initialize();
    manager.addTemplate(createXmlDocTemplate([] { return new CChildFrame(XmlFrameViews::standard()); }));
}

BenchWindows::~BenchWindows()
{
    manager.closeAllDocuments();
    // Objects released with deleteLater wait for this event; sending it here destroys them while
    // the editor kit and the preferences still exist.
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
    if (!document || !windows.noMessageBoxes.texts().isEmpty()) {
        std::fprintf(stderr, "the document did not open: %s\n", qPrintable(windows.noMessageBoxes.texts().join(u' ')));
        return 1;
    }
    // Until the tree is on screen: the window shown, laid out and painted.
    QWidget *window = document->views().first()->frame();
    window->resize(1200, 800);
    window->show();
    QCoreApplication::processEvents();
    const double seconds = timer.nsecsElapsed() / 1e9;
    // Read after the opening time is taken and before the timer restarts, so reading statm counts
    // in neither figure.
    const double openMB = residentMB();
    timer.restart();
    windows.manager.closeAllDocuments();
    // Part of the timed close: without it, widgets waiting for deferred deletion would be missing
    // from the close time and still count in the memory read afterwards.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const double closeSeconds = timer.nsecsElapsed() / 1e9;
    std::printf("%.3f %.1f %.1f %.3f\n", seconds, openMB, residentMB(), closeSeconds);
    return 0;
}

// The BenchWindows has to outlive the caller's use of the frame, since its destructor closes all
// documents.
CChildFrame *openShownFrame(BenchWindows &windows, const QString &path)
{
    // The cast passes null through, so a failed opening and a document of another class take the
    // same way out.
    auto *doc = qobject_cast<CLexaraDoc *>(windows.manager.openDocumentFile(path, false));
    if (!doc || !windows.noMessageBoxes.texts().isEmpty()) {
        std::fprintf(stderr, "the document did not open: %s\n", qPrintable(windows.noMessageBoxes.texts().join(u' ')));
        return nullptr;
    }
    auto *frame = dynamic_cast<CChildFrame *>(doc->views().first()->frame());
    frame->resize(1200, 800);
    frame->show();
    return frame;
}

int showSourceTab(const QString &path)
{
    BenchWindows windows;
    CChildFrame *frame = openShownFrame(windows, path);
    if (!frame)
        return 1;
    auto *view = dynamic_cast<CSourceView *>(frame->mainTab().GetTabView(SourceViewTab));
    CLexaraDoc *doc = view->GetDocument();
    const dom::DocumentPtr dom = doc->GetDom();
    const double entry = bench::seconds([&] { frame->ActivateTab(SourceViewTab); });
    // grab() renders the widget before it returns, so a paint can be timed without waiting for the
    // event queue.
    const auto painted = [view] { view->grab(); };
    const double firstPaint = bench::seconds(painted);
    const auto peakMB = [] {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return usage.ru_maxrss / 1024.0;
    };
    // ru_maxrss is a high-water mark in kilobytes that never falls, so this has to be read before
    // the jumps and the second setting of the text can raise it.
    const double enteredPeakMB = peakMB();
    const auto jumps = [&] {
        const double toEnd = bench::seconds([&] {
            view->goToLine(view->lines());
            painted();
        });
        const double back = bench::seconds([&] {
            view->goToLine(1);
            painted();
        });
        return std::pair{toEnd, back};
    };
    // At once: the jump styles all the text before the end itself.
    const auto [toEnd, back] = jumps();
    // The figures count only if entering the tab put more than one line into the view and left the
    // document unmodified.
    if (view->lines() < 2 || doc->isModified()) {
        std::fprintf(stderr, "the source tab shows no text\n");
        return 1;
    }
    // With the program idle after the text is set, until the text is styled ahead to its end.
    QElapsedTimer sinceSet;
    const double setAgain = bench::seconds([&] { view->UpdateTextFromNode(*view->buffer(), dom); });
    sinceSet.start();
    painted();
    const long length = view->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    // Each turn of the event loop lets the idle styling advance; the wait ends when the styled
    // position reaches the length taken above, so the text must not change meanwhile.
    while (view->SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED) < length)
        QCoreApplication::processEvents();
    const double styledAhead = sinceSet.nsecsElapsed() / 1e9;
    const auto [toEndStyled, backStyled] = jumps();
    const double tabPeakMB = peakMB();
    // The same text and the DOM's own serialisation, both into memory.
    const double domSave = bench::seconds([&] { dom->saveBytes(); });
    const double layout = bench::seconds([&] {
        QByteArray text;
        dom::Serializer::layout(dom->rawNode(), [&text](QByteArrayView piece) { text += piece; });
    });
    // Not the order of measurement: the two serialisations come first here but run last, after
    // tabPeakMB is read, so that their copies stay out of that peak.
    std::printf("%.3f %.3f %.3f %.4f %.4f %.4f %.3f %.3f %.4f %.4f %.1f %.1f\n", domSave, layout, entry, firstPaint,
                toEnd, back, setAgain, styledAhead, toEndStyled, backStyled, enteredPeakMB, tabPeakMB);
    return 0;
}
