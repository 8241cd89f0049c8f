#include "platform/dom/DocumentType.h"
#include "platform/dom/NamedNodeMap.h"

#include "platform/dom/Internal.h"
#include "platform/dom/TreeStore.h"

#include <libxml/entities.h>

namespace dom {

using namespace detail;

namespace {

const xmlDtd *dtdOf(const Node *node)
{
    return reinterpret_cast<const xmlDtd *>(node->rawNode());
}
const xmlEntity *entityOf(const Node *node)
{
    return reinterpret_cast<const xmlEntity *>(node->rawNode());
}

void collectGeneralEntities(const xmlDtd *dtd, QList<NodePtr> &found)
{
    if (!dtd)
        return;
    for (xmlNode *child = dtd->children; child; child = child->next) {
        if (child->type != XML_ENTITY_DECL)
            continue;
        const auto type = reinterpret_cast<xmlEntity *>(child)->etype;
        if (type == XML_INTERNAL_GENERAL_ENTITY || type == XML_EXTERNAL_GENERAL_PARSED_ENTITY
            || type == XML_EXTERNAL_GENERAL_UNPARSED_ENTITY)
            found.append(Node::wrap(child));
    }
}

} // namespace

QString DocumentType::publicId() const
{
    return toQString(dtdOf(this)->ExternalID);
}
QString DocumentType::systemId() const
{
    return toQString(dtdOf(this)->SystemID);
}
QString DocumentType::internalSubset() const
{
    return tree()->rawSubset(rawNode());
}

NamedNodeMapPtr DocumentType::entities() const
{
    QList<NodePtr> found;
    const xmlDtd *dtd = dtdOf(this);
    collectGeneralEntities(dtd, found);
    if (dtd->doc && dtd->doc->extSubset != dtd)
        collectGeneralEntities(dtd->doc->extSubset, found);
    return readOnlyMapOf(std::move(found));
}

QString Entity::publicId() const
{
    return toQString(entityOf(this)->ExternalID);
}
QString Entity::systemId() const
{
    return toQString(entityOf(this)->SystemID);
}

QString Entity::notationName() const
{
    const xmlEntity *entity = entityOf(this);
    return entity->etype == XML_EXTERNAL_GENERAL_UNPARSED_ENTITY ? toQString(entity->content) : QStringLiteral("");
}

} // namespace dom
