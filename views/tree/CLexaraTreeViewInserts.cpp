#include "views/tree/CLexaraTreeView.h"

#include "documents/CLexaraDoc.h"
#include "platform/dom/NamespaceScope.h"
#include "platform/framework/Guarded.h"
#include "views/tree/SchemaElementInserts.h"
#include "xmlutil/dom/HVXmlDom.h"
#include "xmlutil/dom/TypedName.h"

void CLexaraTreeView::OnInsertSchemaElement(fw::CommandId id)
{
    CLexaraDoc *doc = GetDocument();
    if (!doc || !doc->GetDom())
        return;
    fw::guarded([&] {
        const dom::ElementPtr element = BuildSchemaElement(id, doc->GetDom());
        if (element && !AppendElementNode(element).IsEmpty())
            markModified();
    });
}

CTreeCursor CLexaraTreeView::AppendElementNode(const dom::ElementPtr &element)
{
    const dom::NodePtr parentNode = m_curItem.GetNode();
    if (!parentNode)
        return {};
    // A built element is named as its document's root is; it takes the namespace that name has
    // where it goes, as it will when the saved file is read.
    dom::ElementPtr placed = element;
    if (element->namespaceURI()
        != typedName([&] { return dom::elementNamespaceAt(parentNode, element->nodeName()); })) {
        placed = dom::createElementAt(parentNode, element->nodeName());
        dom::ElementPtr built = element;
        HVXmlDom::ReplaceDOMElement(built, placed);
    }
    // The item follows the node only once the DOM took it.
    parentNode->appendChild(placed);
    CTreeCursor parent = m_curItem;
    CTreeCursor item = AddNodeItem(placed, parent, false);
    m_curItem.Expand();
    return item;
}
