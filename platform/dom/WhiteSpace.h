#pragma once

#include "platform/dom/FileLayout.h"

#include <QByteArray>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <optional>
#include <vector>

namespace dom::detail {

// xml:space on the element itself: 1 preserve, 0 any other value, -1 none.
int spaceSetting(const xmlNode *element);
// Whether white space is content at a node: the nearest xml:space at or above it says preserve.
bool spacePreservedAt(const xmlNode *node);

// Drops white-space-only text outside xml:space="preserve" from a freshly parsed tree, keeping
// each run in the layout beside the node it followed (or inside its parent, when it came first).
void dropIgnorableWhiteSpace(xmlDoc *doc, FileLayout &layout);

// The same rule applied while the parser reports text, so that the dropped nodes are never
// made. A run of text reaches it in pieces (the parser's buffers, character and entity
// references): a blank piece is held until the run shows whether it is blank as a whole.
// A run has ended when the parent or its last child differs from where it began.
class BlankTextFilter
{
public:
    BlankTextFilter(charactersSAXFunc characters, FileLayout &layout) : m_characters(characters), m_layout(layout) {}

    // After the parser made the element, before its content.
    void elementStarted(const xmlNode *element);
    void elementEnded();
    // One piece of character data under parent, passed on or held.
    void text(void *userData, xmlNode *parent, const xmlChar *chars, int length);
    // How many runs were dropped.
    qint64 runs() const { return m_runs; }

private:
    // The run being held goes where it stood; null puts back what the place held before.
    void placeHeld(bool place);

    charactersSAXFunc m_characters;
    FileLayout &m_layout;
    std::vector<bool> m_preserve; // per open element
    xmlNode *m_heldParent = nullptr;
    xmlNode *m_heldAfter = nullptr; // the parent's last child when the held run began
    std::optional<QByteArray> m_heldPlaceHad; // what the place held before the run
    QByteArray m_held;
    xmlNode *m_passing = nullptr; // the text node of a run known not to be blank
    qint64 m_runs = 0;
};

} // namespace dom::detail
