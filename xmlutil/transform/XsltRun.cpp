/*
 * Compiles a stylesheet, parses the source and applies one to the other on a thread with a large
 * stack, while the calling thread waits and asks goOn whether to continue. All state sits in
 * Run::Work: the worker fills the trees and the failure, and the caller reads them once the thread
 * has ended. While it runs, a stop request passes between the two through the atomics context and
 * stopped.
 */
#include "xmlutil/transform/XsltRun.h"

#include "xmlutil/transform/XsltPointers.h"

#include "platform/dom/ExternalReads.h"
#include "platform/dom/ParseError.h"
#include "xmlutil/dom/HVXException.h"
#include "xmlutil/dom/HVXmlDom.h"
#include "xmlutil/transform/XsltSetup.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <atomic>
#include <climits>
#include <libxml/parser.h>
#include <libxslt/transform.h>
#include <libxslt/xslt.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

namespace xslt {

namespace {

// The options xsltproc parses with, and never the network.
constexpr int kParseOptions = XSLT_PARSE_OPTIONS | XML_PARSE_NONET;
// Documents the transformation only reads keep their short texts inside their nodes, which
// spares a block for each; stylesheets are rewritten while they compile and stay plain.
constexpr int kSourceOptions = kParseOptions | XML_PARSE_COMPACT;
// Deep template recursion needs more stack than a thread gets by default.
constexpr uint kStackBytes = 256u << 20;
// Limits only how often goOn is asked; the wait ends at once when the thread does.
constexpr unsigned long kPollMilliseconds = 50;

using xslt::Doc;

QString describe(const Input &input)
{
    return input.path.isEmpty() ? QStringLiteral("The document") : QStringLiteral("The file %1").arg(input.path);
}

// The load's own text for a document that does not parse.
QString parseFailure(const Input &input, const xmlError *error)
{
    dom::ParseError parseError;
    parseError.line = error ? error->line : 0;
    parseError.linepos = error ? error->int2 : 0;
    parseError.reason = error && error->message ? QString::fromUtf8(error->message).trimmed()
                                                : QStringLiteral("The document is not well formed.");
    int line = 0, linePos = 0;
    QString text;
    HVXmlDom::ReportError(parseError, line, linePos, text);
    return describe(input) + QStringLiteral(" could not be read.\n\n") + text;
}

Doc parse(const Input &input, int options)
{
    // Also turns away folders, before libxml2 would report them in its own words.
    if (!input.path.isEmpty() && !QFileInfo(input.path).isFile())
        throw HVXException(describe(input) + QStringLiteral(" does not exist."));
    xslt::Parser parser(xmlNewParserCtxt());
    if (!parser)
        throw HVXException(QStringLiteral("Out of memory."));
    const QByteArray base = QFile::encodeName(input.baseUrl);
    Doc doc(input.path.isEmpty()
                ? xmlCtxtReadMemory(parser.get(), input.bytes.constData(), int(input.bytes.size()),
                                    base.isEmpty() ? nullptr : base.constData(), nullptr, options)
                : xmlCtxtReadFile(parser.get(), QFile::encodeName(input.path).constData(), nullptr, options));
    // The error belongs to the parser, so its text is built while the parser still exists.
    if (!doc)
        throw HVXException(parseFailure(input, xmlCtxtGetLastError(parser.get())));
    return doc;
}

[[noreturn]] void fail(const QString &what, const Messages &messages)
{
    throw HVXException(messages.isEmpty() ? what : what + QStringLiteral("\n\n") + messages.summary());
}

} // namespace

struct Run::Work
{
    xslt::Stylesheet sheet;
    Doc source;
    Doc result;
    std::atomic<xsltTransformContext *> context{nullptr};
    std::atomic<bool> stopped{false};
    std::exception_ptr failure;

    void compile(const Input &stylesheet)
    {
        // Made before parsing and compiling so that it gathers what both report.
        Messages messages;
        Doc styleDoc = parse(stylesheet, kParseOptions);
        sheet.reset(xsltParseStylesheetDoc(styleDoc.get()));
        if (sheet)
            styleDoc.release(); // the stylesheet owns it now
        // Some faults (an unknown instruction) are only reported, not counted.
        if (!sheet || sheet->errors > 0 || messages.hasLineStarting(QStringLiteral("compilation error")))
            fail(QStringLiteral("The stylesheet could not be compiled."), messages);
    }

    void apply()
    {
        Messages messages;
        xslt::Context owned(xsltNewTransformContext(sheet.get(), source.get()));
        const SecurityPrefs prefs = lockedDown();
        if (!applyTo(owned.get(), prefs.get()))
            fail(QStringLiteral("The transformation could not be prepared."), messages);
        messages.collectFrom(owned.get());
        xsltSetCtxtParseOptions(owned.get(), kSourceOptions);
        // The depth allowed here has to fit in kStackBytes; raise them together.
        owned->maxTemplateDepth = kTemplateDepth;
        // The context is published before stopped is read, while stop() sets stopped before it
        // reads the context. So whichever comes first, one side sees the other and a stop is not
        // lost.
        context = owned.get();
        if (stopped)
            owned->state = XSLT_STATE_STOPPED;
        result.reset(xsltApplyStylesheetUser(sheet.get(), source.get(), nullptr, nullptr, nullptr, owned.get()));
        context = nullptr;
        // Tested before the state, since a stopped run is not in the OK state either and would be
        // reported as failed.
        if (stopped)
            throw HVXException(QStringLiteral("The transformation was stopped."));
        // libxslt can return a partial tree after an error, so a result alone does not prove
        // success.
        if (!result || owned->state != XSLT_STATE_OK)
            fail(QStringLiteral("The transformation failed."), messages);
    }

    void run(const Input &stylesheet, const Input &input)
    {
        const dom::ExternalReadScope reads;
        try {
            compile(stylesheet);
            source = parse(input, kSourceOptions);
            apply();
            source.reset(); // the result stands on its own; free the larger tree early
        } catch (...) {
            // An exception leaving the thread's function would end the program; execute() throws
            // it again on the calling thread.
            failure = std::current_exception();
        }
    }

    // Called from the waiting thread. During compiling or parsing there is no context yet, so only
    // the flag is set and the run ends when apply() reaches it.
    void stop()
    {
        stopped = true;
        // libxslt polls its context's state between instructions; a plain store is all it offers.
        if (xsltTransformContext *running = context)
            running->state = XSLT_STATE_STOPPED;
    }
};

Run::Run() = default;
Run::~Run() = default;

void Run::execute(const Input &stylesheet, const Input &source, const GoOn &goOn)
{
    prepare();
    // Drops the trees of an earlier run, and with them the pointers result() and stylesheet() gave
    // out.
    m_work = std::make_unique<Work>();
    Work *work = m_work.get();
    // The lambda refers to this call's arguments, so execute() must not return before the thread
    // ends.
    std::unique_ptr<QThread> thread(QThread::create([&] { work->run(stylesheet, source); }));
    thread->setStackSize(kStackBytes);
    thread->start();
    // Without goOn the wait has no time limit, so the body, which would call the empty function,
    // is not entered. After a stop goOn is not asked again, but the loop still waits for the
    // thread.
    while (!thread->wait(goOn ? kPollMilliseconds : ULONG_MAX)) {
        if (!work->stopped && !goOn())
            work->stop();
    }
    if (work->failure)
        std::rethrow_exception(work->failure);
}

// Null before the first execute(). The tree stays owned by the Run, so callers must not free it.
_xmlDoc *Run::result() const
{
    return m_work ? m_work->result.get() : nullptr;
}

_xsltStylesheet *Run::stylesheet() const
{
    return m_work ? m_work->sheet.get() : nullptr;
}

} // namespace xslt
