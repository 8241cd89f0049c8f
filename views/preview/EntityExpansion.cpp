#include "views/preview/EntityExpansion.h"

#include <QHash>

namespace {

using Names = QHash<QString, bool>; // entity name: written out

// The first declaration of a name binds it: the internal subset's comes before the DTD's.
Names expandableNames(const dom::DocumentPtr &document, const ExpandableEntity &expandable)
{
    Names names;
    const dom::DocumentTypePtr doctype = document->doctype();
    if (!doctype)
        return names;
    const dom::NamedNodeMapPtr entities = doctype->entities();
    for (long i = 0; i < entities->length(); ++i) {
        const dom::EntityPtr entity(entities->item(i));
        if (entity && !names.contains(entity->nodeName()))
            names.insert(entity->nodeName(), expandable(entity));
    }
    return names;
}

bool isExpandable(const dom::NodePtr &node, const Names &names)
{
    return node->nodeType() == dom::NODE_ENTITY_REFERENCE && names.value(node->nodeName());
}

// An attribute's value holds references as children; written out, it is its plain text.
void expandAttributes(const dom::NodePtr &original, const dom::NodePtr &copy, const Names &names)
{
    const dom::NamedNodeMapPtr from = original->attributes();
    const dom::NamedNodeMapPtr to = copy->attributes();
    for (long i = 0; from && to && i < from->length(); ++i) {
        const dom::NodePtr attribute = from->item(i);
        for (dom::NodePtr part = attribute->firstChild(); part; part = part->nextSibling()) {
            if (isExpandable(part, names)) {
                to->item(i)->setNodeValue(attribute->text());
                break;
            }
        }
    }
}

void expandWithin(const dom::NodePtr &original, const dom::NodePtr &copy, dom::Document &target, const Names &names);

// Puts the original node before `before` as the copy writes it: an expandable reference as
// its content, anything else as a copy of its own.
void insertExpanded(const dom::NodePtr &from, const dom::NodePtr &parent, const dom::NodePtr &before,
                    dom::Document &target, const Names &names)
{
    if (!isExpandable(from, names)) {
        expandWithin(from, parent->insertBefore(target.importNode(from, true), before), target, names);
        return;
    }
    for (dom::NodePtr part = from->firstChild(); part; part = part->nextSibling())
        insertExpanded(part, parent, before, target, names);
}

// The copy has the original's shape; the original's references hold the entities' content.
void expandWithin(const dom::NodePtr &original, const dom::NodePtr &copy, dom::Document &target, const Names &names)
{
    const dom::NodeType type = original->nodeType();
    if (type != dom::NODE_ELEMENT && type != dom::NODE_DOCUMENT)
        return;
    if (type == dom::NODE_ELEMENT)
        expandAttributes(original, copy, names);
    dom::NodePtr from = original->firstChild();
    dom::NodePtr to = copy->firstChild();
    while (from && to) {
        const dom::NodePtr nextFrom = from->nextSibling();
        const dom::NodePtr nextTo = to->nextSibling();
        if (isExpandable(from, names)) {
            insertExpanded(from, copy, to, target, names);
            copy->removeChild(to);
        } else {
            expandWithin(from, to, target, names);
        }
        from = nextFrom;
        to = nextTo;
    }
}

} // namespace

dom::DocumentPtr withEntitiesExpanded(const dom::DocumentPtr &document, const ExpandableEntity &expandable)
{
    const Names names = expandableNames(document, expandable);
    if (std::none_of(names.cbegin(), names.cend(), [](bool expand) { return expand; }))
        return document;
    const dom::DocumentPtr copy = document->cloneDocument(true);
    expandWithin(document, copy, *copy, names);
    return copy;
}
