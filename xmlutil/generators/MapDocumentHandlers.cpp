/*
 * Writes a schema as nested maps while the schema walk drives it. Each element handler creates a
 * map, attaches it, and asks the walk to expand the element with that map as the new parent, so
 * nested particles and attributes come back to these handlers with the right place to append to.
 * Prefixes are shared through declarations on the document element, which mappedName adds as it
 * needs them.
 */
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

// The name a map gives an element or attribute of the schema: prefixed when it has a namespace,
// as the stylesheet's patterns need to match it. A namespace the map root has no prefix for
// (the schema's default namespace) gets one there.
QString mappedName(const dom::DocumentPtr &doc, const QString &namespaceURI, const QString &localName)
{
    if (namespaceURI.isEmpty())
        return localName;
    if (namespaceURI == u"http://www.w3.org/XML/1998/namespace")
        return QStringLiteral("xml:") + localName;
    const dom::ElementPtr root = doc->documentElement();
    // Without a document element there is nowhere to look up or declare a prefix, so the local
    // name stands alone.
    if (!root)
        return localName;
    QString prefix = HVXmlDom::GetPrefixFromNamespaceURI(root, namespaceURI);
    // Tries ns1, ns2 and so on until one is undeclared on the root: if ns1 is taken, the result is
    // ns2. The declaration added here lets a later lookup find the same prefix.
    for (int n = 1; prefix.isEmpty(); ++n)
        if (root->getAttribute(QStringLiteral("xmlns:ns%1").arg(n)).isNull()) {
            prefix = QStringLiteral("ns%1").arg(n);
            root->setAttribute(QStringLiteral("xmlns:") + prefix, namespaceURI);
        }
    return prefix + QLatin1Char(':') + localName;
}

} // namespace

void MapDocumentHandlers::ProcessXSDElementForMapDOM(SchemaWalk &walk, const som::Element &element,
                                                     const som::Occurrence &occurs, const dom::NodePtr &parent)
{
    dom::DocumentPtr doc = parent->ownerDocument();
    dom::NodePtr container = parent;
    // A document node has no owner document, so a null here means that the parent is the document
    // itself.
    if (!doc) {
        // The walk starts at the document: only elements of complex types are mapped there.
        doc = dom::DocumentPtr(parent);
        if (!element.type || element.type->kind != som::ItemKind::ComplexType)
            return;
        // A document can have only one root element: the first map becomes it if there is none,
        // and later top-level maps go inside it.
        if (const dom::ElementPtr root = doc->documentElement())
            container = root;
    }
    const QString name = mappedName(doc, element.namespaceURI, element.name);
    const QString minOccurs = QString::number(occurs.minOccurs);
    const QString maxOccurs = maxOccursText(occurs);
    dom::ElementPtr map;
    CXmlDom::CreateMapDOMElement(doc, map, name, QString(), 0, minOccurs, maxOccurs, elementKind, name, QString(),
                                 QString(), minOccurs, maxOccurs, elementKind);
    // The map is attached before the element is expanded, so names met further down have a
    // document element to declare their prefixes on.
    container->appendChild(map);
    walk.expandElement(element, map);
}

long MapDocumentHandlers::ProcessXSDAttributeForMapDOM(const som::Attribute &attribute,
                                                       const dom::ElementPtr &elementMap)
{
    // Returns 0 when there is no map to add to or the attribute has no name, and 1 once a map is
    // appended.
    if (!elementMap || attribute.name.isEmpty())
        return 0;
    dom::DocumentPtr doc = elementMap->ownerDocument();
    const QString name = mappedName(doc, attribute.namespaceURI, attribute.name);
    dom::ElementPtr map;
    CXmlDom::CreateMapDOMElement(doc, map, name, QString(), 0, QString(), QString(), attributeKind, name,
                                 QStringLiteral("string"), QString(), QString(), QString(), attributeKind);
    elementMap->appendChild(map);
    return 1;
}
