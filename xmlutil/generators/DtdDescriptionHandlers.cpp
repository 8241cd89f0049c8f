/*
 * Turns the callbacks of a schema walk into a flat description: element entries sit side by side
 * under the root, and each holds its content model as a run of sibling items. Those items are
 * appended in the order the callbacks arrive, so that order is the content model. An element
 * particle adds an item to the entry it occurs in and an entry of its own, then sends the walk
 * into its type with the new entry as target.
 */
#include "xmlutil/generators/DtdDescriptionHandlers.h"

namespace {

const QString nameAttribute = QStringLiteral("name");
const QString cardinalityAttribute = QStringLiteral("cardinality");

dom::ElementPtr appendItem(const dom::NodePtr &parent, const QString &tag, const QString &name)
{
    const dom::ElementPtr item = parent->ownerDocument()->createElement(tag);
    item->setAttribute(nameAttribute, name);
    parent->appendChild(item);
    return item;
}

// The DTD suffix of a particle's bounds; none for exactly once (or bounds a DTD cannot say).
QString cardinality(const som::Occurrence &occurs)
{
    if (occurs.minOccurs == 0)
        return occurs.maxOccurs == 1 ? QStringLiteral("?") : QStringLiteral("*");
    // Bounds are rounded to what a suffix can express: 0..5 becomes "*" and 1..3 becomes "+",
    // while 2..4 gets no suffix.
    if (occurs.minOccurs == 1 && occurs.maxOccurs != 1)
        return QStringLiteral("+");
    return {};
}

void setCardinality(const dom::ElementPtr &item, const som::Occurrence &occurs)
{
    const QString suffix = cardinality(occurs);
    if (!suffix.isEmpty())
        item->setAttribute(cardinalityAttribute, suffix);
}

} // namespace

void DtdDescriptionHandlers::ProcessXSDElementForDTD(SchemaWalk &walk, const som::Element &element,
                                                     const som::Occurrence &occurs, const dom::NodePtr &node)
{
    dom::NodePtr container = node;
    // A document node as target means a top-level element. Moving the container to the root makes
    // the test below skip the Content item, since no parent entry refers to this element.
    if (node->nodeType() == dom::NODE_DOCUMENT) {
        if (!element.type || element.type->kind != som::ItemKind::ComplexType)
            return;
        if (const dom::ElementPtr root = dom::DocumentPtr(node)->documentElement())
            container = root;
    }
    const dom::ElementPtr root = container->ownerDocument()->documentElement();
    if (!root)
        return;
    walk.countElement();
    const dom::ElementPtr entry = appendItem(root, QStringLiteral("Element"), element.name);
    if (container != root)
        setCardinality(appendItem(container, QStringLiteral("Content"), element.name), occurs);
    if (m_described.contains(element.name))
        return;
    // The name must be marked before the walk goes into the type: a type that contains this same
    // element comes back here and has to find it.
    m_described.insert(element.name);
    if (element.type)
        walk.ProcessXSDType(*element.type, entry, QString());
}

long DtdDescriptionHandlers::ProcessXSDAttributeForDTD(const som::Attribute &attribute, const dom::ElementPtr &entry)
{
    if (!entry || attribute.name.isEmpty())
        return 0;
    appendItem(entry, QStringLiteral("ContentAttribute"), attribute.name);
    return 1;
}

long DtdDescriptionHandlers::MapXSDTextTypeToDTDType(const dom::ElementPtr &entry)
{
    appendItem(entry, QStringLiteral("Content"), QStringLiteral("(#PCDATA)"));
    return 0;
}

void DtdDescriptionHandlers::startGroup(const dom::ElementPtr &entry)
{
    appendItem(entry, QStringLiteral("StartGroup"), QStringLiteral("("));
}

// A choice separates its alternatives with a bar, every other group with a comma.
void DtdDescriptionHandlers::condition(const som::ModelGroup &group, const dom::ElementPtr &entry)
{
    appendItem(entry, QStringLiteral("Condition"),
               group.kind == som::ItemKind::Choice ? QStringLiteral("|") : QStringLiteral(","));
}

// The group's bounds go on the closing item, so an optional group reads as ")" with the suffix
// "?".
void DtdDescriptionHandlers::endGroup(const som::Occurrence &occurs, const dom::ElementPtr &entry)
{
    setCardinality(appendItem(entry, QStringLiteral("EndGroup"), QStringLiteral(")")), occurs);
}
