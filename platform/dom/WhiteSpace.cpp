#include "platform/dom/WhiteSpace.h"

#include "platform/dom/TreeStore.h"

namespace dom::detail {

namespace {

bool isBlank(const xmlChar *text)
{
    if (!text)
        return true;
    for (; *text; ++text)
        if (*text != ' ' && *text != '\t' && *text != '\n' && *text != '\r')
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

} // namespace dom::detail
