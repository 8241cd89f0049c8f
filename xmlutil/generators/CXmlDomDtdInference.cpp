// A DTD inferred from an instance, delivered as a DTD description document and as DTD text. A
// DTD declares each element name once, so each declaration is made from every occurrence of the
// name (see InstanceProfile); the text is read off the description.
#include "xmlutil/CXmlDom.h"

#include "xmlutil/dom/HVUtil.h"
#include "xmlutil/dom/HVXException.h"
#include "xmlutil/generators/GeneratorFrame.h"
#include "xmlutil/generators/InstanceProfile.h"

#include "platform/dom/ComError.h"
#include "platform/dtdparser/DTDParseException.h"

#include <QSet>

namespace {

const QString NameAttribute = QStringLiteral("name");
const QString Cardinality = QStringLiteral("cardinality");
const QString DefaultAttribute = QStringLiteral("default");
const QString ElementTag = QStringLiteral("Element");
const QString ContentTag = QStringLiteral("Content");
const QString ContentAttributeTag = QStringLiteral("ContentAttribute");
const QString LineEnd = QStringLiteral("\r\n");

bool isEntry(const dom::NodePtr &node)
{
    return node->nodeType() == dom::NODE_ELEMENT && node->nodeName() == ElementTag;
}

dom::ElementPtr appendItem(const dom::ElementPtr &parent, const QString &tag, const QString &name,
                           const QString &cardinality = {})
{
    const dom::ElementPtr item = parent->ownerDocument()->createElement(tag);
    item->setAttribute(NameAttribute, name);
    if (!cardinality.isEmpty())
        item->setAttribute(Cardinality, cardinality);
    parent->appendChild(item);
    return item;
}

// The description's entries: one per place an element name is met, depth first from the root;
// only the first entry of a name holds its content model and attributes.
class DtdDescriber
{
public:
    DtdDescriber(const InstanceProfile &profile, const dom::ElementPtr &root)
        : m_profile(profile)
        , m_root(root)
        , m_described(profile.count(), false)
    {}

    void describe()
    {
        struct Frame
        {
            QList<int> children;
            qsizetype next = 0;
        };
        std::vector<Frame> stack;
        const auto visit = [&](int number) {
            const dom::ElementPtr entry = appendItem(m_root, ElementTag, m_profile.element(number).name);
            if (m_described[number])
                return;
            m_described[number] = true;
            QList<int> children = writeModel(m_profile.element(number), entry);
            writeAttributes(m_profile.element(number), entry);
            if (!children.isEmpty())
                stack.push_back({children, 0});
        };
        visit(0);
        while (!stack.empty()) {
            if (stack.back().next == stack.back().children.size()) {
                stack.pop_back();
                continue;
            }
            visit(stack.back().children[stack.back().next++]);
        }
    }

private:
    // The content model as markers and Content items; answers the children in model order.
    // Text beside children makes the content mixed; children whose order varies, a repeated
    // choice; an element with neither, text (or EMPTY when all it ever carried was a namespace
    // declaration and it never held anything, not even blanks).
    QList<int> writeModel(const InstanceProfile::Element &element, const dom::ElementPtr &entry) const
    {
        if (element.children.isEmpty()) {
            if (element.text || element.anyNode || !element.hasDeclaration() || element.hasOrdinaryAttribute())
                appendItem(entry, ContentTag, QStringLiteral("(#PCDATA)"));
            return {};
        }
        const std::optional<QList<int>> order = element.content.order();
        QList<int> numbers = order ? *order : QList<int>();
        if (!order)
            for (int i = 0; i < element.children.size(); ++i)
                numbers << i;
        const bool mixed = element.text;
        const bool sequence = order && !mixed;
        appendItem(entry, QStringLiteral("StartGroup"), mixed ? QStringLiteral("(#PCDATA") : QStringLiteral("("));
        QList<int> children;
        for (qsizetype i = 0; i < numbers.size(); ++i) {
            const int child = numbers[i];
            if (mixed || (i > 0 && !sequence))
                appendItem(entry, QStringLiteral("Condition"), QStringLiteral("|"));
            else if (i > 0)
                appendItem(entry, QStringLiteral("Condition"), QStringLiteral(","));
            appendItem(entry, ContentTag, m_profile.element(element.children[child]).name,
                       sequence ? cardinality(element, child) : QString());
            children << element.children[child];
        }
        appendItem(entry, QStringLiteral("EndGroup"), QStringLiteral(")"), sequence ? QString() : QStringLiteral("*"));
        return children;
    }

    static QString cardinality(const InstanceProfile::Element &element, int child)
    {
        const bool optional = element.content.presentIn(child) < element.occurrences();
        if (element.content.repeated(child))
            return optional ? QStringLiteral("*") : QStringLiteral("+");
        return optional ? QStringLiteral("?") : QString();
    }

    // Every attribute, namespace declarations included; one missing from some occurrence is
    // implied rather than required.
    static void writeAttributes(const InstanceProfile::Element &element, const dom::ElementPtr &entry)
    {
        for (const InstanceProfile::Attribute &attribute : element.attributes) {
            const dom::ElementPtr item = appendItem(entry, ContentAttributeTag, attribute.name);
            if (attribute.presentIn < element.occurrences())
                item->setAttribute(DefaultAttribute, QStringLiteral("#IMPLIED"));
        }
    }

    const InstanceProfile &m_profile;
    dom::ElementPtr m_root;
    std::vector<bool> m_described;
};

// The instance root's prefixed namespace declarations, as a schema inferred from it would
// carry them (its own xsd binding kept).
void copyRootDeclarations(const dom::ElementPtr &instanceRoot, const dom::ElementPtr &target)
{
    const dom::NamedNodeMapPtr attributes = instanceRoot->attributes();
    for (long i = 0, n = attributes->length(); i < n; ++i) {
        const dom::NodePtr attribute = attributes->item(i);
        const QString name = attribute->nodeName();
        if (name.startsWith(u"xmlns:") && name != u"xmlns:xsd" && attribute->nodeValue() != generators::xsdNamespace)
            target->setAttribute(name, attribute->nodeValue());
    }
}

} // namespace

long CXmlDom::GenerateDTDFromXMLUsingSOM(dom::DocumentPtr &xml, dom::DocumentPtr &description, QString &dtd,
                                         const QString &, bool header)
{
    try {
        if (!xml)
            throw HVXException(QStringLiteral("Invalid XML Document"));
        const dom::ElementPtr instanceRoot = generators::instanceAsRead(xml)->documentElement();
        if (!instanceRoot)
            throw HVXException(QStringLiteral("Error: XML document does not have a root element."));
        const InstanceProfile profile(instanceRoot);
        if (!description)
            generators::startDocument(description, true);
        description->setPreserveWhiteSpace(true);
        const dom::ElementPtr root = description->createElement(QStringLiteral("DTDDOM"));
        description->appendChild(root);
        copyRootDeclarations(instanceRoot, root);
        DtdDescriber(profile, root).describe();

        dtd.clear();
        QList<dom::ElementPtr> entries;
        for (dom::NodePtr child = root->firstChild(); child; child = child->nextSibling())
            if (isEntry(child))
                entries << dom::ElementPtr(child);
        if (header)
            dtd += QStringLiteral("<!--") + headerComment() + QStringLiteral("-->") + LineEnd;
        GenerateDTDElementTag(entries, dtd);
        GenerateDTDAttributeTag(entries, dtd);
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

// Attributes are required unless their entry says how else to default them.
long CXmlDom::GenerateDTDAttributeTag(const QList<dom::ElementPtr> &entries, QString &dtd)
{
    try {
        for (const dom::ElementPtr &entry : entries) {
            const QString name = entry->getAttribute(NameAttribute);
            for (dom::NodePtr child = entry->firstChild(); child; child = child->nextSibling()) {
                if (child->nodeType() != dom::NODE_ELEMENT || child->nodeName() != ContentAttributeTag)
                    continue;
                const dom::ElementPtr attribute(child);
                const QString defaultDeclaration = attribute->getAttribute(DefaultAttribute);
                dtd += QStringLiteral("<!ATTLIST ") + name + QLatin1Char(' ') + attribute->getAttribute(NameAttribute)
                       + QStringLiteral(" CDATA ")
                       + (defaultDeclaration.isEmpty() ? QStringLiteral("#REQUIRED") : defaultDeclaration)
                       + QLatin1Char('>') + LineEnd;
            }
        }
        return 0;
    }
    LEXARA_CATCH_AND_RETHROW
}
