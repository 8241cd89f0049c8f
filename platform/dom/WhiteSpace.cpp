#include "platform/dom/WhiteSpace.h"

#include "platform/dom/TreeStore.h"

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

// xml:space on the element itself: 1 preserve, 0 default, -1 not set.
int spaceSetting(const xmlNode *element)
{
    for (const xmlAttr *attr = element->properties; attr; attr = attr->next) {
        if (attr->ns && xmlStrEqual(attr->ns->prefix, BAD_CAST "xml") && xmlStrEqual(attr->name, BAD_CAST "space")) {
            const xmlNode *value = attr->children;
            return value && xmlStrEqual(value->content, BAD_CAST "preserve") ? 1 : 0;
        }
    }
    return -1;
}

void dropIn(xmlNode *parent, bool preserve)
{
    for (xmlNode *child = parent->children; child;) {
        xmlNode *next = child->next;
        if (child->type == XML_ELEMENT_NODE) {
            const int setting = spaceSetting(child);
            dropIn(child, setting < 0 ? preserve : setting == 1);
        } else if (!preserve && child->type == XML_TEXT_NODE && isBlank(child->content)) {
            if (child->prev)
                child->prev->extra |= TreeStore::SpaceAfter;
            else
                parent->extra |= TreeStore::SpaceAtStart;
            xmlUnlinkNode(child);
            xmlFreeNode(child);
        }
        child = next;
    }
}

} // namespace

void dropIgnorableWhiteSpace(xmlDoc *doc)
{
    for (xmlNode *child = doc->children; child; child = child->next)
        if (child->type == XML_ELEMENT_NODE) {
            const int setting = spaceSetting(child);
            dropIn(child, setting == 1);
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

void BlankTextFilter::markHeld(bool set)
{
    unsigned short &marks = m_heldAfter ? m_heldAfter->extra : m_heldParent->extra;
    const unsigned short bit = m_heldAfter ? TreeStore::SpaceAfter : TreeStore::SpaceAtStart;
    if (set) {
        m_markWasSet = marks & bit;
        marks |= bit;
    } else if (!m_markWasSet) {
        marks &= ~bit;
    }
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
    const bool continues = !m_held.isEmpty() && parent == m_heldParent && last == m_heldAfter;
    if (!continues)
        m_held.clear(); // an earlier blank run ended: it stays dropped, its mark set
    if (isBlank(chars, length)) {
        if (!continues) {
            m_heldParent = parent;
            m_heldAfter = last;
            markHeld(true);
        }
        m_held.append(reinterpret_cast<const char *>(chars), length);
        return;
    }
    if (continues) {
        markHeld(false);
        m_characters(userData, reinterpret_cast<const xmlChar *>(m_held.constData()), int(m_held.size()));
        m_held.clear();
    }
    m_characters(userData, chars, length);
    m_passing = parent->last;
}

} // namespace dom::detail
