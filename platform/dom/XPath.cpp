/*
 * Evaluates XPath expressions on the live tree with libxml2 and gives back nodes, a number or a
 * string. A query builds an Evaluation, which binds the document's prefixes, rewrites the name
 * tests of unbound ones, runs the expression and raises on failure; the caller reads the result
 * before the Evaluation goes out of scope and frees it. XPathNodeSet keeps the raw node pointers
 * of one query together with the tree's version, and gives nodes out only while that version still
 * holds.
 */
#include "platform/dom/XPath.h"

#include "platform/dom/Document.h"
#include "platform/dom/Internal.h"
#include "platform/dom/SelectionNamespaces.h"
#include "platform/dom/TreeStore.h"
#include "platform/dom/UnboundPrefixes.h"

#include <QSet>
#include <algorithm>
#include <libxml/xpathInternals.h>
#include <memory>

namespace dom {

using namespace detail;

namespace {

void keepFirstError(void *data, xmlError *error)
{
    // A message already stored is left alone, so the text raised later is that of the first error.
    auto *message = static_cast<QString *>(data);
    if (message->isEmpty() && error && error->message)
        *message = QString::fromUtf8(error->message).trimmed();
}

// libxml2 also prints some XPath errors (an unknown function) on its generic channel; the
// structured error above already carries them, so that channel is quiet during an evaluation.
class QuietGenericErrors
{
public:
    // The handler and its context are saved before they are replaced, so that the destructor can
    // put both back.
    QuietGenericErrors() : m_handler(xmlGenericError), m_context(xmlGenericErrorContext)
    {
        xmlSetGenericErrorFunc(nullptr, ignore);
    }
    ~QuietGenericErrors() { xmlSetGenericErrorFunc(m_context, m_handler); }
    QuietGenericErrors(const QuietGenericErrors &) = delete;
    QuietGenericErrors &operator=(const QuietGenericErrors &) = delete;

private:
    static void ignore(void *, const char *, ...) {}
    xmlGenericErrorFunc m_handler;
    void *m_context;
};

// One evaluation of an expression under a node; owns libxml2's context and result.
class Evaluation
{
public:
    Evaluation(const Node &context, const QString &expression)
    {
        if (!context.rawNode())
            fail(E_FAIL, QStringLiteral("An XPath expression cannot start at a namespace declaration."));
        m_context.reset(xmlXPathNewContext(context.tree()->xml()));
        if (!m_context)
            fail(E_OUTOFMEMORY, QStringLiteral("Out of memory."));
        m_context->node = context.rawNode();
        m_context->error = keepFirstError;
        m_context->userData = &m_message;
        registerQualifiedNameFunction(m_context.get());
        // Binding comes before rewriting: the rewrite needs the set of bound prefixes to know
        // which name tests to leave as they are.
        const QSet<QByteArray> bound = bindPrefixes(*context.document());
        const QByteArray utf8 = rewriteUnboundNameTests(expression, bound).toUtf8();
        {
            QuietGenericErrors quiet;
            m_result.reset(xmlXPathEvalExpression(xmlText(utf8), m_context.get()));
        }
        if (!m_result)
            fail(E_FAIL, QStringLiteral("%1 in the XPath expression \"%2\".")
                             .arg(m_message.isEmpty() ? QStringLiteral("Error") : m_message, expression));
    }

    xmlXPathObject *result() const { return m_result.get(); }
    // The selected nodes (may be null for none); raises when the result is no node-set.
    const xmlNodeSet *nodeSet(const QString &expression) const
    {
        // "count(//a)" evaluates to a number, for example, and is refused here.
        if (m_result->type != XPATH_NODESET)
            fail(E_FAIL, QStringLiteral("The XPath expression \"%1\" does not select nodes.").arg(expression));
        return m_result->nodesetval;
    }

private:
    // The first declaration of a prefix wins; a default namespace names nothing in XPath 1.0.
    QSet<QByteArray> bindPrefixes(const Document &document)
    {
        QSet<QByteArray> bound;
        const QString text = document.getProperty(QStringLiteral("SelectionNamespaces")).toString();
        for (const NamespaceBinding &binding : parseSelectionNamespaces(text)) {
            // Registering a prefix again would replace its URI in libxml2, so repeats are skipped
            // to let the first stand.
            if (binding.prefix.isEmpty() || bound.contains(binding.prefix))
                continue;
            bound.insert(binding.prefix);
            xmlXPathRegisterNs(m_context.get(), xmlText(binding.prefix), xmlText(binding.uri));
        }
        return bound;
    }

    struct FreeContext
    {
        void operator()(xmlXPathContext *context) const { xmlXPathFreeContext(context); }
    };
    struct FreeObject
    {
        void operator()(xmlXPathObject *object) const { xmlXPathFreeObject(object); }
    };
    std::unique_ptr<xmlXPathContext, FreeContext> m_context;
    std::unique_ptr<xmlXPathObject, FreeObject> m_result;
    QString m_message;
};

} // namespace

QList<xmlNode *> selectXPath(const Node &context, const QString &expression, int limit)
{
    // Checked here because Evaluation raises for such a context, while a selection from it is just
    // empty.
    if (!context.rawNode())
        return {};
    Evaluation evaluation(context, expression);
    const xmlNodeSet *set = evaluation.nodeSet(expression);
    QList<xmlNode *> nodes;
    if (set)
        nodes.reserve(limit > 0 ? std::min(limit, set->nodeNr) : set->nodeNr);
    // The limit counts the nodes kept, so skipped ones do not use it up.
    for (int i = 0; set && i < set->nodeNr && (limit <= 0 || nodes.size() < limit); ++i) {
        // libxml2 stores a namespace node as an xmlNs behind this pointer type, so its type must
        // be tested before any other field is read.
        xmlNode *node = set->nodeTab[i];
        // The document of a replaced tree has no handle any more.
        const bool retired = node->type == XML_DOCUMENT_NODE && context.tree()->isRetired();
        if (node->type != XML_NAMESPACE_DECL && !retired)
            nodes.append(node);
    }
    return nodes;
}

XPathNodeSet::XPathNodeSet(const NodePtr &context, const QString &expression)
    : m_context(context)
    , m_expression(expression)
{
    if (!context || !context->rawNode())
        return;
    // The version belongs to the same tree state as the pointers; isCurrent compares it with the
    // tree's present one.
    m_version = context->tree()->version();
    m_nodes = selectXPath(*context, expression);
}

bool XPathNodeSet::isCurrent() const
{
    return m_context && m_context->rawNode() && m_context->tree()->version() == m_version;
}

NodePtr XPathNodeSet::item(qsizetype index) const
{
    // size() is 0 once the tree has changed, so this one test covers stale pointers as well as a
    // bad index.
    if (index < 0 || index >= size())
        return {};
    return Node::wrap(m_nodes[index]);
}

double evaluateNumber(const NodePtr &context, const QString &expression)
{
    Evaluation evaluation(*context, expression);
    // A node-set converts through the string value of its first node, and an empty one gives NaN.
    return xmlXPathCastToNumber(evaluation.result());
}

QString evaluateString(const NodePtr &context, const QString &expression)
{
    Evaluation evaluation(*context, expression);
    // libxml2 allocates this string for the caller, so it is copied and then freed.
    xmlChar *text = xmlXPathCastToString(evaluation.result());
    const QString result = toQString(text);
    xmlFree(text);
    return result;
}

} // namespace dom
