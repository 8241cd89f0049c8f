#include "xmlutil/generators/DtdSample.h"

#include "xmlutil/dom/HVXException.h"
#include "xmlutil/dom/HVXmlDom.h"
#include "xmlutil/generators/SchemaWalk.h"

namespace {

using Kind = dtd::DTDItem::Kind;

bool isGroup(const dtd::DTDItem &item)
{
    return item.kind() == Kind::Sequence || item.kind() == Kind::Choice || item.kind() == Kind::Mixed;
}

bool isOptional(const dtd::DTDItem &item)
{
    return item.getCardinal() == dtd::DTDCardinal::Optional || item.getCardinal() == dtd::DTDCardinal::ZeroOrMore;
}

bool isRepeated(const dtd::DTDItem &item)
{
    return item.getCardinal() == dtd::DTDCardinal::ZeroOrMore || item.getCardinal() == dtd::DTDCardinal::OneOrMore;
}

} // namespace

DtdSample::DtdSample(const dtd::DTDDocument &dtd) : m_dtd(dtd), m_names(dtd)
{
    for (const dtd::DTDElement *element : dtd.getDeclaredElements())
        elementNode(element->getName());
    // Content models are read from a work list: chains of elements need no deep stack.
    while (!m_unfilled.empty()) {
        const dtd::DTDElement *element = m_unfilled.back();
        m_unfilled.pop_back();
        const dtd::DTDItem *content = element->getContent();
        if (content && isGroup(*content))
            m_costs.addChild(m_elementNodes.value(element->getName()), itemNode(*content),
                             isOptional(*content) ? 0 : 1);
    }
    m_costs.solve();
    for (const auto &entity : dtd.getEntities())
        if (!entity->parameter && !entity->notation.isEmpty()) {
            m_unparsedEntity = entity->name;
            break;
        }
}

SampleCosts::Node DtdSample::elementNode(const QString &name)
{
    if (const auto found = m_elementNodes.constFind(name); found != m_elementNodes.cend())
        return *found;
    const SampleCosts::Node made = m_costs.add(SampleCosts::Kind::Sum, 1);
    m_elementNodes.insert(name, made);
    if (const dtd::DTDElement *element = m_dtd.getElement(name); element && element->isDeclared())
        m_unfilled.push_back(element);
    return made;
}

SampleCosts::Node DtdSample::itemNode(const dtd::DTDItem &item)
{
    SampleCosts::Node made;
    switch (item.kind()) {
    case Kind::Name: {
        // An undeclared name is left out of the sample: it costs nothing.
        const dtd::DTDElement *element = m_dtd.getElement(item.name());
        made = element && element->isDeclared() ? elementNode(item.name()) : m_costs.add(SampleCosts::Kind::Sum, 0);
        break;
    }
    case Kind::Sequence:
    case Kind::Choice:
        made = m_costs.add(item.kind() == Kind::Choice ? SampleCosts::Kind::Min : SampleCosts::Kind::Sum, 0);
        for (const dtd::DTDItem &child : item.getItems())
            m_costs.addChild(made, itemNode(child), isOptional(child) ? 0 : 1);
        break;
    default: made = m_costs.add(SampleCosts::Kind::Sum, 0); break;
    }
    m_itemNodes.insert(&item, made);
    return made;
}

qint64 DtdSample::cost(const dtd::DTDItem &item) const
{
    if (isOptional(item))
        return 0;
    const auto found = m_itemNodes.constFind(&item);
    return found == m_itemNodes.cend() ? 0 : m_costs.cost(*found);
}

void DtdSample::count(qsizetype nodes)
{
    m_made += nodes;
    if (m_made > SchemaWalk::ElementLimit)
        throw HVXException(
            QStringLiteral("Error: The DTD expands to more than %1 elements and attributes; the document was not "
                           "generated")
                .arg(SchemaWalk::ElementLimit));
}

void DtdSample::write(const dtd::DTDElement &root, const dom::NodePtr &parent)
{
    CreateXMLFromDtdElement(root, parent, true);
    m_references.settle();
}

// full: the element's optional parts are written too (near the top, and not inside an element of
// its own name).
dom::ElementPtr DtdSample::CreateXMLFromDtdElement(const dtd::DTDElement &element, const dom::NodePtr &parent,
                                                   bool full)
{
    count(1 + element.getAttributes().size());
    const dom::DocumentPtr doc = HVXmlDom::GetOwnerDocument(parent);
    // In the namespace the DTD's declarations put it in, so the sample reads as the DTD means.
    const QString namespaceURI = m_names.of(element.getName()).namespaceURI;
    const dom::ElementPtr made =
        namespaceURI.isEmpty() ? doc->createElement(element.getName())
                               : dom::ElementPtr(doc->createNode(dom::NODE_ELEMENT, element.getName(), namespaceURI));
    parent->appendChild(made);
    const bool onPath = m_path.contains(element.getName());
    full = full && m_path.size() < SampleFullDepth && !onPath;
    const dtd::DTDItem *content = element.getContent();
    const bool endless = !m_costs.finite(m_elementNodes.value(element.getName()));
    if (content && isGroup(*content) && !(onPath && endless)) {
        m_path.push_back(element.getName());
        writeItem(*content, made, full);
        m_path.pop_back();
    }
    CreateXMLfromAttributes(element, made, full);
    return made;
}

void DtdSample::writeItem(const dtd::DTDItem &item, const dom::ElementPtr &parent, bool full)
{
    switch (item.kind()) {
    case Kind::PCData: HVXmlDom::SetElementText(parent, QStringLiteral("abcd")); return;
    case Kind::Mixed:
        // Text always; near the top also each element that may stand in it, written with what
        // it requires only (text-level elements hold text-level elements in turn).
        for (const dtd::DTDItem &child : item.getItems())
            if (child.kind() == Kind::PCData || full)
                writeItem(child, parent, false);
        return;
    default: break;
    }
    if (isOptional(item) && !full)
        return;
    switch (item.kind()) {
    case Kind::Name:
        if (const dtd::DTDElement *child = m_dtd.getElement(item.name()); child && child->isDeclared())
            CreateXMLFromDtdElement(*child, parent, full);
        return;
    case Kind::Sequence:
        for (const dtd::DTDItem &child : item.getItems())
            writeItem(child, parent, full);
        return;
    case Kind::Choice:
        if (full && isRepeated(item)) {
            // Each alternative once, with what it requires only: lists of alternatives nest in
            // each other (MathML, SVG) and would multiply.
            for (const dtd::DTDItem &child : item.getItems())
                if (cost(child) != SampleCosts::Infinite)
                    writeItem(child, parent, false);
        } else if (const dtd::DTDItem *chosen = chosenAlternative(item, full)) {
            writeItem(*chosen, parent, full);
        }
        return;
    default: return;
    }
}

// The first alternative that can be written; deeper down the cheapest.
const dtd::DTDItem *DtdSample::chosenAlternative(const dtd::DTDItem &choice, bool full) const
{
    const dtd::DTDItem *chosen = nullptr;
    for (const dtd::DTDItem &child : choice.getItems()) {
        const qint64 childCost = cost(child);
        if (childCost == SampleCosts::Infinite)
            continue;
        if (full)
            return &child;
        if (!chosen || childCost < cost(*chosen))
            chosen = &child;
    }
    return chosen;
}

void DtdSample::CreateXMLfromAttributes(const dtd::DTDElement &element, const dom::ElementPtr &made, bool full)
{
    for (const dtd::DTDAttribute &attribute : element.getAttributes()) {
        // Deep down only the attributes that must be there.
        const dtd::DTDAttribute::Decl decl = attribute.getDecl();
        // An optional attribute whose prefix nothing binds here would not be namespace well-formed
        // (one the element may declare itself is written with it).
        const QString prefix = attribute.getName().section(u':', 0, -2);
        if (decl == dtd::DTDAttribute::Decl::Implied && !prefix.isEmpty() && prefix != u"xml" && prefix != u"xmlns"
            && !m_names.binds(element.getName(), prefix)
            && !element.getAttributes().get(QStringLiteral("xmlns:") + prefix))
            continue;
        if (!full && decl != dtd::DTDAttribute::Decl::Required && decl != dtd::DTDAttribute::Decl::Fixed) {
            if (attribute.getType() == dtd::DTDAttribute::Type::ID)
                m_references.idSlot(made, attribute.getName());
            continue;
        }
        // An optional entity attribute where the DTD declares no unparsed entity has no value.
        const bool entity = attribute.getType() == dtd::DTDAttribute::Type::ENTITY
                            || attribute.getType() == dtd::DTDAttribute::Type::ENTITIES;
        if (entity && m_unparsedEntity.isEmpty() && attribute.getDefaultValue().isEmpty()
            && attribute.getDecl() == dtd::DTDAttribute::Decl::Implied)
            continue;
        HVXmlDom::SetStringAttribute(made, attribute.getName(), attributeValue(attribute, made), 0);
    }
}

// The default, an empty fixed one too; else a value the type takes: an ID of its own, a reference
// to the first ID, an unparsed entity, the first name of an enumeration, no namespace for a
// default namespace declaration, "----" for the rest.
QString DtdSample::attributeValue(const dtd::DTDAttribute &attribute, const dom::ElementPtr &made)
{
    if (!attribute.getDefaultValue().isEmpty() || attribute.getDecl() == dtd::DTDAttribute::Decl::Fixed)
        return attribute.getDefaultValue();
    // A default namespace the DTD leaves open: a placeholder would become the namespace of the
    // whole sample, which no schema of the DTD expects.
    if (attribute.getName() == u"xmlns")
        return QString();
    const bool optional = attribute.getDecl() == dtd::DTDAttribute::Decl::Implied;
    switch (attribute.getType()) {
    case dtd::DTDAttribute::Type::ID: return m_references.newId();
    case dtd::DTDAttribute::Type::IDREF:
    case dtd::DTDAttribute::Type::IDREFS:
        if (made->getAttribute(attribute.getName()).isNull())
            m_references.reference(made, attribute.getName(), optional);
        return SampleIds::firstId;
    case dtd::DTDAttribute::Type::ENTITY:
    case dtd::DTDAttribute::Type::ENTITIES:
        if (!m_unparsedEntity.isEmpty())
            return m_unparsedEntity;
        break;
    case dtd::DTDAttribute::Type::NOTATION:
    case dtd::DTDAttribute::Type::Enumeration:
        if (!attribute.getValues().isEmpty())
            return attribute.getValues().front();
        break;
    default: break;
    }
    return QStringLiteral("----");
}
