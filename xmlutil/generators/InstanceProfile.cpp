/*
 * Builds one description per element name in a single walk over the instance. The constructor
 * hands each element to enter, which finds or creates the number of its name, records it as a
 * child of its parent's description, and merges its text and attributes into its own. The returned
 * context carries that number and the new occurrence down to the element's children. Numbers index
 * three parallel lists, so descriptions are never removed or reordered.
 */
#include "xmlutil/generators/InstanceProfile.h"

#include "xmlutil/generators/InstanceWalk.h"

#include <algorithm>

bool InstanceProfile::Element::hasOrdinaryAttribute() const
{
    return std::any_of(attributes.begin(), attributes.end(), [](const Attribute &a) { return !a.declaration; });
}

bool InstanceProfile::Element::hasDeclaration() const
{
    return std::any_of(attributes.begin(), attributes.end(), [](const Attribute &a) { return a.declaration; });
}

InstanceProfile::InstanceProfile(const dom::ElementPtr &root, Names names)
    : m_names(names)
    , m_defaults(root->ownerDocument())
{
    // The starting context keeps element at -1, which is how enter knows that the root has no
    // parent to be recorded in.
    generators::walkInstance(
        root, Context{},
        [this](const dom::ElementPtr &element, const generators::ContentSummary &summary, Context &parent) {
            return enter(element, summary, parent);
        },
        [](const dom::ElementPtr &, const Context &) {});
}

InstanceProfile::Context InstanceProfile::enter(const dom::ElementPtr &element,
                                                const generators::ContentSummary &summary, Context &parent)
{
    // This call may append to the lists and move their contents, so references into them are taken
    // only afterwards.
    const int number = numberOf(element, parent.element);
    if (parent.element >= 0) {
        QHash<int, int> &childNumbers = m_childNumbers[parent.element];
        Element &holder = m_elements[parent.element];
        int child = childNumbers.value(number, -1);
        if (child < 0) {
            child = int(holder.children.size());
            childNumbers.insert(number, child);
            holder.children.append(number);
        }
        // The content model takes child numbers, not element numbers. If root 0 holds the leaves
        // b, c, b, these are elements 1, 2, 1 but children 0, 1, 0.
        holder.content.child(parent.occurrence, child);
    }
    Element &described = m_elements[number];
    described.text = described.text || summary.text;
    described.anyNode = described.anyNode || summary.anyNode;
    const dom::NamedNodeMapPtr attributes = element->attributes();
    for (long i = 0, n = attributes->length(); i < n; ++i) {
        const dom::NodePtr attribute = attributes->item(i);
        const int at = attributeNumber(number, attribute->nodeName(), attribute->namespaceURI(), attribute->prefix());
        ++m_elements[number].attributes[at].presentIn;
    }
    // Defaulted attributes are registered without raising presentIn. One written in two of three
    // occurrences stays at 2, even if the DTD supplies it in the third.
    for (const generators::AttributeName &defaulted : m_defaults.absentFrom(element))
        attributeNumber(number, defaulted.name, defaulted.namespaceURI, defaulted.prefix);
    return Context{number, m_elements[number].content.beginOccurrence()};
}

int InstanceProfile::attributeNumber(int element, const QString &name, const QString &namespaceURI,
                                     const QString &prefix)
{
    QHash<QString, int> &attributeNumbers = m_attributeNumbers[element];
    // The first occurrence fixes the namespace and prefix; later ones with the same written name
    // only get its number.
    if (const auto found = attributeNumbers.constFind(name); found != attributeNumbers.constEnd())
        return *found;
    QList<Attribute> &attributes = m_elements[element].attributes;
    attributeNumbers.insert(name, int(attributes.size()));
    const bool declaration = name == u"xmlns" || name.startsWith(u"xmlns:");
    attributes.append({name, declaration ? QString() : namespaceURI, prefix, declaration, 0});
    return int(attributes.size()) - 1;
}

int InstanceProfile::numberOf(const dom::ElementPtr &element, int parent)
{
    const QString name = element->nodeName();
    // With expanded names, p:item and q:item both bound to urn:a share the key urn:a|item and so
    // one description.
    const QString key =
        m_names == Names::AsWritten ? name : element->namespaceURI() + u'|' + element->baseName();
    if (const auto found = m_numbers.constFind(key); found != m_numbers.constEnd())
        return *found;
    Element described;
    described.name = name;
    described.namespaceURI = element->namespaceURI();
    described.prefix = element->prefix();
    described.firstParent = parent;
    // The three lists must grow together, since the same number indexes them all.
    m_elements.append(described);
    m_childNumbers.append(QHash<int, int>());
    m_attributeNumbers.append(QHash<QString, int>());
    m_numbers.insert(key, int(m_elements.size()) - 1);
    return int(m_elements.size()) - 1;
}
