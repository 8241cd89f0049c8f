/*
 * Creates nodes, fills and moves them, and adds processing instructions to a document. Code that
 * changes a list while walking it first takes the next node, the count or all the entries, because
 * a change would otherwise upset the walk.
 */
#include "xmlutil/dom/HVXmlDom.h"

#include "platform/dtdparser/DTDParseException.h"
#include "xmlutil/dom/HVUtil.h"
#include "xmlutil/dom/HVXException.h"

dom::NodePtr HVXmlDom::CreateDOMNode(const dom::DocumentPtr &doc, dom::NodeType type, const QString &name)
{
    return doc->createNode(type, name, QString());
}

long HVXmlDom::CreateDOMNode(const dom::DocumentPtr &doc, dom::NodeType type, const QString &name, dom::NodePtr &node)
{
    try {
        node = CreateDOMNode(doc, type, name);
        return S_OK;
    }
    LEXARA_CATCH_AND_RETHROW
}

void HVXmlDom::SetElementText(dom::NodePtr node, const QString &text)
{
    node->setText(text);
}

void HVXmlDom::SetElementValueAsCDATA(dom::NodePtr node, const QString &value)
{
    // The section is created by the node's own document and goes after the existing children, so a
    // second call adds to the value instead of replacing it. The node cannot be a document, which
    // has no owner.
    node->appendChild(node->ownerDocument()->createCDATASection(value));
}

long HVXmlDom::ReplaceDOMElement(dom::ElementPtr &oldElement, dom::ElementPtr &newElement)
{
    try {
        if (!oldElement)
            return E_FAIL;
        // The new element is written where and as the old one was: a rename changes the name.
        newElement->takeLayoutOf(oldElement);
        for (dom::NodePtr child = oldElement->firstChild(); child;) {
            dom::NodePtr next = child->nextSibling();
            newElement->appendChild(oldElement->removeChild(child));
            child = next;
        }
        // The attribute list is live: take every entry before moving any.
        const dom::NamedNodeMapPtr attributes = oldElement->attributes();
        QList<dom::AttributePtr> moving;
        for (long i = 0, n = attributes->length(); i < n; ++i)
            moving.append(dom::AttributePtr(attributes->item(i)));
        // In the DOM an attribute belongs to one element at a time, so it is detached before the
        // new element takes it. An attribute of the same name already on the new element is
        // replaced.
        for (const dom::AttributePtr &attribute : moving)
            newElement->setAttributeNode(oldElement->removeAttributeNode(attribute));

        const dom::NodePtr parent = oldElement->parentNode();
        // Children and attributes have moved by now, so even with a result of 0 the new element is
        // complete and the old one is empty.
        if (!parent)
            return 0;
        return parent->replaceChild(newElement, oldElement) ? 1 : 0;
    }
    LEXARA_CATCH_AND_RETHROW
}

long HVXmlDom::AppendChildren(const dom::ElementPtr &element, const dom::NodeListPtr &nodes)
{
    try {
        // A null list is treated as an empty one. The nodes are appended as deep clones, so the
        // originals stay where they are.
        if (!nodes)
            return S_OK;
        // Counted first: the list may be the element's own live child list.
        for (long i = 0, n = nodes->length(); i < n; ++i)
            element->appendChild(nodes->item(i)->cloneNode(true));
        return S_OK;
    }
    LEXARA_CATCH_AND_RETHROW
}

long HVXmlDom::AddVersionPI(const dom::DocumentPtr &doc)
{
    try {
        // The conversion gives null for an empty document and for a first node of another kind,
        // and both go on to the insertion. Inserting before a null node appends, which suits the
        // empty document.
        const dom::ProcessingInstructionPtr first(doc->firstChild());
        if (first && first->target() == u"xml")
            return 0;
        doc->insertBefore(doc->createProcessingInstruction(QStringLiteral("xml"), QStringLiteral("version=\"1.0\"")),
                          doc->firstChild());
        return 1;
    }
    LEXARA_CATCH_AND_RETHROW
}

long HVXmlDom::AppendStylesheetPINode(const dom::DocumentPtr &doc, const QString &file)
{
    try {
        // The file name is put between the quotes as given: style.xsl becomes href="style.xsl".
        // The instruction is appended last, so it stands before the document element only when it
        // is added first.
        const QString data = QStringLiteral("type=\"text/xsl\" href=\"") + file + u'"';
        return doc->appendChild(doc->createProcessingInstruction(QStringLiteral("xml-stylesheet"), data)) ? 1 : 0;
    }
    LEXARA_CATCH_AND_RETHROW
}

int HVXmlDom::IsNameValid(const QString &name)
{
    try {
        // The DOM itself is the judge: a scratch document tries to create an element of that name,
        // and a refusal raises.
        dom::DocumentPtr doc;
        CreateDOMDocument(doc);
        doc->createElement(name);
        return 1;
    } catch (...) {
        return 0;
    }
}
