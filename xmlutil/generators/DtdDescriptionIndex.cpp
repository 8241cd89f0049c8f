/*
 * Answers lookups on a description document from tables built in a single pass. The static of
 * hands out the index, building one when the document or its revision differs from the last call
 * on this thread. The constructor walks the tree and passes Element nodes to addEntry and their
 * Content children to addContent, which fill the list and the two hashes. Nothing changes them
 * afterwards, so an index can be shared as const.
 */
#include "xmlutil/generators/DtdDescriptionIndex.h"

#include "xmlutil/CXmlDom.h"

namespace {

bool isNamed(const dom::NodePtr &node, const QString &name)
{
    return node->nodeType() == dom::NODE_ELEMENT && node->nodeName() == name && node->namespaceURI().isEmpty();
}

const QString ElementTag = QStringLiteral("Element");
const QString ContentTag = QStringLiteral("Content");
const QString ContentAttributeTag = QStringLiteral("ContentAttribute");
const QString NameAttribute = QStringLiteral("name");

// The next node in document order, without recursion (descriptions can nest deeply).
dom::NodePtr following(const dom::NodePtr &node, const dom::NodePtr &root)
{
    if (dom::NodePtr child = node->firstChild())
        return child;
    // With no child to enter, climb until an ancestor has a next sibling. Stopping at root keeps
    // the walk inside its subtree and ends it with a null node.
    for (dom::NodePtr at = node; at && !(at == root); at = at->parentNode())
        if (dom::NodePtr sibling = at->nextSibling())
            return sibling;
    return {};
}

} // namespace

std::shared_ptr<const DtdDescriptionIndex> DtdDescriptionIndex::of(const dom::DocumentPtr &description)
{
    struct Cached
    {
        const dom::Document *document = nullptr;
        quint64 revision = 0;
        std::shared_ptr<const DtdDescriptionIndex> index;
    };
    // One slot per thread, so taking turns between two documents rebuilds the index on each
    // switch. A caller still holding the replaced index keeps it alive through its shared pointer.
    thread_local Cached cached;
    const quint64 revision = description->revision();
    if (!cached.index || cached.document != description.get() || cached.revision != revision)
        cached = {description.get(), revision,
                  std::shared_ptr<const DtdDescriptionIndex>(new DtdDescriptionIndex(description))};
    return cached.index;
}

DtdDescriptionIndex::DtdDescriptionIndex(const dom::DocumentPtr &description)
{
    const dom::NodePtr root = description->documentElement();
    for (dom::NodePtr node = root; node; node = following(node, root)) {
        if (isNamed(node, ElementTag))
            addEntry(dom::ElementPtr(node));
        else if (isNamed(node, ContentTag) && isNamed(node->parentNode(), ElementTag))
            addContent(dom::ElementPtr(node));
    }
}

void DtdDescriptionIndex::addEntry(const dom::ElementPtr &element)
{
    const QString name = element->getAttribute(NameAttribute);
    Description description;
    for (dom::NodePtr child = element->firstChild(); child; child = child->nextSibling()) {
        if (isNamed(child, ContentTag))
            description.contents << dom::ElementPtr(child)->getAttribute(NameAttribute);
        else if (isNamed(child, ContentAttributeTag))
            description.attributes << dom::ElementPtr(child)->getAttribute(NameAttribute);
    }
    // This has to be computed before the description is moved into the hash below. A repeated name
    // still adds its own entry here, though its description is dropped.
    const bool hasContent = !description.contents.isEmpty() || !description.attributes.isEmpty();
    m_entries.push_back({name.isNull() ? QStringLiteral("") : name, hasContent});
    // An entry without a name attribute is found by no name.
    if (!name.isNull() && !m_descriptions.contains(name))
        m_descriptions.insert(name, std::move(description));
}

void DtdDescriptionIndex::addContent(const dom::ElementPtr &content)
{
    const QString name = content->getAttribute(NameAttribute);
    // The walk runs in document order, so keeping the name already present keeps its first
    // container.
    if (name.isNull() || m_containers.contains(name))
        return;
    const QString container = dom::ElementPtr(content->parentNode())->getAttribute(NameAttribute);
    // The container test needs the node, so its answer is stored now; later queries have names
    // only.
    m_containers.insert(name, {container, CXmlDom::IsElementNodeContainerOnly(content)});
}

// The pointer leads into this index's hash, so the caller must hold the shared pointer from of for
// as long as it uses the result. Null means the name has no entry.
const DtdDescriptionIndex::Description *DtdDescriptionIndex::description(const QString &element) const
{
    const auto found = m_descriptions.constFind(element);
    return found == m_descriptions.cend() ? nullptr : &*found;
}

const DtdDescriptionIndex::Container *DtdDescriptionIndex::containerOf(const QString &element) const
{
    const auto found = m_containers.constFind(element);
    return found == m_containers.cend() ? nullptr : &*found;
}
