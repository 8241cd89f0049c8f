#include "xmlutil/generators/MapDocumentHandlers.h"

#include "xmlutil/CXmlDom.h"
#include "xmlutil/dom/HVXmlDom.h"

namespace {

const QString elementKind = QStringLiteral("Element");
const QString attributeKind = QStringLiteral("Attribute");

QString maxOccursText(const som::Occurrence &occurs)
{
    return occurs.unbounded() ? QStringLiteral("unbounded") : QString::number(occurs.maxOccurs);
}

} // namespace

void MapDocumentHandlers::ProcessXSDElementForMapDOM(SchemaWalk &walk, const som::Element &element,
                                                     const som::Occurrence &occurs, const dom::NodePtr &parent)
{
    dom::DocumentPtr doc = parent->ownerDocument();
    dom::NodePtr container = parent;
    if (!doc) {
        // The walk starts at the document: only elements of complex types are mapped there.
        doc = dom::DocumentPtr(parent);
        if (!element.type || element.type->kind != som::ItemKind::ComplexType)
            return;
        if (const dom::ElementPtr root = doc->documentElement())
            container = root;
    }
    const QString prefix = element.namespaceURI.isEmpty()
                               ? QString()
                               : HVXmlDom::GetPrefixFromNamespaceURI(doc->documentElement(), element.namespaceURI);
    const QString name = prefix.isEmpty() ? element.name : prefix + QLatin1Char(':') + element.name;
    const QString minOccurs = QString::number(occurs.minOccurs);
    const QString maxOccurs = maxOccursText(occurs);
    dom::ElementPtr map;
    CXmlDom::CreateMapDOMElement(doc, map, name, QString(), 0, minOccurs, maxOccurs, elementKind, name, QString(),
                                 QString(), minOccurs, maxOccurs, elementKind);
    container->appendChild(map);
    walk.expandElement(element, map);
}

long MapDocumentHandlers::ProcessXSDAttributeForMapDOM(const som::Attribute &attribute,
                                                       const dom::ElementPtr &elementMap)
{
    if (!elementMap || attribute.name.isEmpty())
        return 0;
    dom::DocumentPtr doc = elementMap->ownerDocument();
    dom::ElementPtr map;
    CXmlDom::CreateMapDOMElement(doc, map, attribute.name, QString(), 0, QString(), QString(), attributeKind,
                                 attribute.name, QStringLiteral("string"), QString(), QString(), QString(),
                                 attributeKind);
    elementMap->appendChild(map);
    return 1;
}
