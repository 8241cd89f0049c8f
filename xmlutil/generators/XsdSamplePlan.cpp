/*
 * Works out, once for a whole schema, how few elements each part of it needs in a valid instance.
 * The constructor makes cost nodes for the schema's elements, follows their links to types, groups
 * and wildcards through a work list, and has SampleCosts solve the finished graph; the queries
 * then only read solved costs. Nodes are found by the address of the schema object, so the schema
 * must outlive the plan, and callers must pass its own objects, not copies.
 */
#include "xmlutil/generators/XsdSamplePlan.h"

namespace {

enum ItemKind { ElementItem, TypeItem, GroupItem, WildcardItem };

} // namespace

XsdSamplePlan::XsdSamplePlan(const som::Schema &schema) : m_schema(schema)
{
    for (const som::Element *element : schema.allElements)
        node(element, ElementItem);
    // Nodes are filled from a work list, so long chains of nested declarations need no deep stack.
    while (!m_pending.empty()) {
        // Copied out before the pop, since fill() can push to the same vector.
        const auto [item, kind] = m_pending.back();
        m_pending.pop_back();
        fill(item, kind, m_nodes.value(item));
    }
    m_costs.solve();
}

// Finds the node of an item, or makes an empty one and queues it for fill(). The node is entered
// in m_nodes before its parts are known, so an element that contains itself meets its own node
// again and the work list runs dry.
SampleCosts::Node XsdSamplePlan::node(const void *item, int kind)
{
    if (const auto found = m_nodes.constFind(item); found != m_nodes.cend())
        return *found;
    // An abstract element or type, and a wildcard, take the cheapest of their ways to be written;
    // the rest need all of their parts.
    bool choosing = kind == WildcardItem
                    || (kind == GroupItem && static_cast<const som::ModelGroup *>(item)->kind == som::ItemKind::Choice);
    if (kind == ElementItem)
        choosing = static_cast<const som::Element *>(item)->abstract;
    if (kind == TypeItem)
        choosing = static_cast<const som::Type *>(item)->abstract;
    // Elements count one each; a type, group or wildcard adds only what its parts cost.
    const SampleCosts::Node made =
        m_costs.add(choosing ? SampleCosts::Kind::Min : SampleCosts::Kind::Sum, kind == ElementItem ? 1 : 0);
    m_nodes.insert(item, made);
    m_pending.push_back({item, kind});
    return made;
}

void XsdSamplePlan::fill(const void *item, int kind, SampleCosts::Node made)
{
    switch (kind) {
    case ElementItem: {
        const auto *element = static_cast<const som::Element *>(item);
        if (element->abstract) {
            for (const som::Element *substitute : element->substitutes)
                if (!substitute->abstract)
                    m_costs.addChild(made, node(substitute, ElementItem), 1);
        } else if (element->type) {
            m_costs.addChild(made, node(element->type, TypeItem), 1);
        }
        break;
    }
    case TypeItem: {
        const auto *type = static_cast<const som::Type *>(item);
        // An abstract type needs a derived type named in the instance: never written.
        if (!type->abstract && type->contentModel)
            m_costs.addChild(made, node(type->contentModel, GroupItem), 1);
        break;
    }
    case GroupItem:
        for (const som::Particle &particle : static_cast<const som::ModelGroup *>(item)->particles) {
            // A particle that may not occur is left out: with a minOccurs of 0 it would look like
            // a free alternative of a choice.
            if (particle.occurs.maxOccurs == 0)
                continue;
            // A wildcard is known by the address of its particle, which is what fill() casts back
            // to.
            const void *part = particle.element ? static_cast<const void *>(particle.element)
                               : particle.group ? static_cast<const void *>(particle.group)
                                                : static_cast<const void *>(&particle);
            const int partKind = particle.element ? ElementItem : particle.group ? GroupItem : WildcardItem;
            // Weighted by minOccurs: a sequence of two required a and an optional b, both empty
            // elements, costs 2 * 1 + 0 * 1 = 2, and the element holding it 3.
            m_costs.addChild(made, node(part, partKind), particle.occurs.minOccurs);
        }
        break;
    case WildcardItem: {
        const som::Wildcard &wildcard = static_cast<const som::Particle *>(item)->wildcard;
        // Unless strict, the wildcard takes an element without a declaration, so one element is
        // enough.
        if (!wildcard.strict) {
            m_costs.addChild(made, m_costs.add(SampleCosts::Kind::Sum, 1), 1);
            break;
        }
        for (const som::Element *element : m_schema.allElements)
            if (wildcard.admits(element->namespaceURI))
                m_costs.addChild(made, node(element, ElementItem), 1);
        break;
    }
    }
}

qint64 XsdSamplePlan::costOf(const void *item) const
{
    const auto found = m_nodes.constFind(item);
    return found == m_nodes.cend() ? SampleCosts::Infinite : m_costs.cost(*found);
}

// The cost of a single occurrence, whatever minOccurs is; an optional particle costs nothing even
// when its content cannot be written.
qint64 XsdSamplePlan::cost(const som::Particle &particle) const
{
    if (particle.occurs.minOccurs == 0)
        return 0;
    const void *part = particle.element ? static_cast<const void *>(particle.element)
                       : particle.group ? static_cast<const void *>(particle.group)
                                        : static_cast<const void *>(&particle);
    return costOf(part);
}

const som::Element *XsdSamplePlan::wildcardElement(const som::Wildcard &wildcard) const
{
    // Abstract elements are passed over because their cost is that of a substitute, which the
    // wildcard may not admit. On equal costs the first in schema order stays.
    const som::Element *best = nullptr;
    for (const som::Element *element : m_schema.allElements)
        if (!element->abstract && wildcard.admits(element->namespaceURI) && costOf(element) != SampleCosts::Infinite
            && (!best || costOf(element) < costOf(best)))
            best = element;
    return best;
}

const som::Element *XsdSamplePlan::concrete(const som::Element &element) const
{
    if (!element.abstract)
        return costOf(&element) == SampleCosts::Infinite ? nullptr : &element;
    const som::Element *best = nullptr;
    for (const som::Element *substitute : element.substitutes)
        if (!substitute->abstract && costOf(substitute) != SampleCosts::Infinite
            && (!best || costOf(substitute) < costOf(best)))
            best = substitute;
    return best;
}
