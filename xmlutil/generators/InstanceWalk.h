#pragma once

#include "platform/dom/Dom.h"

#include <vector>

// The walk of the inference generators over an instance. An element's content is what a
// validator sees in it: the content of entity references counts as the element's own.
namespace generators {

// What an element's content holds besides attributes.
struct ContentSummary
{
    bool childElement = false;
    bool text = false;  // text other than white space
    bool blank = false; // text of white space only
    bool anyNode = false;
};

// The node after `node` in the element's content: entity references are stepped into,
// elements are not. Null at the end.
inline dom::NodePtr nextInContent(dom::NodePtr node, const dom::NodePtr &element)
{
    if (node->nodeType() == dom::NODE_ENTITY_REFERENCE)
        if (dom::NodePtr inside = node->firstChild())
            return inside;
    while (!node->nextSibling()) {
        node = node->parentNode();
        if (!node || node->rawNode() == element->rawNode())
            return {};
    }
    return node->nextSibling();
}

inline bool isBlank(const QString &text)
{
    for (const QChar c : text)
        if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r')
            return false;
    return true;
}

inline ContentSummary summarize(const dom::NodePtr &element)
{
    ContentSummary summary;
    for (dom::NodePtr node = element->firstChild(); node; node = nextInContent(node, element)) {
        const dom::NodeType type = node->nodeType();
        summary.anyNode = true;
        if (type == dom::NODE_ELEMENT)
            summary.childElement = true;
        else if ((type == dom::NODE_TEXT || type == dom::NODE_CDATA_SECTION) && !summary.text) {
            summary.text = !isBlank(node->nodeValue());
            summary.blank |= !summary.text;
        }
        if (summary.childElement && summary.text)
            break;
    }
    return summary;
}

// Visits the elements from root down in document order without recursion, so any depth is safe:
// enter(element, summary, parent's context) returns the context its children get;
// leave(element, context) runs once all of them are done.
template <typename Context, typename Enter, typename Leave>
void walkInstance(const dom::ElementPtr &root, Context outer, Enter enter, Leave leave)
{
    struct Frame
    {
        dom::ElementPtr element;
        Context context;
        dom::NodePtr next;
    };
    std::vector<Frame> stack;
    stack.push_back({root, enter(root, summarize(root), outer), root->firstChild()});
    while (!stack.empty()) {
        Frame &top = stack.back();
        dom::NodePtr node = top.next;
        while (node && node->nodeType() != dom::NODE_ELEMENT)
            node = nextInContent(node, top.element);
        if (!node) {
            leave(top.element, top.context);
            stack.pop_back();
            continue;
        }
        top.next = nextInContent(node, top.element);
        const dom::ElementPtr element(node);
        Context context = enter(element, summarize(element), top.context);
        stack.push_back({element, std::move(context), element->firstChild()});
    }
}

} // namespace generators
