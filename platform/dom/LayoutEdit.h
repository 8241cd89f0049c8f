#pragma once

#include <libxml/tree.h>

namespace dom {
class TreeStore;
}

namespace dom::detail {

// Where the white space of the text a tree was read from goes when the tree changes: a node put
// in takes the layout of the place it goes to (the indentation its neighbours have, a new line
// and one level deeper in an element that had no children), and a node taken out takes its own
// line with it. White space never comes to stand beside text, which a parser would read as part
// of the text. Nothing changes in a part of a tree that is not in its document.
class LayoutEdit
{
public:
    explicit LayoutEdit(TreeStore &store) : m_store(store) {}

    // After node was linked where it now stands.
    void placed(xmlNode *node);
    // Before node is unlinked from where it stands.
    void leaving(xmlNode *node);
    // After replacement was linked right before replaced, which leaves next: the replacement
    // takes the white space of the replaced node's place.
    void replacing(xmlNode *replacement, const xmlNode *replaced);
    // Gives an element the white space inside and after another and that one's start tag: a
    // renamed element is written as the old one was.
    void copyOwnLayout(const xmlNode *from, xmlNode *to);

    // Whether white space moves with edits under parent: a tree in its document.
    static bool applies(const xmlNode *parent);

private:
    TreeStore &m_store;
};

} // namespace dom::detail
