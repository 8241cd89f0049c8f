/*
 * Finds the local schema file that an XML document's root element hints at. The root's namespace
 * decides which hint attribute is read, the catalog lookup turns the hinted location into a path,
 * and a web address is dropped at the end. Each way of finding nothing, from a null document to an
 * unpaired namespace, gives an empty string.
 */
#include "documents/NamedSchema.h"

#include "documents/CompanionPath.h"
#include "platform/catalog/Catalog.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/NamedNodeMap.h"

namespace {

const QString kXsiNamespace = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");

QString xsiAttribute(const dom::ElementPtr &element, const QString &name)
{
    const dom::NamedNodeMapPtr attributes = element->attributes();
    for (long i = 0; i < attributes->length(); ++i) {
        const dom::NodePtr attribute = attributes->item(i);
        if (attribute->namespaceURI() == kXsiNamespace && attribute->baseName() == name)
            return attribute->nodeValue();
    }
    return {};
}

// The location that the hints pair with the namespace.
QString hintedLocation(const dom::ElementPtr &root)
{
    const QString rootNamespace = root->namespaceURI();
    if (rootNamespace.isEmpty())
        return xsiAttribute(root, QStringLiteral("noNamespaceSchemaLocation")).trimmed();
    const QStringList pairs =
        xsiAttribute(root, QStringLiteral("schemaLocation")).simplified().split(u' ', Qt::SkipEmptyParts);
    // Entries alternate namespace and location: with "urn:a a.xsd urn:b b.xsd" and a root in
    // urn:b, i = 2 matches and b.xsd is returned. A last namespace without a location is passed
    // over.
    for (qsizetype i = 0; i + 1 < pairs.size(); i += 2)
        if (pairs[i] == rootNamespace)
            return pairs[i + 1];
    return {};
}

} // namespace

QString namedSchemaPath(const dom::DocumentPtr &xml, const QString &documentPath)
{
    const dom::ElementPtr root = xml ? xml->documentElement() : dom::ElementPtr();
    const QString location = root ? hintedLocation(root) : QString();
    if (location.isEmpty())
        return {};
    const QString located = catalog::locate(QString(), location, documentPath);
    return isAddress(located) ? QString() : located;
}
