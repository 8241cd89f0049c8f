/*
 * Walks the DTD's content models recursively and appends the matching schema nodes to the
 * documents of the schema set. The walk enters through declareGlobally, makes a declaration, and
 * typeOf then builds a complex type whose child elements lead back to
 * ConvertDtdElementToXSDSchema. The member index handed down with a container says which schema it
 * belongs to, so nodes are created by that schema's document and names are written as that schema
 * sees them. m_typeNames and m_globals are filled before the walk descends, which is what ends it
 * on recursive models.
 */
#include "xmlutil/generators/DtdToXsd.h"

#include "xmlutil/dom/CXMLNameUtil.h"
#include "xmlutil/dom/HVXmlDom.h"

#include <algorithm>

namespace {

const QString stringType = QStringLiteral("string");
const QString typeSuffix = QStringLiteral("Type");
const QString unbounded = QStringLiteral("unbounded");

// Mixed counts as a group even when it names no element, so text-only content takes the same path
// and is told apart later.
bool isGroup(const dtd::DTDItem &item)
{
    using Kind = dtd::DTDItem::Kind;
    return item.kind() == Kind::Sequence || item.kind() == Kind::Choice || item.kind() == Kind::Mixed;
}

void setOccurs(const dom::ElementPtr &target, const QString &minOccurs, const QString &maxOccurs)
{
    HVXmlDom::SetStringAttribute(target, QStringLiteral("minOccurs"), minOccurs, 0);
    HVXmlDom::SetStringAttribute(target, QStringLiteral("maxOccurs"), maxOccurs, 0);
}

} // namespace

bool DtdToXsd::holdsElements(const dtd::DTDElement &element)
{
    const dtd::DTDItem *content = element.getContent();
    return content && (content->namesAnElement() || content->kind() == dtd::DTDItem::Kind::Any);
}

void DtdToXsd::importAll()
{
    for (const QString &namespaceURI : m_names.namespaces())
        if (namespaceURI != m_schemas.member(0).targetNamespace) {
            // The schema must exist in the set and have its prefix noted before the main schema
            // imports its namespace. The main schema's own namespace is skipped, since a schema
            // does not import itself.
            memberFor(namespaceURI);
            m_schemas.import(0, namespaceURI);
        }
}

int DtdToXsd::memberFor(const QString &namespaceURI)
{
    // The set does not say whether it made a schema, so the count is compared before and after.
    // Only a new schema gets the default namespace below, and one for no namespace gets none.
    const int known = m_schemas.count();
    m_schemas.notePrefix(namespaceURI, m_names.prefixOf(namespaceURI));
    const int member = m_schemas.memberFor(namespaceURI);
    if (m_schemas.count() > known && !namespaceURI.isEmpty()) {
        // Its own names unprefixed, as in the main schema.
        XsdSchemaSet::Member &made = m_schemas.member(member);
        made.schema->setAttribute(QStringLiteral("xmlns"), namespaceURI);
        made.prefixes.insert(namespaceURI, QString());
    }
    return member;
}

dom::ElementPtr DtdToXsd::declareGlobally(const dtd::DTDElement &element)
{
    const DtdNamespaces::Name name = m_names.of(element.getName());
    // Neither a local name nor a prefix can hold '|', so the key is unambiguous: "urn:a" and
    // "item" give "urn:a|item". Two DTD names with different prefixes for one namespace share a
    // key, and the second gets null.
    const QString key = name.namespaceURI + u'|' + name.localName;
    if (m_globals.contains(key))
        return {};
    // Noted before the conversion, because the element's own content may refer back to it from
    // another namespace and would otherwise declare it again without end.
    m_globals.insert(key);
    const int member = memberOf(element);
    const dom::ElementPtr schema = m_schemas.member(member).schema; // the set may grow meanwhile
    return ConvertDtdElementToXSDSchema(element, schema, member);
}

dom::ElementPtr DtdToXsd::ConvertDtdElementToXSDSchema(const dtd::DTDElement &element, const dom::ElementPtr &container,
                                                       int member)
{
    const DtdNamespaces::Name name = m_names.of(element.getName());
    dom::ElementPtr declaration;
    // Within one schema the element is declared in place with its type. Across namespaces a local
    // declaration would put the name in the wrong namespace, so a ref is written instead. A call
    // from declareGlobally passes the element's own member and therefore takes the first branch.
    if (memberOf(element) == member) {
        declaration = CXMLNameUtil::CreateXSDelement(documentOf(member), name.localName, typeOf(element), {}, {}, {});
    } else {
        declaration = documentOf(member)->createElement(QStringLiteral("xsd:element"));
        declaration->setAttribute(QStringLiteral("ref"),
                                  m_schemas.qualified(member, name.namespaceURI, name.localName));
        // A name of no namespace, where the schema's own namespace is the default one.
        if (name.namespaceURI.isEmpty()
            && !m_schemas.member(member).schema->getAttribute(QStringLiteral("xmlns")).isEmpty())
            declaration->setAttribute(QStringLiteral("xmlns"), QString());
        // The ref needs a global declaration to point to. The result is ignored, as null only
        // means that it exists already.
        declareGlobally(element);
    }
    container->appendChild(declaration);
    return declaration;
}

QString DtdToXsd::typeOf(const dtd::DTDElement &element)
{
    // The second test sends ANY content on to a complex type, which a plain string could not stand
    // for.
    if (!element.ExistsChildrenOrAttributes() && !holdsElements(element))
        return stringType;
    // Cached under the full DTD name, prefix included, so all uses of an element share one type.
    if (const auto known = m_typeNames.constFind(element.getName()); known != m_typeNames.cend())
        return *known;
    const int member = memberOf(element);
    const QString localName = m_names.of(element.getName()).localName;
    QString stem = localName;
    // Different DTD names can share a local name within one schema. If "item" is taken, the next
    // stem is "item2" and its type "item2Type", then "item3". Names are tracked per schema, so
    // equal names in two schemas do not clash.
    for (int n = 2; m_typeNamesUsed[member].contains(stem); ++n)
        stem = localName + QString::number(n);
    m_typeNamesUsed[member].insert(stem);
    // Must come before the content is converted: a section that holds sections asks for its own
    // type again while it is being built, and finds this name.
    m_typeNames.insert(element.getName(), stem + typeSuffix);
    const dom::ElementPtr complexType = CXMLNameUtil::CreateXSDcomplexType(documentOf(member), stem);
    m_schemas.member(member).schema->appendChild(complexType);
    // Attributes follow the content because XML Schema wants them after the content model in a
    // complex type.
    if (const dom::ElementPtr target = ConvertElementCardinalToXSDSchema(element, complexType, member))
        ConvertAttributesToXSDSchema(element, target, member);
    return stem + typeSuffix;
}

dom::ElementPtr DtdToXsd::ConvertElementCardinalToXSDSchema(const dtd::DTDElement &element, const dom::ElementPtr &type,
                                                            int member)
{
    const dtd::DTDItem *content = element.getContent();
    if (!content)
        return {};
    if (isGroup(*content))
        return ConvertChoiceOrSeqOrMixedToXSDSchema(*content, type, member);
    // Empty content adds no model, and attributes go straight onto the type.
    if (content->kind() == dtd::DTDItem::Kind::Empty)
        return type;
    if (content->kind() == dtd::DTDItem::Kind::Any) {
        // Text and any element the DTD declares (each has a global declaration), and the
        // declared attributes.
        HVXmlDom::SetStringAttribute(type, QStringLiteral("mixed"), QStringLiteral("true"), 0);
        const dom::ElementPtr sequence = CXMLNameUtil::CreateXSDsequence(documentOf(member));
        sequence->appendChild(CXMLNameUtil::CreateXSDany(documentOf(member), QStringLiteral("##any"),
                                                         QStringLiteral("0"), unbounded, QStringLiteral("strict")));
        type->appendChild(sequence);
        return type;
    }
    return {};
}

dom::ElementPtr DtdToXsd::ConvertChoiceOrSeqOrMixedToXSDSchema(const dtd::DTDItem &item,
                                                               const dom::ElementPtr &container, int member)
{
    const dom::DocumentPtr doc = documentOf(member);
    switch (item.kind()) {
    case dtd::DTDItem::Kind::Sequence:
    case dtd::DTDItem::Kind::Choice: {
        const dom::ElementPtr group = item.kind() == dtd::DTDItem::Kind::Sequence ? CXMLNameUtil::CreateXSDsequence(doc)
                                                                                  : CXMLNameUtil::CreateXSDchoice(doc);
        container->appendChild(group);
        ConvertChildListToXSDSchema(item, group, member);
        // Applies to the group as a whole: (a, (b | c)+) becomes a sequence of a and a choice with
        // minOccurs 1 and maxOccurs unbounded. The container is returned since attributes belong
        // beside the outer group, not in it; nested calls ignore the result.
        ConvertDTDCardinalityToXSDOccurrence(item.getCardinal(), group);
        return container;
    }
    case dtd::DTDItem::Kind::Mixed:
        if (item.namesAnElement()) {
            // Text mixed with elements: a mixed complex type over a repeated choice (an
            // extension of a simple type may hold no elements).
            HVXmlDom::SetStringAttribute(container, QStringLiteral("mixed"), QStringLiteral("true"), 0);
            const dom::ElementPtr choice = CXMLNameUtil::CreateXSDchoice(doc);
            container->appendChild(choice);
            ConvertChildListToXSDSchema(item, choice, member);
            // Fixed rather than read from the item, since a DTD allows text mixed with elements
            // only in the repeated form (#PCDATA | em)*.
            setOccurs(choice, QStringLiteral("0"), unbounded);
            return container;
        } else {
            const dom::ElementPtr simpleContent = CXMLNameUtil::CreateXSDsimpleContent(doc);
            const dom::ElementPtr extension = CXMLNameUtil::CreateXSDextension(doc, stringType);
            simpleContent->appendChild(extension);
            container->appendChild(simpleContent);
            // Under simple content the attributes belong to the extension, so that is returned
            // instead of the complex type.
            return extension;
        }
    default: return {};
    }
}

void DtdToXsd::ConvertChildListToXSDSchema(const dtd::DTDItem &group, const dom::ElementPtr &target, int member)
{
    for (const dtd::DTDItem &item : group.getItems()) {
        // Text has no particle in a schema; the mixed flag set by the caller admits it.
        if (item.kind() == dtd::DTDItem::Kind::PCData)
            continue;
        if (!matchesOnce(item))
            continue;
        if (isGroup(item)) {
            ConvertChoiceOrSeqOrMixedToXSDSchema(item, target, member);
            continue;
        }
        // For a name this is not null, because matchesOnce passes a name only when the DTD has a
        // declared element for it.
        const dtd::DTDElement *child = m_dtd.getElement(item.name());
        const dom::ElementPtr declaration = ConvertDtdElementToXSDSchema(*child, target, member);
        ConvertDTDCardinalityToXSDOccurrence(item.getCardinal(), declaration);
    }
}

// With x undeclared, (a, x) cannot match, while (a, x?) and (a | x) can. A group that fails is
// dropped whole even if marked optional, which loses nothing, as it could only ever occur zero
// times. Names are not followed into their elements' content, so recursive models do not loop
// here.
bool DtdToXsd::matchesOnce(const dtd::DTDItem &item) const
{
    const auto matchesOrMayBeLeftOut = [this](const dtd::DTDItem &part) {
        return matchesOnce(part) || part.getCardinal() == dtd::DTDCardinal::Optional
               || part.getCardinal() == dtd::DTDCardinal::ZeroOrMore;
    };
    const std::vector<dtd::DTDItem> &parts = item.getItems();
    switch (item.kind()) {
    case dtd::DTDItem::Kind::Name: {
        const dtd::DTDElement *element = m_dtd.getElement(item.name());
        return element && element->isDeclared();
    }
    case dtd::DTDItem::Kind::Sequence: return std::all_of(parts.begin(), parts.end(), matchesOrMayBeLeftOut);
    case dtd::DTDItem::Kind::Choice: return std::any_of(parts.begin(), parts.end(), matchesOrMayBeLeftOut);
    default: return true;
    }
}

// None writes nothing, because both attributes default to 1 in XML Schema.
void DtdToXsd::ConvertDTDCardinalityToXSDOccurrence(dtd::DTDCardinal cardinal, const dom::ElementPtr &target)
{
    switch (cardinal) {
    case dtd::DTDCardinal::Optional: setOccurs(target, QStringLiteral("0"), QStringLiteral("1")); break;
    case dtd::DTDCardinal::ZeroOrMore: setOccurs(target, QStringLiteral("0"), unbounded); break;
    case dtd::DTDCardinal::OneOrMore: setOccurs(target, QStringLiteral("1"), unbounded); break;
    case dtd::DTDCardinal::None: break;
    }
}

void DtdToXsd::ConvertAttributesToXSDSchema(const dtd::DTDElement &element, const dom::ElementPtr &target, int member)
{
    const dom::DocumentPtr doc = documentOf(member);
    bool prefixed = false;
    for (const dtd::DTDAttribute &attribute : element.getAttributes()) {
        // A namespace declaration is no attribute to a schema; an attribute of another namespace
        // (xml:lang) cannot be declared here and is admitted by a wildcard after the others.
        const QString &name = attribute.getName();
        if (name == u"xmlns" || name.startsWith(u"xmlns:"))
            continue;
        if (name.contains(QLatin1Char(':'))) {
            prefixed = true;
            continue;
        }
        target->appendChild(CXMLNameUtil::CreateXSDattribute(doc, name, stringType, QString()));
    }
    // Added once, after the loop, since XML Schema allows a single attribute wildcard and wants it
    // last. Lax checks an attribute only where a declaration for it is found.
    if (prefixed)
        target->appendChild(CXMLNameUtil::CreateXSDanyAttribute(doc, QStringLiteral("##other"), QStringLiteral("lax")));
}
