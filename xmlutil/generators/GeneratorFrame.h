#pragma once

#include "platform/dom/Dom.h"

#include <QString>
#include <vector>

// What the generators share besides the members of CXmlDom: the start of a generated document,
// the check of handles they are given, and one walk over an instance's elements.
namespace generators {

inline const QString xsdNamespace = QStringLiteral("http://www.w3.org/2001/XMLSchema");

// Creates the document when the handle is empty, then appends the XML declaration and, when
// asked, the header comment.
void startDocument(dom::DocumentPtr &doc, bool header);

// A handle used while empty would fail deep inside the DOM; failing here gives the library's
// generic text before anything is built.
[[noreturn]] void throwMissing();
template <typename Handle>
const Handle &required(const Handle &handle)
{
    if (!handle)
        throwMissing();
    return handle;
}

// The element's first child element, or null.
dom::ElementPtr firstChildElement(const dom::NodePtr &node);

// Visits the elements from root down in document order without recursion, so any depth is safe:
// enter(element, parent's context) returns the context its children get; leave(element, context)
// runs once all of them are done.
template <typename Context, typename Enter, typename Leave>
void walkElements(const dom::ElementPtr &root, const Context &outer, Enter enter, Leave leave)
{
    struct Frame
    {
        dom::ElementPtr element;
        Context context;
        dom::NodePtr next;
    };
    std::vector<Frame> stack;
    stack.push_back({root, enter(root, outer), root->firstChild()});
    while (!stack.empty()) {
        dom::NodePtr child = stack.back().next;
        while (child && child->nodeType() != dom::NODE_ELEMENT)
            child = child->nextSibling();
        if (!child) {
            leave(stack.back().element, stack.back().context);
            stack.pop_back();
            continue;
        }
        stack.back().next = child->nextSibling();
        const dom::ElementPtr element(child);
        Context context = enter(element, stack.back().context);
        stack.push_back({element, std::move(context), element->firstChild()});
    }
}

} // namespace generators
