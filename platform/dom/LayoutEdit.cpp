#include "platform/dom/LayoutEdit.h"

#include "platform/dom/FileLayout.h"
#include "platform/dom/TreeStore.h"
#include "platform/dom/WhiteSpace.h"

#include <QByteArray>
#include <optional>

namespace dom::detail {

namespace {

using Run = std::optional<QByteArray>;

bool isText(const xmlNode *node)
{
    return node && node->type == XML_TEXT_NODE;
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// A copy: the place a run comes from may change before it is used.
Run runAt(const FileLayout &layout, const xmlNode *node, FileLayout::Place place)
{
    const QByteArray *run = layout.run(node, place);
    return run ? Run(*run) : std::nullopt;
}

void setRun(FileLayout &layout, xmlNode *node, FileLayout::Place place, const Run &run)
{
    layout.setRun(node, place, run ? &*run : nullptr);
}

// The white space a text node ends with, when it ends a line's content.
Run textTail(const xmlNode *text)
{
    const QByteArray content(reinterpret_cast<const char *>(text->content));
    qsizetype start = content.size();
    while (start > 0 && isSpace(content[start - 1]))
        --start;
    const QByteArray tail = content.mid(start);
    return tail.contains('\n') ? Run(tail) : std::nullopt;
}

// The white space right before a node: the run after its previous sibling (or the end of that
// sibling's text), else the run inside its parent.
Run spaceBefore(const FileLayout &layout, const xmlNode *node)
{
    if (const xmlNode *previous = node->prev)
        return isText(previous) ? textTail(previous) : runAt(layout, previous, FileLayout::After);
    if (node->parent && node->parent->type == XML_ELEMENT_NODE)
        return runAt(layout, node->parent, FileLayout::Inside);
    return std::nullopt;
}

// A separator for a node put in beside others: a line break and the indentation the run ends
// with (never a second blank line), or the run itself when it keeps its nodes on one line.
Run separatorFrom(const Run &run)
{
    if (!run || !run->contains('\n'))
        return run;
    return QByteArray("\n") + run->mid(run->lastIndexOf('\n') + 1);
}

// The white space that starts the last line of a run holding a line break.
Run lastLine(const Run &run)
{
    if (!run || !run->contains('\n'))
        return std::nullopt;
    return run->mid(run->lastIndexOf('\n') + 1);
}

// How far a node's line is indented; unknown when it does not start a line. The document's
// own children start at the margin.
Run indentOf(const FileLayout &layout, const xmlNode *node)
{
    if (!node->parent || node->parent->type == XML_DOCUMENT_NODE)
        return QByteArray();
    return lastLine(spaceBefore(layout, node));
}

// One level of indentation: what a node's line has beyond its parent's, found from the element
// upwards, else below the document element.
Run indentUnit(const FileLayout &layout, const xmlNode *element)
{
    for (const xmlNode *node = element; node->parent && node->parent->type == XML_ELEMENT_NODE; node = node->parent) {
        const Run inner = indentOf(layout, node);
        const Run outer = indentOf(layout, node->parent);
        if (inner && outer && inner->size() > outer->size() && inner->startsWith(*outer))
            return inner->mid(outer->size());
    }
    const xmlNode *root = xmlDocGetRootElement(element->doc);
    for (const xmlNode *child = root ? root->children : nullptr; child; child = child->next) {
        const Run indent = indentOf(layout, child);
        if (indent && !indent->isEmpty())
            return indent;
    }
    return std::nullopt;
}

// A run with every line that starts with one indentation started with another.
QByteArray reindented(const QByteArray &run, const QByteArray &from, const QByteArray &to)
{
    QByteArray out;
    qsizetype pos = 0;
    for (qsizetype newline = run.indexOf('\n'); newline >= 0; newline = run.indexOf('\n', pos)) {
        out += run.mid(pos, newline + 1 - pos);
        pos = newline + 1;
        if (run.mid(pos).startsWith(from)) {
            out += to;
            pos += from.size();
        }
    }
    return out + run.mid(pos);
}

void reindentBelow(FileLayout &layout, xmlNode *element, const QByteArray &from, const QByteArray &to)
{
    auto shift = [&](xmlNode *node, FileLayout::Place place) {
        if (const QByteArray *run = layout.run(node, place); run && run->contains('\n'))
            layout.setRun(node, place, QByteArrayView(reindented(*run, from, to)));
    };
    shift(element, FileLayout::Inside);
    if (const FileLayout::StartTag *tag = layout.startTag(element)) {
        FileLayout::StartTag moved = *tag;
        for (FileLayout::Attribute &attribute : moved.attributes)
            attribute.before = reindented(attribute.before, from, to);
        moved.end = reindented(moved.end, from, to);
        layout.setStartTag(element, moved);
    }
    for (xmlNode *child = element->children; child; child = child->next) {
        shift(child, FileLayout::After);
        if (child->type == XML_ELEMENT_NODE)
            reindentBelow(layout, child, from, to);
    }
}

// A subtree brought from elsewhere keeps its inner layout at the depth it now stands at: the
// indentation its end tag had becomes the one its start tag now has.
void reindent(FileLayout &layout, xmlNode *element)
{
    if (element->type != XML_ELEMENT_NODE || !element->last)
        return;
    const Run from = lastLine(runAt(layout, element->last, FileLayout::After));
    const Run to = indentOf(layout, element);
    if (from && to && *from != *to)
        reindentBelow(layout, element, *from, *to);
}

// The run in the place right before node, and the node it belongs to.
struct Slot
{
    xmlNode *owner;
    FileLayout::Place place;
};

Slot slotBefore(xmlNode *node)
{
    return node->prev ? Slot{node->prev, FileLayout::After} : Slot{node->parent, FileLayout::Inside};
}

// Before the document's first child there is no run to keep: the text starts there.
void setSlot(FileLayout &layout, const Slot &slot, const Run &run)
{
    if (slot.owner->type != XML_DOCUMENT_NODE)
        setRun(layout, slot.owner, slot.place, run);
}

} // namespace

bool LayoutEdit::applies(const xmlNode *parent)
{
    if (!parent || (parent->type != XML_ELEMENT_NODE && parent->type != XML_DOCUMENT_NODE))
        return false;
    // Under xml:space="preserve" white space is content: it is never added or moved there.
    if (spacePreservedAt(parent))
        return false;
    for (const xmlNode *up = parent; up; up = up->parent)
        if (up->type == XML_DOCUMENT_NODE)
            return true;
    return false;
}

void LayoutEdit::placed(xmlNode *node)
{
    FileLayout &layout = m_store.layout();
    xmlNode *parent = node->parent;
    xmlNode *previous = node->prev;
    xmlNode *next = node->next;
    const bool underElement = parent->type == XML_ELEMENT_NODE;
    if (isText(node)) {
        // Typed text stands as it was typed: no white space on either side.
        setSlot(layout, slotBefore(node), std::nullopt);
        layout.clearRun(node, FileLayout::After);
        return;
    }
    if (!previous && !next) {
        if (!underElement) {
            layout.clearRun(node, FileLayout::After);
            return;
        }
        const Run indent = indentOf(layout, parent);
        const Run unit = indentUnit(layout, parent);
        if (indent && unit) {
            layout.setRun(parent, FileLayout::Inside, QByteArrayView("\n" + *indent + *unit));
            layout.setRun(node, FileLayout::After, QByteArrayView("\n" + *indent));
        } else {
            layout.clearRun(node, FileLayout::After);
        }
    } else if (next) {
        // The separator that stood before the next node now stands on both sides.
        const Run separator = separatorFrom(spaceBefore(layout, node));
        setRun(layout, node, FileLayout::After, isText(next) ? std::nullopt : separator);
    } else if (isText(previous)) {
        layout.clearRun(node, FileLayout::After);
    } else {
        // At the end: the run before the end tag follows the new node, and the previous node
        // takes the separator its own predecessor has.
        const Run closing = runAt(layout, previous, FileLayout::After);
        const Run separator = separatorFrom(spaceBefore(layout, previous));
        setRun(layout, node, FileLayout::After, closing);
        setRun(layout, previous, FileLayout::After, separator);
    }
    reindent(layout, node);
}

void LayoutEdit::leaving(xmlNode *node)
{
    FileLayout &layout = m_store.layout();
    xmlNode *next = node->next;
    const Slot before = slotBefore(node);
    const Run preceding = runAt(layout, before.owner, before.place);
    const Run own = runAt(layout, node, FileLayout::After);
    // A node on a line of its own takes the line with it; else the white space before it stays,
    // or its own takes that place when there was none or when it stood before its parent's
    // end tag.
    if (preceding && own && preceding->contains('\n') && own->contains('\n'))
        setSlot(layout, before, preceding->left(preceding->lastIndexOf('\n')) + *own);
    else if (!next || !preceding)
        setSlot(layout, before, own);
    const bool besideText = (before.place == FileLayout::After && isText(before.owner)) || isText(next);
    if (besideText)
        setSlot(layout, before, std::nullopt);
}

void LayoutEdit::replacing(xmlNode *replacement, const xmlNode *replaced)
{
    FileLayout &layout = m_store.layout();
    if (isText(replacement)) {
        setSlot(layout, slotBefore(replacement), std::nullopt);
        layout.clearRun(replacement, FileLayout::After);
        return;
    }
    setRun(layout, replacement, FileLayout::After, runAt(layout, replaced, FileLayout::After));
}

void LayoutEdit::copyOwnLayout(const xmlNode *from, xmlNode *to)
{
    FileLayout &layout = m_store.layout();
    for (FileLayout::Place place : {FileLayout::After, FileLayout::Inside})
        setRun(layout, to, place, runAt(layout, from, place));
    if (const FileLayout::StartTag *tag = layout.startTag(from))
        layout.setStartTag(to, FileLayout::StartTag(*tag)); // a copy: the table may grow
    else
        layout.clearStartTag(to);
}

} // namespace dom::detail
