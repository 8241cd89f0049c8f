#include "xmlutil/transform/XsltSetup.h"

#include "platform/dom/ExternalReads.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <libexslt/exslt.h>
#include <libxml/parser.h>
#include <libxslt/security.h>
#include <libxslt/xslt.h>
#include <libxslt/xsltutils.h>
#include <malloc.h>
#include <mutex>

namespace xslt {

namespace {

thread_local Messages *current = nullptr;

// glibc's largest heap for a thread's arena.
constexpr int kHeapPadBytes = 64 << 20;

void collect(void *, const char *format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    char buffer[2048];
    std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    // Outside a transformation nobody asked; the text may quote a line of any file read.
    if (current)
        current->add(QString::fromUtf8(buffer));
}

void forbidRiskyAccess(xsltSecurityPrefs *prefs)
{
    for (xsltSecurityOption option : {XSLT_SECPREF_WRITE_FILE, XSLT_SECPREF_CREATE_DIRECTORY, XSLT_SECPREF_READ_NETWORK,
                                      XSLT_SECPREF_WRITE_NETWORK})
        xsltSetSecurityPrefs(prefs, option, xsltSecurityForbid);
}

} // namespace

void prepare()
{
    static std::once_flag once;
    std::call_once(once, [] {
        dom::prepareXmlReads();
        xsltInit();
        exsltRegisterAll();
        // The defaults live as long as the process.
        xsltSecurityPrefs *defaults = xsltNewSecurityPrefs();
        forbidRiskyAccess(defaults);
        xsltSetDefaultSecurityPrefs(defaults);
        xsltSetGenericErrorFunc(nullptr, collect);
        // A transformation builds its trees on a thread of its own, whose glibc arena grows in
        // heaps that are made writable a page at a time (a system call per page: seconds on a
        // large document) unless each new heap is padded to its full size when it is made. The
        // pad is address space until used; an arena keeps at most that much free at its top.
        mallopt(M_TOP_PAD, kHeapPadBytes);
    });
}

void SecurityPrefsFree::operator()(_xsltSecurityPrefs *prefs) const
{
    xsltFreeSecurityPrefs(prefs);
}

SecurityPrefs lockedDown()
{
    SecurityPrefs prefs(xsltNewSecurityPrefs());
    forbidRiskyAccess(prefs.get());
    return prefs;
}

bool applyTo(_xsltTransformContext *context, _xsltSecurityPrefs *prefs)
{
    return context && prefs && xsltSetCtxtSecurityPrefs(prefs, context) == 0;
}

Messages::Messages()
    : m_previous(current)
    , m_previousHandler(xmlGenericError)
    , m_previousContext(xmlGenericErrorContext)
{
    current = this;
    xmlSetGenericErrorFunc(nullptr, collect);
}

Messages::~Messages()
{
    current = m_previous;
    xmlSetGenericErrorFunc(m_previousContext, m_previousHandler);
}

void Messages::add(const QString &text)
{
    m_partial += text;
    qsizetype end;
    while ((end = m_partial.indexOf(QLatin1Char('\n'))) >= 0) {
        const QString line = m_partial.left(end).trimmed();
        // libxslt repeats its context lines around each report, and ends some with a bare "error".
        if (!line.isEmpty() && line != u"error" && !m_lines.contains(line))
            m_lines << line;
        m_partial.remove(0, end + 1);
    }
}

QString Messages::summary() const
{
    constexpr int kShown = 3;
    QStringList shown = m_lines.mid(0, kShown);
    if (shown.size() < kShown && !m_partial.trimmed().isEmpty())
        shown << m_partial.trimmed();
    return shown.join(QLatin1Char('\n'));
}

bool Messages::hasLineStarting(const QString &text) const
{
    return std::any_of(m_lines.begin(), m_lines.end(), [&text](const QString &line) { return line.startsWith(text); });
}

void Messages::collectFrom(_xsltTransformContext *context)
{
    xsltSetTransformErrorFunc(context, nullptr, collect);
}

} // namespace xslt
