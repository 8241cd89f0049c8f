/*
 * Removes white-space-only text and notes the removed runs in a FileLayout, either by walking a
 * finished tree or by filtering the parser's character callback so that the nodes are never made.
 * Both ways take the xml:space decision from spaceSetting. In the filter, elementStarted pushes
 * one flag per open element and elementEnded pops it, so the two calls must nest as the elements
 * do; text reads the top flag to pass a piece on or to hold it.
 */
#include "platform/dom/WhiteSpace.h"


namespace dom::detail {

namespace {

bool isSpace(xmlChar c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isBlank(const xmlChar *text)
{
    if (!text)
        return true;
    for (; *text; ++text)
        if (!isSpace(*text))
            return false;
    return true;
}

bool isBlank(const xmlChar *text, int length)
{
    for (int i = 0; i < length; ++i)
        if (!isSpace(text[i]))
            return false;
    return true;
}

void dropIn(xmlNode *parent, bool preserve, FileLayout &layout)
{
    for (xmlNode *child = parent->children; child;) {
        // Taken before the body, which may free child.
        xmlNode *next = child->next;
        if (child->type == XML_ELEMENT_NODE) {
            const int setting = spaceSetting(child);
            dropIn(child, setting < 0 ? preserve : setting == 1, layout);
        } else if (!preserve && child->type == XML_TEXT_NODE && isBlank(child->content)) {
            const QByteArrayView run(reinterpret_cast<const char *>(child->content));
            // In "<a>\n<b/>\n</a>" the first run has nothing before it and goes inside a; the
            // second goes after b.
            if (child->prev)
                layout.setRun(child->prev, FileLayout::After, run);
            else
                layout.setRun(parent, FileLayout::Inside, run);
            layout.setHasLayout(true);
            xmlUnlinkNode(child);
            xmlFreeNode(child);
        }
        child = next;
    }
}

} // namespace

int spaceSetting(const xmlNode *element)
{
    for (const xmlAttr *attr = element->properties; attr; attr = attr->next) {
        if (attr->ns && xmlStrEqual(attr->ns->prefix, BAD_CAST "xml") && xmlStrEqual(attr->name, BAD_CAST "space")) {
            // An empty value has no child node and counts as 0, which ends an inherited
            // "preserve".
            const xmlNode *value = attr->children;
            return value && xmlStrEqual(value->content, BAD_CAST "preserve") ? 1 : 0;
        }
    }
    return -1;
}

bool spacePreservedAt(const xmlNode *node)
{
    for (; node && node->type == XML_ELEMENT_NODE; node = node->parent)
        if (const int setting = spaceSetting(node); setting >= 0)
            return setting == 1;
    return false;
}

void dropIgnorableWhiteSpace(xmlDoc *doc, FileLayout &layout)
{
    for (xmlNode *child = doc->children; child; child = child->next)
        if (child->type == XML_ELEMENT_NODE) {
            const int setting = spaceSetting(child);
            dropIn(child, setting == 1, layout);
        }
}

void BlankTextFilter::elementStarted(const xmlNode *element)
{
    const int setting = spaceSetting(element);
    const bool inherited = !m_preserve.empty() && m_preserve.back();
    m_preserve.push_back(setting < 0 ? inherited : setting == 1);
}

void BlankTextFilter::elementEnded()
{
    if (!m_preserve.empty())
        m_preserve.pop_back();
}

void BlankTextFilter::placeHeld(bool place)
{
    xmlNode *node = m_heldAfter ? m_heldAfter : m_heldParent;
    const FileLayout::Place where = m_heldAfter ? FileLayout::After : FileLayout::Inside;
    if (place)
        m_layout.setRun(node, where, QByteArrayView(m_held));
    else
        m_layout.setRun(node, where, m_heldPlaceHad ? &*m_heldPlaceHad : nullptr);
}

void BlankTextFilter::text(void *userData, xmlNode *parent, const xmlChar *chars, int length)
{
    if (!parent || length <= 0 || m_preserve.empty() || m_preserve.back()) {
        m_characters(userData, chars, length);
        return;
    }
    xmlNode *last = parent->last;
    if (m_passing && last == m_passing) {
        m_characters(userData, chars, length);
        return;
    }
    m_passing = nullptr;
    // The parser gives no end-of-run signal, so an unchanged parent and last child stand for "same
    // run".
    const bool continues = !m_held.isEmpty() && parent == m_heldParent && last == m_heldAfter;
    if (!continues)
        m_held.truncate(0); // an earlier blank run ended: it stays dropped, kept in the layout
    if (isBlank(chars, length)) {
        if (!continues) {
            m_heldParent = parent;
            m_heldAfter = last;
            const QByteArray *had = m_layout.run(last ? last : parent, last ? FileLayout::After : FileLayout::Inside);
            m_heldPlaceHad = had ? std::optional<QByteArray>(*had) : std::nullopt;
            ++m_runs;
        }
        m_held.append(reinterpret_cast<const char *>(chars), length);
        // Stored again with each piece, because any piece may prove to be the last.
        placeHeld(true);
        return;
    }
    if (continues) {
        // The run turned out to hold text: for "\n " and then "x", the layout gets its old entry
        // back, the count drops by one, and the held "\n " goes out before "x" so that the
        // characters keep their order.
        placeHeld(false);
        --m_runs;
        m_characters(userData, reinterpret_cast<const xmlChar *>(m_held.constData()), int(m_held.size()));
        m_held.truncate(0);
    }
    m_characters(userData, chars, length);
    // Later blank pieces of this run now go straight through while this node stays the parent's
    // last child.
    m_passing = parent->last;
}

} // namespace dom::detail
