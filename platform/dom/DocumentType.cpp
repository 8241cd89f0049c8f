/*
 * Answers questions about a DOCTYPE and its entity declarations straight from libxml2's own
 * structures, reached by casting the wrapped node. Lists are built by walking the declarations of
 * the node's DTD and then those of the document's external subset, afresh on each call. The
 * internal subset's text is the exception: it comes from the tree's store, where loading put it.
 */
#include "platform/dom/DocumentType.h"
#include "platform/dom/NamedNodeMap.h"

#include "platform/dom/Internal.h"
#include "platform/dom/TreeStore.h"

#include <QSet>
#include <libxml/entities.h>
#include <libxml/valid.h>

namespace dom {

using namespace detail;

namespace {

// The cast works because libxml2's DTD structure starts with the same fields as a node. The node's
// type is not checked, so it must really be a DTD.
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
        // Parameter entities and the predefined ones are passed over.
        if (type == XML_INTERNAL_GENERAL_ENTITY || type == XML_EXTERNAL_GENERAL_PARSED_ENTITY
            || type == XML_EXTERNAL_GENERAL_UNPARSED_ENTITY)
            found.append(Node::wrap(child));
    }
}

QString qualifiedName(const xmlChar *prefix, const xmlChar *name)
{
    return prefix ? toQString(prefix) + u':' + toQString(name) : toQString(name);
}

void collectAttributeDefaults(const xmlDtd *dtd, QList<DocumentType::AttributeDefault> &found, QSet<QString> &seen)
{
    if (!dtd)
        return;
    for (xmlNode *child = dtd->children; child; child = child->next) {
        if (child->type != XML_ATTRIBUTE_DECL)
            continue;
        const auto *declaration = reinterpret_cast<const xmlAttribute *>(child);
        const QString attribute = qualifiedName(declaration->prefix, declaration->name);
        const QString element = toQString(declaration->elem);
        // The space cannot occur in an XML name, so two different pairs never share a key.
        if (seen.contains(element + u' ' + attribute))
            continue;
        // Noted before the default is looked at: an internal #IMPLIED declaration thus hides an
        // external one that gives the same attribute the value "1", and nothing is listed.
        seen.insert(element + u' ' + attribute);
        if (declaration->defaultValue
            && (declaration->def == XML_ATTRIBUTE_NONE || declaration->def == XML_ATTRIBUTE_FIXED))
            found.append({element, attribute, toQString(declaration->defaultValue)});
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
    // Keeps the declarations from being listed twice when this node is itself the external subset.
    if (dtd->doc && dtd->doc->extSubset != dtd)
        collectGeneralEntities(dtd->doc->extSubset, found);
    return readOnlyMapOf(std::move(found));
}

QList<DocumentType::AttributeDefault> DocumentType::attributeDefaults() const
{
    QList<AttributeDefault> found;
    QSet<QString> seen;
    const xmlDtd *dtd = dtdOf(this);
    collectAttributeDefaults(dtd, found, seen);
    if (dtd->doc && dtd->doc->extSubset != dtd)
        collectAttributeDefaults(dtd->doc->extSubset, found, seen);
    return found;
}

QString Entity::publicId() const
{
    return toQString(entityOf(this)->ExternalID);
}
QString Entity::systemId() const
{
    return toQString(entityOf(this)->SystemID);
}

// libxml2 keeps the notation's name in the content field of an unparsed entity; for other kinds
// that field holds no notation, hence the test.
QString Entity::notationName() const
{
    const xmlEntity *entity = entityOf(this);
    return entity->etype == XML_EXTERNAL_GENERAL_UNPARSED_ENTITY ? toQString(entity->content) : QStringLiteral("");
}

} // namespace dom
