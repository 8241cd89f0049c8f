/*
 * Prepares an instance for inference in two separate ways. A document that declares external
 * parsed entities without their content is read a second time with externals resolved, and the
 * source itself is returned when that is not needed or fails. Attribute defaults of the DTD are
 * indexed once by element name, then compared with a given element to list those it lacks.
 */
#include "xmlutil/generators/InstanceAsRead.h"

#include "platform/dom/Document.h"
#include "platform/dom/DocumentType.h"
#include "platform/dom/Element.h"
#include "platform/dom/NamedNodeMap.h"

namespace generators {

namespace {

const QString XmlNamespace = QStringLiteral("http://www.w3.org/XML/1998/namespace");

bool lacksEntityContent(const dom::DocumentPtr &doc)
{
    const dom::DocumentTypePtr doctype = doc->doctype();
    const dom::NamedNodeMapPtr entities = doctype ? doctype->entities() : dom::NamedNodeMapPtr();
    for (long i = 0, n = entities ? entities->length() : 0; i < n; ++i) {
        const dom::EntityPtr entity(entities->item(i));
        // A system identifier marks the entity as external and a notation name as unparsed, so
        // what passes both tests is a parsed entity, and one without children has no content in
        // the tree. One such entity is enough.
        if (!entity->systemId().isEmpty() && entity->notationName().isEmpty() && !entity->firstChild())
            return true;
    }
    return false;
}

// The namespace a prefix is bound to where the element stands; null when it is bound nowhere.
QString namespaceOfPrefix(const dom::ElementPtr &element, const QString &prefix)
{
    if (prefix == u"xml")
        return XmlNamespace;
    const QString declaration = QStringLiteral("xmlns:") + prefix;
    for (dom::NodePtr node = element; node && node->nodeType() == dom::NODE_ELEMENT; node = node->parentNode()) {
        // Going from the element outward lets the nearest declaration win, as namespace scoping
        // demands.
        const QString bound = dom::ElementPtr(node)->getAttribute(declaration);
        if (!bound.isNull())
            return bound;
    }
    return QString();
}

} // namespace

dom::DocumentPtr instanceAsRead(const dom::DocumentPtr &source)
{
    if (!source || !lacksEntityContent(source))
        return source;
    const dom::DocumentPtr copy = dom::Document::create();
    copy->setValidateOnParse(false);
    copy->setResolveExternals(true);
    copy->setPreserveWhiteSpace(source->preserveWhiteSpace());
    copy->setExpandEntities(true);
    const QString file = source->unchangedFile();
    // Bytes saved from the tree carry no location, so the source's URL goes with them as the base
    // for relative system identifiers.
    const bool read = file.isEmpty() ? copy->loadBytes(source->saveBytes(), source->url()) : copy->load(file);
    return read && copy->documentElement() ? copy : source;
}

DtdDefaults::DtdDefaults(const dom::DocumentPtr &doc)
{
    const dom::DocumentTypePtr doctype = doc ? doc->doctype() : dom::DocumentTypePtr();
    if (!doctype)
        return;
    for (const dom::DocumentType::AttributeDefault &given : doctype->attributeDefaults())
        if (given.attribute != u"xmlns" && !given.attribute.startsWith(u"xmlns:"))
            m_attributes[given.element].append(given.attribute);
}

QList<AttributeName> DtdDefaults::absentFrom(const dom::ElementPtr &element) const
{
    QList<AttributeName> absent;
    if (m_attributes.isEmpty())
        return absent;
    const auto found = m_attributes.constFind(element->nodeName());
    if (found == m_attributes.constEnd())
        return absent;
    for (const QString &name : *found) {
        if (!element->getAttribute(name).isNull())
            continue;
        const qsizetype colon = name.indexOf(u':');
        // For xlink:href the colon is at 5, giving prefix xlink and local name href; for id it is
        // -1, so mid(0) keeps the whole name.
        AttributeName attribute{name, colon < 0 ? QString() : name.left(colon), name.mid(colon + 1), QString()};
        if (colon >= 0) {
            attribute.namespaceURI = namespaceOfPrefix(element, attribute.prefix);
            if (attribute.namespaceURI.isNull())
                continue;
        }
        absent.append(attribute);
    }
    return absent;
}

} // namespace generators
