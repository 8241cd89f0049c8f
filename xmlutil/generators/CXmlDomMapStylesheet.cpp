// The stylesheet of a map document, the queries on map documents and two fixed fragments.
#include "xmlutil/CXmlDom.h"

#include "platform/dtdparser/DTDParseException.h"
#include "xmlutil/dom/CXMLNameUtil.h"
#include "xmlutil/dom/HVUtil.h"
#include "xmlutil/dom/HVXException.h"
#include "xmlutil/dom/HVXmlDom.h"
#include "xmlutil/generators/MapToXslt.h"

namespace {

// Used only for a map document without a root element; otherwise the stylesheet element is a copy
// of the map's own root.
const QString xslNamespace = QStringLiteral("http://www.w3.org/1999/XSL/Transform");
// The XSL dialect that came before XSLT 1.0; kept as data, nothing here runs it.
const QString workingDraftXslNamespace = QStringLiteral("http://www.w3.org/TR/WD-xsl");

// A node that is no element answers an empty text, which matches neither of the kinds
// MoveMapAttributesTop compares with.
QString targetKindOf(const dom::NodePtr &node)
{
    const dom::ElementPtr element(node);
    return element ? element->getAttribute(QStringLiteral("targetNodeType")) : QString();
}

// The search starts after the given node, which must not be null. The result is null once only
// text, comments or nothing follow, and the loops over maps end on that.
dom::ElementPtr nextElement(dom::NodePtr node)
{
    for (node = node->nextSibling(); node; node = node->nextSibling()) {
        if (node->nodeType() == dom::NODE_ELEMENT)
            return dom::ElementPtr(node);
    }
    return {};
}

// Null for a node without children. When the first child is text or a comment, nextElement goes on
// from there.
dom::ElementPtr firstElement(const dom::NodePtr &node)
{
    const dom::NodePtr first = node->firstChild();
    if (!first || first->nodeType() == dom::NODE_ELEMENT)
        return dom::ElementPtr(first);
    return nextElement(first);
}

// The search goes by tag name through the whole document, so nested Map elements are found as well
// as those directly below the root, in document order.
dom::NodeListPtr mapsOf(const dom::DocumentPtr &map)
{
    return map->getElementsByTagName(QStringLiteral("Map"));
}

} // namespace

// A null output document is created here with its declaration and header comment. One passed in
// gets neither and keeps its own white space setting; the stylesheet element is simply appended to
// it.
long CXmlDom::ConvertMapDomToXSLT(const dom::DocumentPtr &map, dom::DocumentPtr &out)
{
    try {
        if (!map)
            throw HVXException(QStringLiteral("Error: No map document"));
        if (!out) {
            HVXmlDom::CreateDOMDocument(out);
            out->setPreserveWhiteSpace(true);
            HVXmlDom::AddVersionPI(out);
            out->appendChild(out->createComment(headerComment()));
        }
        const dom::ElementPtr mapRoot = map->documentElement();
        // The import is shallow: the root comes over with its attributes but without its maps,
        // which the loop below turns into template content instead. The map document itself stays
        // unchanged.
        const dom::ElementPtr stylesheet =
            mapRoot ? dom::ElementPtr(out->importNode(mapRoot, false))
                    : CXMLNameUtil::CreateXSLstylesheet(out, QStringLiteral("1.0"), xslNamespace);
        out->appendChild(stylesheet);
        const dom::ElementPtr output = CXMLNameUtil::CreateXSLoutput(out, QStringLiteral("xml"), QStringLiteral("1.0"));
        output->setAttribute(QStringLiteral("indent"), QStringLiteral("yes"));
        stylesheet->appendChild(output);
        stylesheet->appendChild(CXMLNameUtil::CreateXSLstripspace(out, QStringLiteral("*")));
        dom::ElementPtr rootTemplate = CXMLNameUtil::CreateXSLtemplate(out, QStringLiteral("/"));
        stylesheet->appendChild(rootTemplate);
        // Every map below the root (one per global element, and one per alternative where the
        // root's content is a choice); white space between them does not count.
        for (dom::ElementPtr map = mapRoot ? firstElement(mapRoot) : dom::ElementPtr(); map; map = nextElement(map)) {
            // Needed only because WalkMapDomToCreateXSLT takes a third element by reference; it
            // ignores that argument.
            dom::ElementPtr unused;
            WalkMapDomToCreateXSLT(map, rootTemplate, unused);
        }
        return 0;
    }
    LEXARA_CATCH_AND_RETHROW
}

// Without a context element, or with one that has no owner document, the answer is E_FAIL and not
// an exception, so a caller has to look at the result. A new MapToXslt is made on each call, so
// nothing kept in that object passes from one map to the next.
long CXmlDom::WalkMapDomToCreateXSLT(const dom::NodePtr &node, dom::ElementPtr &context, dom::ElementPtr &)
{
    try {
        if (!context || !context->ownerDocument())
            return E_FAIL;
        MapToXslt(context->ownerDocument()).walk(node, context);
        return 0;
    }
    LEXARA_CATCH_AND_RETHROW
}

// Moves attribute entries in front of the element entries among the direct children of the node,
// which must not be null. Each one moved becomes the new insertion point, so they end up in
// reverse order while the element entries keep theirs: E1 A1 E2 A2 becomes A1 E1 E2 A2 and then A2
// A1 E1 E2.
long CXmlDom::MoveMapAttributesTop(const dom::NodePtr &node)
{
    try {
        dom::ElementPtr insertionPoint = firstElement(node);
        for (dom::ElementPtr current = insertionPoint; current;) {
            const dom::ElementPtr next = nextElement(current);
            if (!next)
                break;
            // Only an attribute entry directly behind an element entry is moved; text between the
            // two does not count.
            if (targetKindOf(current) == u"Element" && targetKindOf(next) == u"Attribute") {
                node->removeChild(next);
                node->insertBefore(next, insertionPoint);
                insertionPoint = next;
            }
            // After a move this is the entry now at the front, so the walk passes the element
            // entries again and finds the next attribute behind them. With E A1 A2 the first move
            // gives A1 E A2, and the second pass meets the pair E A2.
            current = next;
        }
        return 0;
    }
    LEXARA_CATCH_AND_RETHROW
}

// The list is emptied even when there is no map. Each Map adds one name, repeated or empty ones
// included, so the result equals the number of Map elements.
int CXmlDom::GetAllElementsAndAttributesFromMapDom(const dom::DocumentPtr &map, QStringList &names)
{
    try {
        names.clear();
        if (!map)
            return 0;
        const dom::NodeListPtr maps = mapsOf(map);
        for (long i = 0, n = maps->length(); i < n; ++i)
            names << dom::ElementPtr(maps->item(i))->getAttribute(QStringLiteral("targetName"));
        return int(names.size());
    }
    LEXARA_CATCH_AND_RETHROW
}

// The attribute is emptied, not removed, and a Map that had none gets an empty one.
long CXmlDom::DeleteSourceNamesFromMapDOM(const dom::DocumentPtr &map)
{
    try {
        if (!map)
            return 0;
        const dom::NodeListPtr maps = mapsOf(map);
        for (long i = 0, n = maps->length(); i < n; ++i)
            dom::ElementPtr(maps->item(i))->setAttribute(QStringLiteral("sourceName"), QString());
        return 0;
    }
    LEXARA_CATCH_AND_RETHROW
}

// The first Map in document order with this source name wins. When none matches, both results keep
// what the caller passed in and the return value is still 0, so clear them before the call and
// test them after it.
long CXmlDom::GetMapDomSourceAttributes(const dom::DocumentPtr &map, const QString &sourceName,
                                        dom::AttributePtr &sourceNodeType, dom::AttributePtr &sourceType)
{
    try {
        if (!map)
            return 0;
        const dom::NodeListPtr maps = mapsOf(map);
        for (long i = 0, n = maps->length(); i < n; ++i) {
            const dom::ElementPtr entry(maps->item(i));
            if (entry->getAttribute(QStringLiteral("sourceName")) == sourceName) {
                sourceNodeType = entry->getAttributeNode(QStringLiteral("sourceNodeType"));
                sourceType = entry->getAttributeNode(QStringLiteral("sourceType"));
                break;
            }
        }
        return 0;
    }
    LEXARA_CATCH_AND_RETHROW
}

// The map argument is ignored; the content is fixed. Unlike ConvertMapDomToXSLT, this needs an
// output document from the caller and throws without one.
long CXmlDom::CreateTemplateXSL(const dom::DocumentPtr &, dom::DocumentPtr &out)
{
    try {
        if (!out)
            throw HVXException(QStringLiteral("Error: No output document for the stylesheet"));
        HVXmlDom::AddVersionPI(out);
        out->appendChild(out->createComment(headerComment()));
        const dom::ElementPtr stylesheet = out->createElement(QStringLiteral("xsl:stylesheet"));
        stylesheet->setAttribute(QStringLiteral("xmlns:xsl"), workingDraftXslNamespace);
        out->appendChild(stylesheet);
        dom::ElementPtr parent = out->createElement(QStringLiteral("xsl:template"));
        parent->setAttribute(QStringLiteral("match"), QStringLiteral("/"));
        stylesheet->appendChild(parent);
        // Each element becomes the parent of the next, giving HTML, BODY and TABLE nested in the
        // template. After the loop the parent is TABLE, which is why the border is set on it.
        for (const char *name : {"HTML", "BODY", "TABLE"}) {
            const dom::ElementPtr child = out->createElement(QLatin1String(name));
            parent->appendChild(child);
            parent = child;
        }
        parent->setAttribute(QStringLiteral("BORDER"), QStringLiteral("2"));
        return 0;
    }
    LEXARA_CATCH_AND_RETHROW
}

// The node argument is ignored and the selected path is always the same one. The new instruction
// is made by the element's own document, so the element has to belong to one.
long CXmlDom::MapTextToText(const dom::NodePtr &, const dom::ElementPtr &element)
{
    try {
        if (!element)
            throw HVXException(QStringLiteral("Error: No element for the value"));
        element->appendChild(
            CXMLNameUtil::CreateXSLvalueof(element->ownerDocument(), QStringLiteral("ROWSET/ROW/ENAME")));
        return 0;
    }
    LEXARA_CATCH_AND_RETHROW
}
