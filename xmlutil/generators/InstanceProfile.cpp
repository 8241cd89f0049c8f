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

InstanceProfile::InstanceProfile(const dom::ElementPtr &root)
{
    generators::walkInstance(
        root, Context{},
        [this](const dom::ElementPtr &element, const generators::ContentSummary &summary, Context &parent) {
            return enter(element, summary.text, parent);
        },
        [](const dom::ElementPtr &, const Context &) {});
}

InstanceProfile::Context InstanceProfile::enter(const dom::ElementPtr &element, bool text, Context &parent)
{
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
        holder.content.child(parent.occurrence, child);
    }
    Element &described = m_elements[number];
    described.text = described.text || text;
    const dom::NamedNodeMapPtr attributes = element->attributes();
    QHash<QString, int> &attributeNumbers = m_attributeNumbers[number];
    for (long i = 0, n = attributes->length(); i < n; ++i) {
        const dom::NodePtr attribute = attributes->item(i);
        const QString name = attribute->nodeName();
        int at = attributeNumbers.value(name, -1);
        if (at < 0) {
            at = int(described.attributes.size());
            attributeNumbers.insert(name, at);
            const bool declaration = name == u"xmlns" || name.startsWith(u"xmlns:");
            described.attributes.append(
                {name, declaration ? QString() : attribute->namespaceURI(), attribute->prefix(), declaration, 0});
        }
        ++described.attributes[at].presentIn;
    }
    return Context{number, described.content.beginOccurrence()};
}

int InstanceProfile::numberOf(const dom::ElementPtr &element, int parent)
{
    const QString name = element->nodeName();
    if (const auto found = m_numbers.constFind(name); found != m_numbers.constEnd())
        return *found;
    Element described;
    described.name = name;
    described.namespaceURI = element->namespaceURI();
    described.prefix = element->prefix();
    described.firstParent = parent;
    m_elements.append(described);
    m_childNumbers.append(QHash<int, int>());
    m_attributeNumbers.append(QHash<QString, int>());
    m_numbers.insert(name, int(m_elements.size()) - 1);
    return int(m_elements.size()) - 1;
}
