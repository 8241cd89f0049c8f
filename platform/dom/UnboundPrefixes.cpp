/*
 * Makes XPath name tests work for prefixes that have no namespace binding. A scanner copies the
 * expression from left to right and replaces such tests with predicates on name() and an empty
 * namespace URI. Those predicates rely on the name() registered here, which includes the prefixes
 * kept outside libxml2, so an evaluation context needs that registration before it runs a
 * rewritten expression.
 */
#include "platform/dom/UnboundPrefixes.h"

#include "platform/dom/Internal.h"
#include "platform/dom/TreeStore.h"

#include <libxml/xpathInternals.h>

namespace dom {

using namespace detail;

namespace {

// Every UTF-16 unit from 0x80 up is accepted, so surrogate pairs stay inside a name. The colon is
// left out because copyName() splits on it.
bool isNameStart(QChar c)
{
    return c.isLetter() || c == u'_' || c.unicode() >= 0x80;
}

bool isNameChar(QChar c)
{
    return isNameStart(c) || c.isDigit() || c == u'-' || c == u'.';
}

class NameTestScanner
{
public:
    NameTestScanner(const QString &expression, const QSet<QByteArray> &bound) : m_in(expression), m_bound(bound) {}

    QString rewritten()
    {
        while (m_pos < m_in.size()) {
            const QChar c = m_in[m_pos];
            if (c == u'\'' || c == u'"')
                copyLiteral(c);
            else if (isNameStart(c))
                copyName();
            else
                m_out += m_in[m_pos++];
        }
        return m_out;
    }

private:
    void copyLiteral(QChar quote)
    {
        const qsizetype end = m_in.indexOf(quote, m_pos + 1);
        // An unterminated literal is copied to the end of the input, leaving the error to the
        // XPath parser.
        const qsizetype stop = end < 0 ? m_in.size() : end + 1;
        m_out += QStringView(m_in).mid(m_pos, stop - m_pos);
        m_pos = stop;
    }

    qsizetype nameEnd(qsizetype from) const
    {
        while (from < m_in.size() && isNameChar(m_in[from]))
            ++from;
        return from;
    }

    void copyName()
    {
        const qsizetype start = m_pos;
        qsizetype end = nameEnd(start);
        // A double colon ends an axis name: in child::p:a, child is copied as it stands and p:a is
        // scanned as the next name.
        const bool qualified = end + 1 < m_in.size() && m_in[end] == u':' && m_in[end + 1] != u':';
        if (!qualified) {
            m_out += QStringView(m_in).mid(start, end - start);
            m_pos = end;
            return;
        }
        const QString prefix = m_in.mid(start, end - start);
        const qsizetype localStart = end + 1;
        const bool wildcard = m_in[localStart] == u'*';
        end = wildcard ? localStart + 1 : nameEnd(localStart);
        const QString local = m_in.mid(localStart, end - localStart);
        m_pos = end;
        // With p unbound, @p:a becomes @*[namespace-uri()='' and name()='p:a']. The star keeps the
        // axis in force, and a position such as [1] after it still counts matching nodes only.
        if (isNameTest(start, end) && prefix != u"xml" && !m_bound.contains(prefix.toUtf8()))
            m_out += wildcard ? QStringLiteral("*[namespace-uri()='' and starts-with(name(),'%1:')]").arg(prefix)
                              : QStringLiteral("*[namespace-uri()='' and name()='%1:%2']").arg(prefix, local);
        else
            m_out += QStringView(m_in).mid(start, end - start);
    }

    // Not a variable reference ($p:v) and not a function name (p:f(...)).
    bool isNameTest(qsizetype start, qsizetype end) const
    {
        // XPath allows white space after the dollar sign and before the parenthesis, so both
        // searches skip it.
        qsizetype before = start - 1;
        while (before >= 0 && m_in[before].isSpace())
            --before;
        if (before >= 0 && m_in[before] == u'$')
            return false;
        qsizetype after = end;
        while (after < m_in.size() && m_in[after].isSpace())
            ++after;
        return after >= m_in.size() || m_in[after] != u'(';
    }

    const QString &m_in;
    const QSet<QByteArray> &m_bound;
    QString m_out;
    qsizetype m_pos = 0;
};

// XPath's name(), with the prefixes libxml2 has no field for: the qualified name of the
// context node or of the first node of the argument; local-name() gives the rest's names.
void qualifiedNameFunction(xmlXPathParserContext *parser, int nargs)
{
    if (nargs == 0) {
        valuePush(parser, xmlXPathNewNodeSet(parser->context->node));
        nargs = 1;
    }
    if (nargs != 1) {
        xmlXPathErr(parser, XPATH_INVALID_ARITY);
        return;
    }
    // The argument is only looked at, not popped, because xmlXPathLocalNameFunction() below takes
    // it from the stack itself.
    const xmlXPathObject *argument = parser->value;
    if (!argument || argument->type != XPATH_NODESET) {
        xmlXPathErr(parser, XPATH_INVALID_TYPE);
        return;
    }
    const xmlNodeSet *set = argument->nodesetval;
    xmlNode *node = set && set->nodeNr > 0 ? set->nodeTab[0] : nullptr;
    if (!node || (node->type != XML_ELEMENT_NODE && node->type != XML_ATTRIBUTE_NODE)) {
        xmlXPathLocalNameFunction(parser, 1);
        return;
    }
    // Freeing the set leaves the node alone: elements and attributes belong to the tree.
    xmlXPathFreeObject(valuePop(parser));
    valuePush(parser, xmlXPathNewString(xmlText(qualifiedNameOf(node))));
}

} // namespace

QString rewriteUnboundNameTests(const QString &expression, const QSet<QByteArray> &boundPrefixes)
{
    if (!expression.contains(u':'))
        return expression;
    return NameTestScanner(expression, boundPrefixes).rewritten();
}

void registerQualifiedNameFunction(xmlXPathContext *context)
{
    // Registering null removes an existing entry of that name, so the registration that follows
    // does not collide with it.
    xmlXPathRegisterFunc(context, BAD_CAST "name", nullptr);
    xmlXPathRegisterFunc(context, BAD_CAST "name", qualifiedNameFunction);
}

} // namespace dom
