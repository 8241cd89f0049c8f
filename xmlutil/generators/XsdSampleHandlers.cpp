/*
 * Writes a sample XML document as a SchemaWalk goes through a schema, creating elements,
 * attributes and text under the node it is given. The shared switch m_full decides how much is
 * written: while it is true optional parts appear, and ProcessXSDTypeForXML turns it off for a
 * subtree that lies too deep or repeats the name of an element around it. From there on the costs
 * of XsdSamplePlan steer each choice to its cheapest alternative. IDs and references are gathered
 * in m_references on the way, so finish() must come after the walk.
 */
#include "xmlutil/generators/XsdSampleHandlers.h"

#include "xmlutil/CXmlDom.h"
#include "xmlutil/dom/CXMLNameUtil.h"
#include "xmlutil/dom/HVXException.h"
#include "xmlutil/dom/HVXmlDom.h"
#include "xmlutil/generators/RootCandidates.h"
#include "xmlutil/generators/SampleCosts.h"
#include "xmlutil/generators/XsdPlaceholder.h"

namespace {

const QString textPlaceholder = QStringLiteral("enter text here");
// The prefix xml is bound to this namespace by the XML standard, so qualifiedName uses it without
// declaring it.
const QString xmlNamespace = QStringLiteral("http://www.w3.org/XML/1998/namespace");
// Where a lax wildcard admits any namespace but a few, its element goes into this one.
const QString otherNamespace = QStringLiteral("urn:example:extension");

// The element's name is taken by one of the elements that hold it.
bool nameOnPath(const dom::ElementPtr &element)
{
    // Only local names are compared, so an element of the same name in another namespace counts
    // too.
    const QString name = element->baseName();
    for (dom::NodePtr up = element->parentNode(); up && up->nodeType() == dom::NODE_ELEMENT; up = up->parentNode()) {
        if (up->baseName() == name)
            return true;
    }
    return false;
}

// Counts the elements above this one: 0 for the document element, 1 for its children. The element
// must already be attached, or the count is 0.
int depthOf(const dom::ElementPtr &element)
{
    int depth = 0;
    for (dom::NodePtr up = element->parentNode(); up && up->nodeType() == dom::NODE_ELEMENT; up = up->parentNode())
        ++depth;
    return depth;
}

// Looks through the first base types, so restrictions of IDREF and lists built on it are found.
// For a union only the first member counts, the same member placeholderOf takes its value from.
bool refersToIds(const som::Type *type)
{
    for (; type; type = type->baseTypes.empty() ? nullptr : type->baseTypes.front())
        if (type->kind == som::ItemKind::IdRef || type->kind == som::ItemKind::IdRefs)
            return true;
    return false;
}

bool isId(const som::Type *type)
{
    for (; type; type = type->baseTypes.empty() ? nullptr : type->baseTypes.front())
        if (type->kind == som::ItemKind::Id)
            return true;
    return false;
}

} // namespace

// With no root name set, the choice is left to rootCandidates. Otherwise the first global element
// with that local name is the only root, and a name that matches none throws.
std::vector<const som::Element *> XsdSampleHandlers::globals(const som::Schema &schema) const
{
    if (m_context.rootName.isEmpty())
        return rootCandidates(schema);
    for (const som::Element *element : schema.elements)
        if (element->name == m_context.rootName)
            return {element};
    throw HVXException(QStringLiteral("Error: The schema declares no global element %1").arg(m_context.rootName));
}

// Built on first use from the schema of that walk and then reused, so one handler object must not
// be given walks over different schemas.
const XsdSamplePlan &XsdSampleHandlers::plan(const SchemaWalk &walk)
{
    if (!m_plan)
        m_plan = std::make_unique<XsdSamplePlan>(walk.schema());
    return *m_plan;
}

dom::ElementPtr XsdSampleHandlers::CreateXMLRootFromXSDElement(SchemaWalk &walk, const som::Element &element,
                                                               const dom::NodePtr &output)
{
    // A sample has one document element: further candidates would not fit inside it.
    if (m_rootMade || !element.type || element.type->kind != som::ItemKind::ComplexType)
        return {};
    const dom::DocumentPtr doc = HVXmlDom::GetOwnerDocument(output);
    walk.countElement();
    dom::ElementPtr made;
    // A document that already has a root gets the new element as its child. m_rootMade stays false
    // in that case, so later candidates are added there as well.
    if (const dom::ElementPtr root = doc->documentElement()) {
        made = doc->createElement(qualifiedName(doc, element.namespaceURI, element.name));
        root->appendChild(made);
        made->appendChild(doc->createTextNode(QString()));
    } else {
        made =
            CXMLNameUtil::CreateXMLRootWithNamespace(doc, element.name, m_context.targetNamespace, m_context.location);
        doc->appendChild(made);
        m_rootMade = true;
    }
    // Done before the content is written, because qualifiedName looks for existing prefixes while
    // the children are being created.
    CXmlDom::AddNamespacesFromSourceToTarget(m_context.schemaRoot, made);
    ProcessXSDTypeForXML(walk, element, made);
    return made;
}

void XsdSampleHandlers::ProcessXSDElement(SchemaWalk &walk, const som::Element &declared, const dom::NodePtr &parent)
{
    const dom::DocumentPtr doc = parent->ownerDocument();
    if (!doc)
        return;
    // The plan may name another element to write in place of the declared one; when it gives none,
    // the declaration itself is used.
    const som::Element *concrete = plan(walk).concrete(declared);
    const som::Element &element = concrete ? *concrete : declared;
    walk.countElement();
    const dom::ElementPtr made = doc->createElement(qualifiedName(doc, element.namespaceURI, element.name));
    // Attached before its content is processed, since depthOf and nameOnPath read the chain of
    // parents.
    parent->appendChild(made);
    if (element.type)
        made->appendChild(doc->createTextNode(
            element.type->kind == som::ItemKind::ComplexType ? QString() : placeholderOf(*element.type)));
    ProcessXSDTypeForXML(walk, element, made);
    // Comes last so that a fixed or default value replaces the placeholder. The fixed flag is
    // tested, not its text, so an empty fixed value still applies, while an empty default counts
    // as none.
    if (element.fixed || !element.defaultValue.isEmpty())
        HVXmlDom::SetElementText(made, element.fixed ? element.fixedValue : element.defaultValue);
}

void XsdSampleHandlers::ProcessXSDTypeForXML(SchemaWalk &walk, const som::Element &element, const dom::ElementPtr &made)
{
    if (!made || !element.type)
        return;
    // Fullness can only be lost on the way down: once an outer element is not full, nothing inside
    // it is. An element a nested in another a is therefore written with its required content only.
    const bool full = m_full && depthOf(made) < SampleFullDepth && !nameOnPath(made);
    // Below the full levels the cheapest content is written, which ends; a required recursion
    // with no way out is not expanded.
    if (!full && nameOnPath(made) && plan(walk).cost(element) == SampleCosts::Infinite)
        return;
    // The outer value is put back afterwards so that the next sibling is not limited by this
    // subtree.
    const bool outer = m_full;
    m_full = full;
    walk.ProcessXSDType(*element.type, made, QString());
    m_full = outer;
}

bool XsdSampleHandlers::group(SchemaWalk &walk, const som::ModelGroup &group, const som::Occurrence &occurs,
                              const dom::ElementPtr &target)
{
    writeGroup(walk, group, occurs, target);
    return true;
}

void XsdSampleHandlers::mixed(SchemaWalk &walk, const som::Type &type, const dom::ElementPtr &target)
{
    if (!type.contentModel)
        return;
    // Text with elements: only the elements that must be there.
    const bool outer = m_full;
    // With m_full off, writeParticle leaves out each particle whose minOccurs is 0.
    m_full = false;
    writeGroup(walk, *type.contentModel, type.contentOccurs, target);
    m_full = outer;
}

void XsdSampleHandlers::writeGroup(SchemaWalk &walk, const som::ModelGroup &group, const som::Occurrence &occurs,
                                   const dom::ElementPtr &target)
{
    // Every group other than a choice has its particles written in schema order. The occurrence
    // count is not applied here; for nested groups writeParticle repeats the call.
    if (group.kind != som::ItemKind::Choice) {
        for (const som::Particle &particle : group.particles)
            writeParticle(walk, particle, target);
        return;
    }
    const XsdSamplePlan &costs = plan(walk);
    if (m_full && (occurs.unbounded() || occurs.maxOccurs > 1)) {
        // A repeated choice near the top shows each of its alternatives once, with what each
        // requires only: lists of alternatives nest in each other and would multiply.
        m_full = false;
        for (const som::Particle &particle : group.particles)
            if (costs.cost(particle) != SampleCosts::Infinite)
                writeParticle(walk, particle, target);
        // This branch is entered only with m_full on, so true is the value to restore.
        m_full = true;
        return;
    }
    // One alternative: the first that can be written, or deeper down the cheapest.
    const som::Particle *chosen = nullptr;
    for (const som::Particle &particle : group.particles) {
        const qint64 cost = costs.cost(particle);
        if (cost == SampleCosts::Infinite)
            continue;
        // The strict comparison keeps the earlier of two equal costs: with costs 3, 1 and 1 the
        // second alternative is chosen. In full mode the first finite one wins and the loop ends.
        if (!chosen || (!m_full && cost < costs.cost(*chosen)))
            chosen = &particle;
        if (m_full)
            break;
    }
    // Nothing is chosen when the group is empty or each alternative has infinite cost.
    if (chosen)
        writeParticle(walk, *chosen, target);
}

void XsdSampleHandlers::writeParticle(SchemaWalk &walk, const som::Particle &particle, const dom::ElementPtr &target)
{
    // A maxOccurs of 0 forbids the particle, even in full mode.
    if (particle.occurs.maxOccurs == 0 || (particle.occurs.minOccurs == 0 && !m_full))
        return;
    // Optional parts appear once; required ones as often as they must.
    const int count = std::max(1, particle.occurs.minOccurs);
    for (int i = 0; i < count; ++i) {
        if (particle.element)
            ProcessXSDElement(walk, *particle.element, target);
        else if (particle.group)
            writeGroup(walk, *particle.group, particle.occurs, target);
        else if (particle.occurs.minOccurs > 0)
            writeWildcard(walk, particle.wildcard, target);
    }
}

void XsdSampleHandlers::writeWildcard(SchemaWalk &walk, const som::Wildcard &wildcard, const dom::ElementPtr &target)
{
    if (const som::Element *element = plan(walk).wildcardElement(wildcard)) {
        ProcessXSDElement(walk, *element, target);
        return;
    }
    // A strict wildcard accepts only elements with a declaration, so without one from the plan an
    // invented element would be invalid.
    if (wildcard.strict)
        return;
    // Stays empty for the remaining constraints, which gives an element name without a prefix.
    QString namespaceURI;
    if (wildcard.constraint == som::Wildcard::Constraint::Not)
        namespaceURI = otherNamespace;
    else if (wildcard.constraint == som::Wildcard::Constraint::List && !wildcard.namespaces.isEmpty())
        namespaceURI = wildcard.namespaces.front();
    walk.countElement();
    const dom::DocumentPtr doc = target->ownerDocument();
    target->appendChild(doc->createElement(qualifiedName(doc, namespaceURI, QStringLiteral("any"))));
}

QString XsdSampleHandlers::value(const som::Type *type)
{
    if (!type)
        return textPlaceholder;
    if (type->kind == som::ItemKind::ComplexType)
        return QString();
    // Handled before the cache, because a stored ID would be repeated for the next element of the
    // same type. An enumerated ID type skips this and takes its first listed value.
    if (type->facets.enumeration.isEmpty() && isId(type))
        return m_references.newId();
    // Keyed by the type's address, so the pattern search runs once per type; the schema must
    // outlive these entries.
    if (const auto known = m_placeholders.constFind(type); known != m_placeholders.cend())
        return *known;
    const QString made = placeholderOf(*type, &m_patterns);
    m_placeholders.insert(type, made);
    return made;
}

void XsdSampleHandlers::attribute(const som::Attribute &attribute, const dom::ElementPtr &target)
{
    if (!target || attribute.name.isEmpty())
        return;
    // Deep down only the attributes that must be there.
    if (!m_full && !attribute.required) {
        // The unwritten ID attribute is still reported to m_references as a possible place for an
        // ID.
        if (isId(attribute.type) && attribute.namespaceURI.isEmpty())
            m_references.idSlot(target, attribute.name);
        return;
    }
    QString text = attribute.fixed ? attribute.fixedValue : attribute.defaultValue;
    // A fixed value is kept even when empty; only an attribute without fixed or default text gets
    // a generated one.
    if (text.isEmpty() && !attribute.fixed)
        text = value(attribute.type);
    // An attribute without a prefix belongs to no namespace, so one that has a namespace needs a
    // qualified name.
    const QString name = attribute.namespaceURI.isEmpty()
                             ? attribute.name
                             : qualifiedName(target->ownerDocument(), attribute.namespaceURI, attribute.name);
    // A null string means the attribute is absent; one already present, even if empty, keeps its
    // value.
    if (!target->getAttribute(name).isNull())
        return;
    HVXmlDom::SetStringAttribute(target, name, text, 0);
    // Only generated text is registered as a reference, since fixed and default values come from
    // the schema. The last argument tells whether the attribute is optional.
    if (refersToIds(attribute.type) && !attribute.fixed && attribute.defaultValue.isEmpty())
        m_references.reference(target, name, !attribute.required);
}

// Simple content takes a value of its own type.
void XsdSampleHandlers::textOnly(const som::Type &type, const dom::ElementPtr &target)
{
    if (!type.simpleContent) {
        HVXmlDom::SetElementText(target, textPlaceholder);
        return;
    }
    HVXmlDom::SetElementText(target, value(type.simpleContent));
    // The empty name stands for the element's own text instead of an attribute.
    if (refersToIds(type.simpleContent))
        m_references.reference(target, QString(), false);
}

// An attribute keeps a value it has; an element's text is replaced.
void XsdSampleHandlers::dataType(const som::Type &type, const dom::ElementPtr &target, const QString &attributeName)
{
    if (!attributeName.isEmpty()) {
        HVXmlDom::SetStringAttribute(target, attributeName, value(&type), 0);
        return;
    }
    HVXmlDom::SetElementText(target, value(&type));
    if (refersToIds(&type))
        m_references.reference(target, QString(), false);
}

// Call once the walk is over, because references and ID slots are added up to the last element
// written.
void XsdSampleHandlers::finish()
{
    m_references.settle();
}

// The prefix the document element declares for the namespace; one is declared there when none is.
QString XsdSampleHandlers::qualifiedName(const dom::DocumentPtr &doc, const QString &namespaceURI, const QString &name)
{
    if (namespaceURI.isEmpty())
        return name;
    if (namespaceURI == xmlNamespace)
        return QStringLiteral("xml:") + name;
    // The document element must exist by now, as new prefixes are declared on it.
    const dom::ElementPtr root = doc->documentElement();
    QString prefix = HVXmlDom::GetPrefixFromNamespaceURI(root, namespaceURI);
    if (prefix.isEmpty()) {
        // The counter carries on between calls, and names already declared are passed over: if ns1
        // is taken, ns2 is tried next.
        do
            prefix = QStringLiteral("ns%1").arg(++m_prefixes);
        while (!root->getAttribute(QStringLiteral("xmlns:") + prefix).isNull());
        // Declaring it on the document element puts the prefix in scope for the whole document and
        // lets later calls find it again.
        root->setAttribute(QStringLiteral("xmlns:") + prefix, namespaceURI);
    }
    return prefix + QLatin1Char(':') + name;
}
