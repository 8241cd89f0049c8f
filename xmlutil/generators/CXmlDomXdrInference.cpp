// An XDR schema inferred from one instance: an element type per element name, each referenced
// once (under the parent it was first met in), and each attribute name declared once per type.
// One pass over the instance; element types and references are found again through hash maps.
#include "xmlutil/CXmlDom.h"

#include "xmlutil/dom/CXMLNameUtil.h"
#include "xmlutil/dom/HVUtil.h"
#include "xmlutil/dom/HVXException.h"
#include "xmlutil/dom/HVXmlDom.h"
#include "xmlutil/generators/GeneratorFrame.h"

#include "platform/dom/ComError.h"
#include "platform/dtdparser/DTDParseException.h"

#include <QHash>
#include <QSet>

namespace {

const QString NameAttribute = QStringLiteral("name");

bool isNamed(const dom::NodePtr &node, QLatin1StringView name)
{
    return node->nodeType() == dom::NODE_ELEMENT && node->nodeName() == name;
}

class XdrInference
{
public:
    explicit XdrInference(const dom::DocumentPtr &out);

    // The element type of the instance element, made and referenced when new.
    dom::ElementPtr enter(const dom::ElementPtr &element, const dom::ElementPtr &parent);
    // Its attributes, once its children are described.
    void leave(const dom::ElementPtr &element, const dom::ElementPtr &type);

private:
    void index(const dom::ElementPtr &schema);

    dom::DocumentPtr m_out;
    QHash<QString, dom::ElementPtr> m_types;
    QSet<QString> m_referenced;
    QHash<const dom::Node *, QSet<QString>> m_attributes; // declared per element type
};

XdrInference::XdrInference(const dom::DocumentPtr &out) : m_out(out)
{
    index(generators::required(out->documentElement()));
}

// A schema passed in may hold element types and references already.
void XdrInference::index(const dom::ElementPtr &schema)
{
    const dom::NodeListPtr all = schema->getElementsByTagName(QStringLiteral("*"));
    for (long i = 0; i < all->length(); ++i) {
        const dom::ElementPtr element(all->item(i));
        if (isNamed(element, QLatin1StringView("ElementType"))) {
            const QString name = element->getAttribute(NameAttribute);
            if (!m_types.contains(name))
                m_types.insert(name, element);
        } else if (isNamed(element, QLatin1StringView("element"))) {
            m_referenced.insert(element->getAttribute(QStringLiteral("type")));
        } else if (isNamed(element, QLatin1StringView("AttributeType"))) {
            m_attributes[element->parentNode().get()].insert(element->getAttribute(NameAttribute));
        }
    }
}

dom::ElementPtr XdrInference::enter(const dom::ElementPtr &element, const dom::ElementPtr &parent)
{
    const QString name = element->nodeName();
    dom::ElementPtr type = m_types.value(name);
    if (!type) {
        // A child's type stands before its parent's, siblings' types in document order.
        type = CXMLNameUtil::CreateXDRElementType(m_out, name, QStringLiteral("textOnly"), QStringLiteral("closed"));
        const dom::NodePtr holder = generators::required(parent)->parentNode();
        if (generators::required(holder)->nodeType() == dom::NODE_DOCUMENT)
            parent->appendChild(type);
        else
            holder->insertBefore(type, parent);
        m_types.insert(name, type);
    }
    if (!m_referenced.contains(name)) {
        parent->appendChild(CXMLNameUtil::CreateXDRelement(m_out, name, QStringLiteral("1"), QStringLiteral("*")));
        m_referenced.insert(name);
    }
    if (generators::firstChildElement(element))
        HVXmlDom::SetStringAttribute(type, QStringLiteral("content"), QStringLiteral("eltOnly"), 1);
    return type;
}

void XdrInference::leave(const dom::ElementPtr &element, const dom::ElementPtr &type)
{
    QSet<QString> &declared = m_attributes[type.get()];
    const dom::NamedNodeMapPtr attributes = element->attributes();
    for (long i = 0; i < attributes->length(); ++i) {
        const dom::AttributePtr attribute(attributes->item(i));
        const QString name = attribute->nodeName();
        if (attribute->isNamespaceDeclaration() || declared.contains(name))
            continue;
        declared.insert(name);
        type->appendChild(CXMLNameUtil::CreateXDRAttributeType(m_out, name));
        type->appendChild(CXMLNameUtil::CreateXDRattribute(m_out, name));
    }
}

} // namespace

long CXmlDom::GenerateXDRSchema(dom::DocumentPtr &source, dom::DocumentPtr &out, bool header)
{
    try {
        const dom::ElementPtr root = generators::required(generators::required(source)->documentElement());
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
        XdrInference inference(generators::required(out));
        generators::walkElements(
            element, generators::required(parent),
            [&](const dom::ElementPtr &at, const dom::ElementPtr &under) { return inference.enter(at, under); },
            [&](const dom::ElementPtr &at, const dom::ElementPtr &type) { inference.leave(at, type); });
        return 0;
    }
    LEXARA_CATCH_AND_RETHROW
}
