#include "xmlutil/generators/DtdSample.h"

#include "xmlutil/dom/HVXException.h"
#include "xmlutil/dom/HVXmlDom.h"
#include "xmlutil/generators/SchemaWalk.h"

namespace {

bool isGroup(const dtd::DTDItem &item)
{
    using Kind = dtd::DTDItem::Kind;
    return item.kind() == Kind::Sequence || item.kind() == Kind::Choice || item.kind() == Kind::Mixed;
}

} // namespace

void DtdSample::count(qsizetype nodes)
{
    m_made += nodes;
    if (m_made > SchemaWalk::ElementLimit)
        throw HVXException(
            QStringLiteral("Error: The DTD expands to more than %1 elements and attributes; the document was not "
                           "generated")
                .arg(SchemaWalk::ElementLimit));
}

dom::ElementPtr DtdSample::CreateXMLFromDtdElement(const dtd::DTDElement &element, const dom::NodePtr &parent)
{
    count(1 + element.getAttributes().size());
    const dom::DocumentPtr doc = HVXmlDom::GetOwnerDocument(parent);
    const dom::ElementPtr made = doc->createElement(element.getName());
    parent->appendChild(made);
    const dtd::DTDItem *content = element.getContent();
    if (content && isGroup(*content) && !m_path.contains(element.getName())) {
        m_path.push_back(element.getName());
        CreateXMLfromChildList(*content, made);
        m_path.pop_back();
    }
    CreateXMLfromAttributes(element, made);
    return made;
}

void DtdSample::CreateXMLfromChildList(const dtd::DTDItem &group, const dom::ElementPtr &parent)
{
    for (const dtd::DTDItem &item : group.getItems()) {
        if (item.kind() == dtd::DTDItem::Kind::PCData) {
            HVXmlDom::SetElementText(parent, QStringLiteral("abcd"));
        } else if (isGroup(item)) {
            CreateXMLfromChildList(item, parent);
        } else if (const dtd::DTDElement *child = m_dtd.getElement(item.name()); child && child->isDeclared()) {
            CreateXMLFromDtdElement(*child, parent);
        }
    }
}

void DtdSample::CreateXMLfromAttributes(const dtd::DTDElement &element, const dom::ElementPtr &made)
{
    for (const dtd::DTDAttribute &attribute : element.getAttributes()) {
        const QString value =
            attribute.getDefaultValue().isEmpty() ? QStringLiteral("----") : attribute.getDefaultValue();
        HVXmlDom::SetStringAttribute(made, attribute.getName(), value, 0);
    }
}
