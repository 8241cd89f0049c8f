#pragma once

#include <QByteArray>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <vector>

namespace dom::detail {

// Drops white-space-only text outside xml:space="preserve" from a freshly parsed tree,
// marking where it stood so that the writer puts a newline there and words stay apart.
void dropIgnorableWhiteSpace(xmlDoc *doc);

// The same rule applied while the parser reports text, so that the dropped nodes are never
// made. A run of text reaches it in pieces (the parser's buffers, character and entity
// references): a blank piece is held until the run shows whether it is blank as a whole.
// A run has ended when the parent or its last child differs from where it began.
class BlankTextFilter
{
public:
    explicit BlankTextFilter(charactersSAXFunc characters) : m_characters(characters) {}

    // After the parser made the element, before its content.
    void elementStarted(const xmlNode *element);
    void elementEnded();
    // One piece of character data under parent, passed on or held.
    void text(void *userData, xmlNode *parent, const xmlChar *chars, int length);

private:
    void markHeld(bool set);

    charactersSAXFunc m_characters;
    std::vector<bool> m_preserve; // per open element
    xmlNode *m_heldParent = nullptr;
    xmlNode *m_heldAfter = nullptr; // the parent's last child when the held run began
    bool m_markWasSet = false;
    QByteArray m_held;
    xmlNode *m_passing = nullptr; // the text node of a run known not to be blank
};

} // namespace dom::detail
