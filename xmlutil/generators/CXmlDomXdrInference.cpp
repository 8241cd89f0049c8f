// An XDR schema inferred from one instance: an element type per element name (namespace and
// local name: one namespace written with two prefixes is one name), with a reference to each
// child it holds and each attribute name declared once. Each type is made from every occurrence
// of its name (see InstanceProfile), so it accepts all of them: a child missing from some
// occurrence is optional, children in varying order may come in any order, and text beside
// children makes the content mixed. An XDR names its element types in its own namespace, so
// elements of no namespace under a root of a namespace cannot be declared: the element types
// that hold them are open.
#include "xmlutil/CXmlDom.h"

#include "xmlutil/dom/CXMLNameUtil.h"
#include "xmlutil/dom/HVUtil.h"
#include "xmlutil/dom/HVXException.h"
#include "xmlutil/generators/GeneratorFrame.h"
#include "xmlutil/generators/InstanceProfile.h"

#include "platform/dom/ComError.h"
#include "platform/dtdparser/DTDParseException.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

const QString NameAttribute = QStringLiteral("name");
const QString TypeAttribute = QStringLiteral("type");
const QString DeclarationPrefix = QStringLiteral("xmlns:");
const QString XmlNamespace = QStringLiteral("http://www.w3.org/XML/1998/namespace");

bool isNamed(const dom::NodePtr &node, QLatin1StringView name)
{
    return node->nodeType() == dom::NODE_ELEMENT && node->nodeName() == name;
}

class XdrWriter
{
public:
    XdrWriter(const dom::DocumentPtr &out, const InstanceProfile &profile)
        : m_out(out)
        , m_profile(profile)
        , m_schema(generators::required(out->documentElement()))
    {
        index();
    }

    // The element types of the profile's names, the first one referenced from parent (the
    // Schema root or an element type).
    void write(const dom::ElementPtr &parent)
    {
        QList<dom::ElementPtr> types;
        for (int number = 0; number < m_profile.count(); ++number) {
            const dom::ElementPtr before =
                number == 0 ? parent : types[m_profile.element(number).firstParent];
            types << (unnamed(m_profile.element(number)) ? dom::ElementPtr()
                                                         : typeOf(number, before ? before : m_schema));
        }
        refer(parent, nameOf(m_profile.element(0)), QStringLiteral("1"));
        for (int number = 0; number < m_profile.count(); ++number)
            if (types[number])
                describe(m_profile.element(number), types[number]);
    }

private:
    // A schema passed in may hold element types, references and attributes already.
    void index()
    {
        const dom::NodeListPtr all = m_schema->getElementsByTagName(QStringLiteral("*"));
        for (long i = 0; i < all->length(); ++i) {
            const dom::ElementPtr element(all->item(i));
            if (isNamed(element, QLatin1StringView("ElementType"))) {
                const QString name = element->getAttribute(NameAttribute);
                if (!m_types.contains(name))
                    m_types.insert(name, element);
            } else if (isNamed(element, QLatin1StringView("element"))) {
                m_references[element->parentNode().get()].insert(element->getAttribute(TypeAttribute), element);
            } else if (isNamed(element, QLatin1StringView("AttributeType"))) {
                m_attributes[element->parentNode().get()].insert(element->getAttribute(NameAttribute));
            }
        }
    }

    // The element type of the name, made when new: a child's type stands before the type of the
    // element it first occurred in, siblings' types in document order.
    dom::ElementPtr typeOf(int number, const dom::ElementPtr &before)
    {
        const QString name = nameOf(m_profile.element(number));
        if (const dom::ElementPtr existing = m_types.value(name))
            return existing;
        const dom::ElementPtr type =
            CXMLNameUtil::CreateXDRElementType(m_out, name, QStringLiteral("textOnly"), QStringLiteral("closed"));
        if (before == m_schema)
            m_schema->appendChild(type);
        else
            m_schema->insertBefore(type, before);
        m_types.insert(name, type);
        return type;
    }

    void describe(const InstanceProfile::Element &element, const dom::ElementPtr &type)
    {
        if (!element.children.isEmpty()) {
            type->setAttribute(QStringLiteral("content"),
                               element.text ? QStringLiteral("mixed") : QStringLiteral("eltOnly"));
            // Open content comes only after what is declared, unless the order is free.
            std::optional<QList<int>> order = element.content.order();
            if (std::any_of(element.children.cbegin(), element.children.cend(),
                            [&](int child) { return unnamed(m_profile.element(child)); }))
                order.reset();
            if (!order) {
                type->setAttribute(QStringLiteral("order"), QStringLiteral("many"));
                order = QList<int>();
                for (int i = 0; i < element.children.size(); ++i)
                    order->append(i);
            }
            for (const int child : *order) {
                const InstanceProfile::Element &held = m_profile.element(element.children[child]);
                if (unnamed(held)) {
                    type->setAttribute(QStringLiteral("model"), QStringLiteral("open"));
                    continue;
                }
                refer(type, nameOf(held),
                      element.content.presentIn(child) < element.occurrences() ? QStringLiteral("0")
                                                                               : QStringLiteral("1"));
            }
        }
        QSet<QString> &declared = m_attributes[type.get()];
        for (const InstanceProfile::Attribute &attribute : element.attributes) {
            if (attribute.declaration)
                continue;
            const QString name = attributeNameOf(attribute);
            if (declared.contains(name))
                continue;
            declared.insert(name);
            type->appendChild(CXMLNameUtil::CreateXDRAttributeType(m_out, name));
            type->appendChild(CXMLNameUtil::CreateXDRattribute(m_out, name));
        }
    }

    // One reference per name in each type; a reference that some occurrence goes without
    // becomes optional.
    void refer(const dom::ElementPtr &holder, const QString &name, const QString &minOccurs)
    {
        QHash<QString, dom::ElementPtr> &references = m_references[holder.get()];
        if (const dom::ElementPtr existing = references.value(name)) {
            if (minOccurs == u"0")
                existing->setAttribute(QStringLiteral("minOccurs"), minOccurs);
            return;
        }
        const dom::ElementPtr reference = CXMLNameUtil::CreateXDRelement(m_out, name, minOccurs, QStringLiteral("*"));
        holder->appendChild(reference);
        references.insert(name, reference);
    }

    // An element of no namespace under a root of one.
    bool unnamed(const InstanceProfile::Element &element) const
    {
        return element.namespaceURI.isEmpty() && !m_profile.element(0).namespaceURI.isEmpty();
    }

    // The name as the instance writes it. A name the schema could not tell from one of the
    // root's namespace gets a prefix: one of another namespace written without, or whose prefix
    // the schema binds to another namespace.
    QString nameOf(const InstanceProfile::Element &element)
    {
        const QString localName = element.name.mid(element.name.indexOf(u':') + 1);
        const QString rootNamespace = m_profile.element(0).namespaceURI;
        if (element.prefix.isEmpty() && (element.namespaceURI == rootNamespace || element.namespaceURI.isEmpty()))
            return element.name;
        return prefixFor(element.namespaceURI, element.prefix) + u':' + localName;
    }

    QString attributeNameOf(const InstanceProfile::Attribute &attribute)
    {
        if (attribute.prefix.isEmpty() || attribute.namespaceURI == XmlNamespace)
            return attribute.name;
        return prefixFor(attribute.namespaceURI, attribute.prefix) + u':'
               + attribute.name.mid(attribute.name.indexOf(u':') + 1);
    }

    QString prefixFor(const QString &namespaceURI, const QString &wanted)
    {
        if (const auto found = m_prefixes.constFind(namespaceURI); found != m_prefixes.constEnd())
            return *found;
        const auto free = [&](const QString &prefix) {
            const QString bound = m_schema->getAttribute(DeclarationPrefix + prefix);
            return bound.isNull() || bound == namespaceURI;
        };
        QString prefix = wanted;
        for (int n = 1; prefix.isEmpty() || prefix.startsWith(u"xml") || !free(prefix); ++n)
            prefix = QStringLiteral("ns%1").arg(n);
        m_schema->setAttribute(DeclarationPrefix + prefix, namespaceURI);
        m_prefixes.insert(namespaceURI, prefix);
        return prefix;
    }

    dom::DocumentPtr m_out;
    const InstanceProfile &m_profile;
    dom::ElementPtr m_schema;
    QHash<QString, dom::ElementPtr> m_types;
    QHash<const dom::Node *, QHash<QString, dom::ElementPtr>> m_references;
    QHash<const dom::Node *, QSet<QString>> m_attributes; // declared per element type
    QHash<QString, QString> m_prefixes;
};

} // namespace

long CXmlDom::GenerateXDRSchema(dom::DocumentPtr &source, dom::DocumentPtr &out, bool header)
{
    try {
        const dom::ElementPtr root =
            generators::required(generators::instanceAsRead(generators::required(source))->documentElement());
        generators::startDocument(out, header);
        const dom::ElementPtr schema =
            CXMLNameUtil::CreateXDRSchema(out, root->nodeName(), QStringLiteral("urn:schemas-microsoft-com:xml-data"),
                                          QStringLiteral("urn:schemas-microsoft-com:datatypes"));
        out->appendChild(schema);
        GenerateXDRSchemaForElement(root, schema, out);
        return 1;
    }
    LEXARA_CATCH_AND_RETHROW
}

long CXmlDom::GenerateXDRSchemaForElement(const dom::NodePtr &node, const dom::ElementPtr &parent,
                                          dom::DocumentPtr &out)
{
    try {
        const dom::ElementPtr element(generators::required(node));
        if (!element)
            return 0;
        const InstanceProfile profile(element, InstanceProfile::Names::Expanded);
        XdrWriter(generators::required(out), profile).write(generators::required(parent));
        return 0;
    }
    LEXARA_CATCH_AND_RETHROW
}
