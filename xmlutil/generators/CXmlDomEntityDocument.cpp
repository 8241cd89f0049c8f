#include "xmlutil/CXmlDom.h"

// An entity declaration names its document by its system identifier; other nodes answer the
// value of their last attribute, and nodes without attributes an empty text.
QString CXmlDom::getDocumentNameReferedbyEntity(const dom::NodePtr &node)
{
    if (node->nodeType() == dom::NODE_ENTITY)
        return dom::EntityPtr(node)->systemId();
    const dom::NamedNodeMapPtr attributes = node->attributes();
    if (!attributes || attributes->length() == 0)
        return QString();
    return attributes->item(attributes->length() - 1)->nodeValue();
}
