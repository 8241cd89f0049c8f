#include "platform/dom/TextElementWriter.h"

#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/Internal.h"
#include "platform/dom/TreeStore.h"

#include <cstring>

namespace dom {

using detail::fail;
using detail::made;
using detail::xmlText;

TextElementWriter::TextElementWriter(const DocumentPtr &document, const QStringList &names) : m_document(document)
{
    // Made by the document, so each name passes its checks and takes its prefix as an element
    // made one at a time would.
    for (const QString &name : names) {
        m_prototypes.push_back(m_document->createElement(name));
        m_prefixes.push_back(m_document->tree()->unboundPrefix(m_prototypes.back()->rawNode()));
    }
}

TextElementWriter::~TextElementWriter() = default;

void TextElementWriter::append(const ElementPtr &parent, int name, const QString &text, bool cdata)
{
    const xmlNode *prototype = m_prototypes.at(size_t(name))->rawNode();
    TreeStore *store = parent->tree();
    if (store != m_document->tree() || parent->nodeType() != NODE_ELEMENT)
        fail(E_FAIL, QStringLiteral("The parent is no element of the writer's document."));
    detail::checkCharacters(text);
    xmlNode *element = made(xmlNewDocNode(store->xml(), prototype->ns, prototype->name, nullptr));
    if (!text.isEmpty()) {
        const QByteArray utf8 = text.toUtf8();
        xmlNode *content = cdata ? xmlNewCDataBlock(store->xml(), xmlText(utf8), int(utf8.size())) : textNode(utf8);
        if (!content) {
            xmlFreeNode(element);
            detail::failMaking();
        }
        store->link(element, content, nullptr);
    }
    if (!m_prefixes[size_t(name)].isEmpty())
        store->setUnboundPrefix(element, m_prefixes[size_t(name)]);
    store->link(parent->rawNode(), element, nullptr);
}

// A text node; a short text is kept inside the node, as the parser keeps it, rather than in a
// block of its own: a large document of short values needs a good part less memory.
xmlNode *TextElementWriter::textNode(const QByteArray &utf8) const
{
    xmlNode *node = xmlNewDocTextLen(m_document->tree()->xml(), nullptr, 0);
    if (!node)
        return nullptr;
    if (size_t(utf8.size()) < 2 * sizeof(void *)) {
        auto *inside = reinterpret_cast<xmlChar *>(&node->properties);
        memcpy(inside, utf8.constData(), size_t(utf8.size()));
        inside[utf8.size()] = 0;
        node->content = inside;
    } else {
        node->content = xmlStrndup(xmlText(utf8), int(utf8.size()));
        if (!node->content) {
            xmlFreeNode(node);
            return nullptr;
        }
    }
    return node;
}

} // namespace dom
