/*
 * Examines the direct children of a node and finds the document and root element it belongs to.
 * The child searches follow the sibling chain and stop at the first match, so deeper descendants
 * are not visited.
 */
#include "xmlutil/dom/HVXmlDom.h"

#include "platform/dtdparser/DTDParseException.h"
#include "xmlutil/dom/HVUtil.h"
#include "xmlutil/dom/HVXException.h"

QString HVXmlDom::GetElementText(dom::NodePtr node)
{
    // Only the first text node counts: in text, child element, text, the second text is left out.
    // A CDATA section has its own node type and is passed over.
    for (dom::NodePtr child = node->firstChild(); child; child = child->nextSibling())
        if (child->nodeType() == dom::NODE_TEXT)
            return child->text();
    return QStringLiteral("");
}

dom::ElementPtr HVXmlDom::GetFirstChildElement(const dom::NodePtr &node)
{
    for (dom::NodePtr child = node->firstChild(); child; child = child->nextSibling())
        if (child->nodeType() == dom::NODE_ELEMENT)
            return dom::ElementPtr(child);
    return {};
}

int HVXmlDom::ExistsChildType(const dom::NodePtr &node, dom::NodeType type)
{
    for (dom::NodePtr child = node->firstChild(); child; child = child->nextSibling())
        if (child->nodeType() == type)
            return 1;
    return 0;
}

int HVXmlDom::ExistsChildElement(const dom::NodePtr &node)
{
    return ExistsChildType(node, dom::NODE_ELEMENT);
}

int HVXmlDom::ExistsChildText(const dom::NodePtr &node)
{
    return ExistsChildType(node, dom::NODE_TEXT);
}

int HVXmlDom::ExistsChildAttribute(const dom::NodePtr &node)
{
    // Attributes are not children in the DOM, so the sibling walk cannot find them and the
    // attribute list is asked instead.
    const dom::NamedNodeMapPtr attributes = node->nodeType() == dom::NODE_ELEMENT ? node->attributes() : nullptr;
    return attributes && attributes->length() > 0 ? 1 : 0;
}

int HVXmlDom::ExistsChildElementOrAttribute(const dom::NodePtr &node)
{
    return ExistsChildElement(node) || ExistsChildAttribute(node) ? 1 : 0;
}

int HVXmlDom::IsChildPresent(const dom::NodePtr &node, const QString &name)
{
    // The name is evaluated as a selection expression, so a path that reaches below the direct
    // children can match too.
    return node->selectSingleNode(name) ? 1 : 0;
}

long HVXmlDom::findChildNodeFromTagName(const dom::NodePtr &node, const QString &tagName, dom::NodePtr &child)
{
    try {
        // Cleared first, so a search without a match gives null together with S_OK; callers must
        // test child, not the status.
        child = nullptr;
        for (dom::NodePtr candidate = node->firstChild(); candidate && !child; candidate = candidate->nextSibling())
            if (candidate->nodeName() == tagName)
                child = candidate;
        return S_OK;
    }
    LEXARA_CATCH_AND_RETHROW
}

dom::ElementPtr HVXmlDom::GetRootElement(const dom::NodePtr &node)
{
    const dom::DocumentPtr doc = GetOwnerDocument(node);
    if (!doc)
        return {};
    // Without a document element the node itself is the answer, which the conversion turns into
    // null unless it is an element.
    if (dom::ElementPtr root = doc->documentElement())
        return root;
    return dom::ElementPtr(node);
}

dom::DocumentPtr HVXmlDom::GetOwnerDocument(const dom::NodePtr &node)
{
    if (!node)
        return {};
    // A document has no owner in the DOM, so a null owner leads to trying the node itself as the
    // document.
    if (dom::DocumentPtr doc = node->ownerDocument())
        return doc;
    return dom::DocumentPtr(node);
}
