/*
 * Keeps a text buffer listed with its owner from construction to destruction and passes each
 * change of its modified state on to that owner.
 */
#include "documents/CLexaraTextBuffer.h"

#include "documents/TextBufferOwner.h"

#include "editor/kit/EditorKit.h"

CLexaraTextBuffer::CLexaraTextBuffer(TextBufferOwner &owner, QObject *parent) : tc::TextBuffer(parent), m_owner(owner)
{
    m_owner.m_buffers.append(this);
}

CLexaraTextBuffer::~CLexaraTextBuffer()
{
    m_owner.m_buffers.removeOne(this);
}

void CLexaraTextBuffer::setModified(bool modified)
{
    tc::TextBuffer::setModified(modified);
    m_owner.OnTextBufferModified(*this, modified);
    // Scintilla repaints the marker margin of every view of the text by itself.
    constexpr quint32 marksWhileUndoable =
        tc::EditorKit::OptionMarkChangedLines | tc::EditorKit::OptionMarksOnlyWhileUndoable;
    // Marks stay while an undo step is left, even when the text has just become unmodified.
    if (tc::EditorKit::instance().hasOptions(marksWhileUndoable) && !canUndo())
        clearChangedLineMarks();
}
