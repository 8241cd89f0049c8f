// A DTD inferred from an instance, delivered as a DTD description document and as DTD text. The
// instance's schema is inferred first and stays in memory; the description is read off that
// schema, and the text off the description.
#include "xmlutil/CXmlDom.h"

#include "xmlutil/dom/HVUtil.h"
#include "xmlutil/dom/HVXException.h"
#include "xmlutil/generators/GeneratorFrame.h"

#include "platform/dom/ComError.h"
#include "platform/dtdparser/DTDParseException.h"

#include <QHash>
#include <QSet>
#include <vector>

namespace {

const QString NameAttribute = QStringLiteral("name");
const QString Cardinality = QStringLiteral("cardinality");
const QString ElementTag = QStringLiteral("Element");
const QString ContentTag = QStringLiteral("Content");
const QString ContentAttributeTag = QStringLiteral("ContentAttribute");
const QString LineEnd = QStringLiteral("\r\n");

bool isSchemaItem(const dom::NodePtr &node, QLatin1StringView localName)
{
    return node->nodeType() == dom::NODE_ELEMENT && node->baseName() == localName;
}

QString occurrence(const dom::ElementPtr &particle, const QString &name)
{
    const QString value = particle->getAttribute(name);
    return value.isNull() ? QStringLiteral("1") : value;
}

// The DTD suffix of a particle's bounds; none for exactly once.
QString cardinalityOf(const dom::ElementPtr &particle)
{
    const QString minimum = occurrence(particle, QStringLiteral("minOccurs"));
    const QString maximum = occurrence(particle, QStringLiteral("maxOccurs"));
    if (minimum == u"1" && maximum != u"1")
        return QStringLiteral("+");
    if (minimum == u"0")
        return maximum == u"1" ? QStringLiteral("?") : QStringLiteral("*");
    return {};
}

// Fills a description from a schema of the shape the XSD inference writes: global element
// declarations, named complex types holding a sequence of element declarations or simple
// content, and attributes. Each element name is described once, in its first entry; every
// later declaration of the name adds an empty entry. Depth first, without recursion.
class DescriptionWriter
{
public:
    DescriptionWriter(const dom::ElementPtr &schema, const dom::ElementPtr &description);
    void run();

private:
    void describeType(const QString &typeName, const dom::ElementPtr &entry);
    void describeComplexType(const dom::ElementPtr &type, const dom::ElementPtr &entry);
    dom::ElementPtr append(const dom::ElementPtr &parent, const QString &tag, const QString &name);

    dom::ElementPtr m_schema;
    dom::ElementPtr m_root;
    dom::DocumentPtr m_doc;
    QHash<QString, dom::ElementPtr> m_types;
    QSet<QString> m_described;
    std::vector<dom::ElementPtr> m_pending; // declarations still to enter, the next one last
};

DescriptionWriter::DescriptionWriter(const dom::ElementPtr &schema, const dom::ElementPtr &description)
    : m_schema(schema)
    , m_root(description)
    , m_doc(description->ownerDocument())
{
    for (dom::NodePtr child = schema->firstChild(); child; child = child->nextSibling())
        if (isSchemaItem(child, QLatin1StringView("complexType")))
            m_types.insert(dom::ElementPtr(child)->getAttribute(NameAttribute), dom::ElementPtr(child));
}

void DescriptionWriter::run()
{
    for (dom::NodePtr child = m_schema->lastChild(); child; child = child->previousSibling())
        if (isSchemaItem(child, QLatin1StringView("element")))
            m_pending.push_back(dom::ElementPtr(child));
    while (!m_pending.empty()) {
        const dom::ElementPtr declaration = m_pending.back();
        m_pending.pop_back();
        const QString name = declaration->getAttribute(NameAttribute);
        const dom::ElementPtr entry = append(m_root, ElementTag, name);
        if (m_described.contains(name))
            continue;
        m_described.insert(name);
        describeType(declaration->getAttribute(QStringLiteral("type")), entry);
    }
}

void DescriptionWriter::describeType(const QString &typeName, const dom::ElementPtr &entry)
{
    const QString localName = typeName.mid(typeName.indexOf(QLatin1Char(':')) + 1);
    const QString prefix = typeName.left(std::max(0, int(typeName.indexOf(QLatin1Char(':')))));
    const bool builtIn =
        m_schema->getAttribute(prefix.isEmpty() ? QStringLiteral("xmlns") : QStringLiteral("xmlns:") + prefix)
        == generators::xsdNamespace;
    const dom::ElementPtr type = builtIn ? dom::ElementPtr() : m_types.value(localName);
    if (type)
        describeComplexType(type, entry);
    else if (builtIn)
        append(entry, ContentTag, QStringLiteral("(#PCDATA)"));
    else
        throw HVXException(QStringLiteral("Error: the schema does not declare the type \"%1\".").arg(typeName));
}

void DescriptionWriter::describeComplexType(const dom::ElementPtr &type, const dom::ElementPtr &entry)
{
    std::vector<dom::ElementPtr> attributes;
    std::vector<dom::ElementPtr> particles;
    for (dom::NodePtr child = type->firstChild(); child; child = child->nextSibling()) {
        if (isSchemaItem(child, QLatin1StringView("sequence"))) {
            for (dom::NodePtr item = child->firstChild(); item; item = item->nextSibling())
                if (isSchemaItem(item, QLatin1StringView("element")))
                    particles.push_back(dom::ElementPtr(item));
        } else if (isSchemaItem(child, QLatin1StringView("simpleContent"))) {
            append(entry, ContentTag, QStringLiteral("(#PCDATA)"));
            for (dom::NodePtr extension = child->firstChild(); extension; extension = extension->nextSibling())
                for (dom::NodePtr item = extension->firstChild(); item; item = item->nextSibling())
                    if (isSchemaItem(item, QLatin1StringView("attribute")))
                        attributes.push_back(dom::ElementPtr(item));
        } else if (isSchemaItem(child, QLatin1StringView("attribute"))) {
            attributes.push_back(dom::ElementPtr(child));
        }
    }
    if (!particles.empty()) {
        append(entry, QStringLiteral("StartGroup"), QStringLiteral("("));
        for (std::size_t i = 0; i < particles.size(); ++i) {
            if (i > 0)
                append(entry, QStringLiteral("Condition"), QStringLiteral(","));
            const dom::ElementPtr content = append(entry, ContentTag, particles[i]->getAttribute(NameAttribute));
            const QString cardinality = cardinalityOf(particles[i]);
            if (!cardinality.isEmpty())
                content->setAttribute(Cardinality, cardinality);
        }
        append(entry, QStringLiteral("EndGroup"), QStringLiteral(")"));
    }
    for (const dom::ElementPtr &attribute : attributes)
        append(entry, ContentAttributeTag, attribute->getAttribute(NameAttribute));
    m_pending.insert(m_pending.end(), particles.rbegin(), particles.rend());
}

dom::ElementPtr DescriptionWriter::append(const dom::ElementPtr &parent, const QString &tag, const QString &name)
{
    const dom::ElementPtr element = m_doc->createElement(tag);
    element->setAttribute(NameAttribute, name);
    parent->appendChild(element);
    return element;
}

bool isEntry(const dom::NodePtr &node)
{
    return node->nodeType() == dom::NODE_ELEMENT && node->nodeName() == ElementTag;
}

} // namespace

long CXmlDom::GenerateDTDFromXMLUsingSOM(dom::DocumentPtr &xml, dom::DocumentPtr &description, QString &dtd,
                                         const QString &, bool header)
{
    try {
        if (!xml)
            throw HVXException(QStringLiteral("Invalid XML Document"));
        dom::DocumentPtr schema;
        GenerateXSDSchema(xml, schema, true);
        const long status = GenerateDTDFromXsdUsingSOM(schema, description);
        if (!description)
            return status;
        dtd.clear();
        QList<dom::ElementPtr> entries;
        if (const dom::ElementPtr root = description->documentElement())
            for (dom::NodePtr child = root->firstChild(); child; child = child->nextSibling())
                if (isEntry(child))
                    entries << dom::ElementPtr(child);
        if (entries.isEmpty())
            return status;
        if (header)
            dtd += QStringLiteral("<!--") + headerComment() + QStringLiteral("-->") + LineEnd;
        GenerateDTDElementTag(entries, dtd);
        GenerateDTDAttributeTag(entries, dtd);
        return status;
    }
    LEXARA_CATCH_AND_RETHROW
}

long CXmlDom::GenerateDTDFromXsdUsingSOM(dom::DocumentPtr &schema, dom::DocumentPtr &description)
{
    try {
        const dom::ElementPtr schemaRoot = generators::required(generators::required(schema)->documentElement());
        if (!description)
            generators::startDocument(description, true);
        description->setPreserveWhiteSpace(true);
        const dom::ElementPtr root = description->createElement(QStringLiteral("DTDDOM"));
        description->appendChild(root);
        AddNamespacesFromSourceToTarget(schemaRoot, root);
        DescriptionWriter(schemaRoot, root).run();
        return 0;
    }
    LEXARA_CATCH_AND_RETHROW
}

// An element described without content (its first entry has none) is declared EMPTY, so that
// its attribute list never names an undeclared element. Later entries of a name stay silent.
long CXmlDom::GenerateDTDElementTag(const QList<dom::ElementPtr> &entries, QString &dtd)
{
    try {
        QSet<QString> declared;
        for (const dom::ElementPtr &entry : entries) {
            const QString name = entry->getAttribute(NameAttribute);
            QString model;
            for (dom::NodePtr child = entry->firstChild(); child; child = child->nextSibling())
                if (child->nodeType() == dom::NODE_ELEMENT && child->nodeName() != ContentAttributeTag)
                    model += dom::ElementPtr(child)->getAttribute(NameAttribute)
                             + dom::ElementPtr(child)->getAttribute(Cardinality);
            const bool first = !declared.contains(name);
            declared.insert(name);
            if (model.isEmpty() && first)
                model = QStringLiteral("EMPTY");
            if (!model.isEmpty())
                dtd += QStringLiteral("<!ELEMENT ") + name + QLatin1Char(' ') + model + QLatin1Char('>') + LineEnd;
        }
        return 0;
    }
    LEXARA_CATCH_AND_RETHROW
}

long CXmlDom::GenerateDTDAttributeTag(const QList<dom::ElementPtr> &entries, QString &dtd)
{
    try {
        for (const dom::ElementPtr &entry : entries) {
            const QString name = entry->getAttribute(NameAttribute);
            for (dom::NodePtr child = entry->firstChild(); child; child = child->nextSibling())
                if (child->nodeType() == dom::NODE_ELEMENT && child->nodeName() == ContentAttributeTag)
                    dtd += QStringLiteral("<!ATTLIST ") + name + QLatin1Char(' ')
                           + dom::ElementPtr(child)->getAttribute(NameAttribute) + QStringLiteral(" CDATA #REQUIRED>")
                           + LineEnd;
        }
        return 0;
    }
    LEXARA_CATCH_AND_RETHROW
}
