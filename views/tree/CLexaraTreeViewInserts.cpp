#include "views/tree/CLexaraTreeView.h"

#include "documents/CLexaraDoc.h"
#include "platform/framework/Guarded.h"
#include "views/tree/SchemaElementInserts.h"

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
    // The item follows the node only once the DOM took it.
    parentNode->appendChild(element);
    CTreeCursor parent = m_curItem;
    CTreeCursor item = AddNodeItem(element, parent, false);
    m_curItem.Expand();
    return item;
}
