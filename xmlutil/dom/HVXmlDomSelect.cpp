/*
 * Runs XPath queries on a DOM document and two searches built on them. With a non-null context,
 * prepareSelection runs before the query, because the query language and the prefix bindings are
 * properties of the document, not arguments of the query. Those properties stay set on the
 * document afterwards, so each query shares them with whatever else selects from it.
 */
#include "xmlutil/dom/HVXmlDom.h"

#include "xmlutil/dom/CXMLNameUtil.h"

namespace {

const QString XmlnsPrefix = QStringLiteral("xmlns:");

// A value in the quotes it does not contain, so the property text stays parseable.
QString quotedNamespace(const QString &uri)
{
    if (!uri.contains(u'\''))
        return u'\'' + uri + u'\'';
    QString escaped = uri;
    // The ampersand goes first; in the other order the one in a new &quot; would be escaped again.
    // A value such as urn:o'b" becomes "urn:o'b&quot;".
    escaped.replace(u'&', QStringLiteral("&amp;")).replace(u'"', QStringLiteral("&quot;"));
    return u'"' + escaped + u'"';
}

} // namespace

void HVXmlDom::SetSelectionNamespace(const dom::DocumentPtr &doc, const dom::NodePtr &node)
{
    const dom::NamedNodeMapPtr attributes = node->attributes();
    if (!attributes)
        return;
    QString declarations;
    for (long i = 0, n = attributes->length(); i < n; ++i) {
        const dom::NodePtr attribute = attributes->item(i);
        const QString name = attribute->nodeName();
        // The colon in the prefix leaves out a default declaration (plain xmlns), which XPath 1.0
        // would not apply to unprefixed names anyway.
        if (!name.startsWith(XmlnsPrefix))
            continue;
        const QString uri = attribute->nodeValue();
        // A declaration without a value is written by name alone; the blank keeps it apart.
        declarations += uri.isEmpty() ? name + u' ' : name + u'=' + quotedNamespace(uri) + u' ';
    }
    doc->setProperty(QStringLiteral("SelectionNamespaces"), declarations);
}

void HVXmlDom::prepareSelection(const dom::NodePtr &context)
{
    // A document node has no owner document, so the context is then the document itself and its
    // root element is the node tested for schema declarations.
    dom::DocumentPtr doc = context->ownerDocument();
    dom::NodePtr tested = context;
    if (!doc) {
        doc = dom::DocumentPtr(context);
        tested = doc->documentElement();
    }
    SetSelectionLanguageAsXPath(doc);
    if (CXMLNameUtil::IsSchemaNode(tested))
        SetSelectionNamespace(doc, tested);
}

long HVXmlDom::selectNodesUsingXPATH(const dom::NodePtr &context, const QString &xpath, dom::SelectionPtr &selection)
{
    // Without a context no query runs: the caller's selection is kept and its length returned.
    if (!context)
        return selection->length();
    prepareSelection(context);
    selection = context->selectNodes(xpath);
    return selection->length();
}

dom::XPathNodeSet HVXmlDom::selectNodeSetUsingXPATH(const dom::NodePtr &context, const QString &xpath)
{
    if (context)
        prepareSelection(context);
    return dom::XPathNodeSet(context, xpath);
}

dom::NodePtr HVXmlDom::selectSingleNodeUsingXPATH(const dom::NodePtr &context, const QString &xpath)
{
    if (!context)
        return {};
    prepareSelection(context);
    return context->selectSingleNode(xpath);
}

dom::ElementPtr HVXmlDom::FindNodeUsingTextValue(const dom::DocumentPtr &doc, const QString &name, const QString &value)
{
    dom::ElementPtr element(selectSingleNodeUsingXPATH(doc, QStringLiteral("//") + name));
    // The query yields one element, and its text must equal the value exactly; a different text
    // gives null, without trying later elements of that name.
    return element && GetElementText(element) == value ? element : dom::ElementPtr();
}

dom::ElementPtr HVXmlDom::FindNodeUsingAttributeValue(const dom::DocumentPtr &doc, const QString &name,
                                                      const QString &value)
{
    dom::SelectionPtr carriers;
    // The query narrows the search to elements carrying the attribute. The value is compared in
    // the loop instead, so quotes in it need no escaping for XPath.
    selectNodesUsingXPATH(doc, QStringLiteral("//*[@%1]").arg(name), carriers);
    for (long i = 0, n = carriers->length(); i < n; ++i) {
        dom::ElementPtr element(carriers->item(i));
        if (element && element->getAttribute(name) == value)
            return element;
    }
    return {};
}
