/*
 * Keeps one schema document per namespace and links them by imports as names are referred to.
 * qualified() drives this: it imports the namespace, which makes the member when new, then finds
 * or declares a prefix for the name. Members are known by index, with 0 the main schema, and are
 * never removed, so an index stays good while a reference can go stale when a member is added.
 * Prefixes should be noted before members are made, because both declarations and file names draw
 * on them.
 */
#include "xmlutil/generators/XsdSchemaSet.h"

#include "xmlutil/CXmlDom.h"
#include "xmlutil/dom/CXMLNameUtil.h"

const QString XsdSchemaSet::xmlNamespace = QStringLiteral("http://www.w3.org/XML/1998/namespace");
const QString XsdSchemaSet::instanceNamespace = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");

namespace {

const QString declarationPrefix = QStringLiteral("xmlns:");

// Maps each namespace to the first prefix the root declares for it. The default namespace gets an
// empty prefix, which qualified() turns into a plain name.
QHash<QString, QString> declaredPrefixes(const dom::ElementPtr &schema)
{
    QHash<QString, QString> prefixes;
    const dom::NamedNodeMapPtr attributes = schema->attributes();
    for (long i = 0, n = attributes->length(); i < n; ++i) {
        const dom::NodePtr attribute = attributes->item(i);
        const QString name = attribute->nodeName();
        if (name == u"xmlns" && !prefixes.contains(attribute->nodeValue()))
            prefixes.insert(attribute->nodeValue(), QString());
        else if (name.startsWith(declarationPrefix) && !prefixes.contains(attribute->nodeValue()))
            prefixes.insert(attribute->nodeValue(), name.mid(declarationPrefix.size()));
    }
    return prefixes;
}

// The names xml and xmlns are reserved by XML namespaces, and an empty prefix would mean declaring
// a default namespace, which changes what unprefixed names refer to.
bool usablePrefix(const QString &prefix)
{
    return !prefix.isEmpty() && prefix != u"xml" && !prefix.startsWith(u"xmlns");
}

} // namespace

XsdSchemaSet::XsdSchemaSet(const dom::ElementPtr &mainSchema, const QString &stem, bool header)
    : m_stem(stem)
    , m_header(header)
{
    Member main;
    main.targetNamespace = mainSchema->getAttribute(QStringLiteral("targetNamespace"));
    main.document = mainSchema->ownerDocument();
    main.schema = mainSchema;
    main.prefixes = declaredPrefixes(mainSchema);
    m_byNamespace.insert(main.targetNamespace, 0);
    m_members.append(main);
}

void XsdSchemaSet::notePrefix(const QString &namespaceURI, const QString &prefix)
{
    // The first prefix stays even when it is empty; such a namespace later gets a generated one.
    if (!namespaceURI.isEmpty() && !m_instancePrefixes.contains(namespaceURI))
        m_instancePrefixes.insert(namespaceURI, prefix);
}

int XsdSchemaSet::memberFor(const QString &namespaceURI)
{
    if (const auto found = m_byNamespace.constFind(namespaceURI); found != m_byNamespace.constEnd())
        return *found;
    Member member;
    member.targetNamespace = namespaceURI;
    CXmlDom::CreateXSDDocumentRoot(member.document, QString(), member.schema, m_header);
    // A schema without a target namespace leaves the attribute out, as an empty value is not valid
    // there.
    if (!namespaceURI.isEmpty())
        member.schema->setAttribute(QStringLiteral("targetNamespace"), namespaceURI);
    member.location = locationFor(namespaceURI);
    m_members.append(member);
    m_byNamespace.insert(namespaceURI, int(m_members.size()) - 1);
    return int(m_members.size()) - 1;
}

QString XsdSchemaSet::qualified(int from, const QString &namespaceURI, const QString &localName)
{
    import(from, namespaceURI);
    if (namespaceURI.isEmpty())
        return localName;
    const QString prefix = prefixIn(m_members[from], namespaceURI);
    return prefix.isEmpty() ? localName : prefix + u':' + localName;
}

QString XsdSchemaSet::prefixIn(Member &member, const QString &namespaceURI)
{
    // The xml prefix is bound by the XML standard and needs no declaration.
    if (namespaceURI == xmlNamespace)
        return QStringLiteral("xml");
    if (const auto found = member.prefixes.constFind(namespaceURI); found != member.prefixes.constEnd())
        return *found;
    // Looks at the root's real attributes, not at member.prefixes, so declarations the new
    // document came with also count as taken.
    const auto free = [&](const QString &prefix) {
        return member.schema->getAttribute(declarationPrefix + prefix).isNull();
    };
    QString prefix = m_instancePrefixes.value(namespaceURI);
    // Tries the instance's prefix first, then ns1, ns2 and so on. If p is noted but the root
    // already binds p to another namespace, the result is ns1.
    for (int n = 1; !usablePrefix(prefix) || !free(prefix); ++n)
        prefix = QStringLiteral("ns%1").arg(n);
    member.schema->setAttribute(declarationPrefix + prefix, namespaceURI);
    member.prefixes.insert(namespaceURI, prefix);
    return prefix;
}

// The first import of a namespace names where its schema is; later ones (and those of the main
// schema's namespace, where reading starts) only name the namespace. So every schema is read
// once, starting from the main one, and imports never go round in a circle of locations.
void XsdSchemaSet::import(int from, const QString &namespaceURI)
{
    if (m_members[from].targetNamespace == namespaceURI || m_members[from].imported.contains(namespaceURI))
        return;
    // Comes before the reference to m_members[from] is taken: making a member appends to the list
    // and can move its elements.
    const int target = memberFor(namespaceURI);
    const bool first = target != 0 && !m_located.contains(namespaceURI);
    m_located.insert(namespaceURI);
    Member &member = m_members[from];
    member.imported.insert(namespaceURI);
    const dom::ElementPtr import = CXMLNameUtil::CreateXSDimport(member.document, namespaceURI);
    // An import of names in no namespace is written without the namespace attribute.
    if (namespaceURI.isEmpty())
        import->removeAttribute(QStringLiteral("namespace"));
    if (first)
        import->setAttribute(QStringLiteral("schemaLocation"), m_members[target].location);
    // Imports come before every declaration of the schema.
    const dom::NodePtr before = member.lastImport ? member.lastImport->nextSibling() : member.schema->firstChild();
    // With no next sibling or first child, before is null and the import is appended. Otherwise it
    // follows the last one, so imports stand in order of first use.
    member.schema->insertBefore(import, before);
    member.lastImport = import;
}

QString XsdSchemaSet::locationFor(const QString &namespaceURI)
{
    QString suffix = namespaceURI == xmlNamespace ? QStringLiteral("xml") : m_instancePrefixes.value(namespaceURI);
    if (!usablePrefix(suffix) && namespaceURI != xmlNamespace)
        suffix = QStringLiteral("ns");
    QString location = m_stem + u'_' + suffix + QStringLiteral(".xsd");
    for (int n = 2; m_locations.contains(location); ++n)
        location = m_stem + u'_' + suffix + QString::number(n) + QStringLiteral(".xsd");
    m_locations.insert(location);
    return location;
}
