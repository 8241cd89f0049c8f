#include "xmlutil/generators/DtdToXsd.h"

#include "xmlutil/dom/CXMLNameUtil.h"
#include "xmlutil/dom/HVXmlDom.h"

namespace {

const QString stringType = QStringLiteral("string");
const QString unbounded = QStringLiteral("unbounded");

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

dom::ElementPtr DtdToXsd::ConvertDtdElementToXSDSchema(const dtd::DTDElement &element, const dom::ElementPtr &container)
{
    QString type = stringType;
    if (element.ExistsChildrenOrAttributes()) {
        type = element.getName() + QStringLiteral("Type");
        if (!m_complexTypes.contains(element.getName())) {
            const dom::ElementPtr complexType = CXMLNameUtil::CreateXSDcomplexType(m_doc, element.getName());
            m_schemaRoot->appendChild(complexType);
            m_complexTypes.insert(element.getName(), complexType);
            if (const dom::ElementPtr target = ConvertElementCardinalToXSDSchema(element, complexType))
                ConvertAttributesToXSDSchema(element, target);
        }
    }
    const dom::ElementPtr declaration =
        CXMLNameUtil::CreateXSDelement(m_doc, element.getName(), type, QString(), QString(), QString());
    container->appendChild(declaration);
    return declaration;
}

dom::ElementPtr DtdToXsd::ConvertElementCardinalToXSDSchema(const dtd::DTDElement &element, const dom::ElementPtr &type)
{
    const dtd::DTDItem *content = element.getContent();
    if (!content)
        return {};
    if (isGroup(*content))
        return ConvertChoiceOrSeqOrMixedToXSDSchema(*content, type);
    if (content->kind() == dtd::DTDItem::Kind::Empty)
        return type;
    if (content->kind() == dtd::DTDItem::Kind::Any) {
        // Any content: text and elements of any kind, and the declared attributes.
        HVXmlDom::SetStringAttribute(type, QStringLiteral("mixed"), QStringLiteral("true"), 0);
        const dom::ElementPtr sequence = CXMLNameUtil::CreateXSDsequence(m_doc);
        sequence->appendChild(CXMLNameUtil::CreateXSDany(m_doc, QStringLiteral("##any"), QStringLiteral("0"), unbounded,
                                                         QStringLiteral("lax")));
        type->appendChild(sequence);
        return type;
    }
    return {};
}

dom::ElementPtr DtdToXsd::ConvertChoiceOrSeqOrMixedToXSDSchema(const dtd::DTDItem &item,
                                                               const dom::ElementPtr &container)
{
    switch (item.kind()) {
    case dtd::DTDItem::Kind::Sequence:
    case dtd::DTDItem::Kind::Choice: {
        const dom::ElementPtr group = item.kind() == dtd::DTDItem::Kind::Sequence
                                          ? CXMLNameUtil::CreateXSDsequence(m_doc)
                                          : CXMLNameUtil::CreateXSDchoice(m_doc);
        container->appendChild(group);
        ConvertChildListToXSDSchema(item, group);
        ConvertDTDCardinalityToXSDOccurrence(item.getCardinal(), group);
        return container;
    }
    case dtd::DTDItem::Kind::Mixed:
        if (item.namesAnElement()) {
            // Text mixed with elements: a mixed complex type over a repeated choice (an
            // extension of a simple type may hold no elements).
            HVXmlDom::SetStringAttribute(container, QStringLiteral("mixed"), QStringLiteral("true"), 0);
            const dom::ElementPtr choice = CXMLNameUtil::CreateXSDchoice(m_doc);
            container->appendChild(choice);
            ConvertChildListToXSDSchema(item, choice);
            setOccurs(choice, QStringLiteral("0"), unbounded);
            return container;
        } else {
            const dom::ElementPtr simpleContent = CXMLNameUtil::CreateXSDsimpleContent(m_doc);
            const dom::ElementPtr extension = CXMLNameUtil::CreateXSDextension(m_doc, stringType);
            simpleContent->appendChild(extension);
            container->appendChild(simpleContent);
            return extension;
        }
    default: return {};
    }
}

void DtdToXsd::ConvertChildListToXSDSchema(const dtd::DTDItem &group, const dom::ElementPtr &target)
{
    for (const dtd::DTDItem &item : group.getItems()) {
        if (item.kind() == dtd::DTDItem::Kind::PCData)
            continue;
        if (isGroup(item)) {
            ConvertChoiceOrSeqOrMixedToXSDSchema(item, target);
            continue;
        }
        const dtd::DTDElement *child = m_dtd.getElement(item.name());
        if (!child || !child->isDeclared())
            continue;
        const dom::ElementPtr declaration = ConvertDtdElementToXSDSchema(*child, target);
        ConvertDTDCardinalityToXSDOccurrence(item.getCardinal(), declaration);
    }
}

void DtdToXsd::ConvertDTDCardinalityToXSDOccurrence(dtd::DTDCardinal cardinal, const dom::ElementPtr &target)
{
    switch (cardinal) {
    case dtd::DTDCardinal::Optional: setOccurs(target, QStringLiteral("0"), QStringLiteral("1")); break;
    case dtd::DTDCardinal::ZeroOrMore: setOccurs(target, QStringLiteral("0"), unbounded); break;
    case dtd::DTDCardinal::OneOrMore: setOccurs(target, QStringLiteral("1"), unbounded); break;
    case dtd::DTDCardinal::None: break;
    }
}

void DtdToXsd::ConvertAttributesToXSDSchema(const dtd::DTDElement &element, const dom::ElementPtr &target)
{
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
        target->appendChild(CXMLNameUtil::CreateXSDattribute(m_doc, name, stringType, QString()));
    }
    if (prefixed)
        target->appendChild(
            CXMLNameUtil::CreateXSDanyAttribute(m_doc, QStringLiteral("##other"), QStringLiteral("lax")));
}
