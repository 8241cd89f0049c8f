#include "platform/dom/Internal.h"

#include "platform/dom/TreeStore.h"

#include <libxml/entities.h>
#include <libxml/valid.h>

namespace dom::detail {

QByteArray prefixOf(const xmlNode *node)
{
    if (node->ns)
        return node->ns->prefix ? QByteArray(reinterpret_cast<const char *>(node->ns->prefix)) : QByteArray();
    return TreeStore::of(node)->unboundPrefix(node);
}

QByteArray qualifiedNameOf(const xmlNode *node)
{
    const QByteArray prefix = prefixOf(node);
    const QByteArray local(reinterpret_cast<const char *>(node->name));
    return prefix.isEmpty() ? local : prefix + ':' + local;
}

NodeType nodeTypeOf(const xmlNode *node)
{
    switch (node->type) {
    case XML_ELEMENT_NODE: return NODE_ELEMENT;
    case XML_ATTRIBUTE_NODE: return NODE_ATTRIBUTE;
    case XML_TEXT_NODE: return NODE_TEXT;
    case XML_CDATA_SECTION_NODE: return NODE_CDATA_SECTION;
    case XML_ENTITY_REF_NODE: return NODE_ENTITY_REFERENCE;
    case XML_ENTITY_DECL: return NODE_ENTITY;
    case XML_PI_NODE: return NODE_PROCESSING_INSTRUCTION;
    case XML_COMMENT_NODE: return NODE_COMMENT;
    case XML_DOCUMENT_NODE: return NODE_DOCUMENT;
    case XML_DTD_NODE: return NODE_DOCUMENT_TYPE;
    case XML_DOCUMENT_FRAG_NODE: return NODE_DOCUMENT_FRAGMENT;
    case XML_NOTATION_NODE: return NODE_NOTATION;
    default: return NODE_INVALID;
    }
}

xmlNode *firstChildOf(const xmlNode *node)
{
    switch (node->type) {
    case XML_ENTITY_REF_NODE:
        return node->children && node->children->type == XML_ENTITY_DECL ? node->children->children : nullptr;
    case XML_ELEMENT_NODE:
    case XML_ATTRIBUTE_NODE:
    case XML_DOCUMENT_NODE:
    case XML_DOCUMENT_FRAG_NODE:
    case XML_ENTITY_DECL: return node->children;
    default: return nullptr;
    }
}

xmlNode *lastChildOf(const xmlNode *node)
{
    if (node->type == XML_ENTITY_REF_NODE)
        return node->children && node->children->type == XML_ENTITY_DECL ? node->children->last : nullptr;
    return firstChildOf(node) ? node->last : nullptr;
}

bool isInsideEntity(const xmlNode *node)
{
    for (const xmlNode *up = node->parent; up; up = up->parent)
        if (up->type == XML_ENTITY_DECL || up->type == XML_ENTITY_REF_NODE)
            return true;
    return false;
}

namespace {

// Where the parser dropped white space, a blank keeps the words on either side apart.
bool droppedSpace(const xmlNode *node, FileLayout::Place place)
{
    const QByteArray *run = TreeStore::of(node)->layout().run(node, place);
    return run && !run->isEmpty();
}

void gather(const xmlNode *node, bool markDroppedSpace, QString &out)
{
    if (markDroppedSpace && droppedSpace(node, FileLayout::Inside))
        out += u' ';
    for (const xmlNode *child = firstChildOf(node); child; child = child->next) {
        switch (child->type) {
        case XML_TEXT_NODE:
        case XML_CDATA_SECTION_NODE: out += toQString(child->content); break;
        case XML_ELEMENT_NODE: gather(child, markDroppedSpace, out); break;
        case XML_ENTITY_REF_NODE: {
            const auto *entity = reinterpret_cast<const xmlEntity *>(child->children);
            if (entity && entity->etype == XML_INTERNAL_PREDEFINED_ENTITY)
                out += toQString(entity->content);
            else
                gather(child, markDroppedSpace, out);
            break;
        }
        default: break;
        }
        if (markDroppedSpace && droppedSpace(child, FileLayout::After))
            out += u' ';
    }
}

} // namespace

QString gatherText(const xmlNode *node, bool markDroppedSpace)
{
    QString out;
    gather(node, markDroppedSpace, out);
    return out;
}

QString collapseSpace(const QString &text)
{
    auto isSpace = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; };
    QString out;
    out.reserve(text.size());
    bool pendingSpace = false;
    for (QChar c : text) {
        if (isSpace(c)) {
            pendingSpace = !out.isEmpty();
            continue;
        }
        if (pendingSpace)
            out += u' ';
        pendingSpace = false;
        out += c;
    }
    return out;
}

void checkQualifiedName(const QString &name)
{
    const QByteArray utf8 = name.toUtf8();
    if (name.isEmpty() || xmlValidateQName(xmlText(utf8), 0) != 0)
        fail(E_FAIL, QStringLiteral("The name \"%1\" is not a valid XML name.").arg(name));
}

void checkName(const QString &name)
{
    const QByteArray utf8 = name.toUtf8();
    if (name.isEmpty() || xmlValidateName(xmlText(utf8), 0) != 0)
        fail(E_FAIL, QStringLiteral("The name \"%1\" is not a valid XML name.").arg(name));
}

} // namespace dom::detail
