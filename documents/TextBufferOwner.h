#pragma once

#include <QList>

class CLexaraTextBuffer;

// A document that keeps texts of its own besides its content (the XML document's DTD and
// schema tab texts). It shows the OR of its own content's state and its texts' states, so
// saving or undoing one of them never clears another's change.
class TextBufferOwner
{
public:
    virtual ~TextBufferOwner();

    // Each edit of one of its texts (not only the first) and each return to a save point.
    virtual void OnTextBufferModified(CLexaraTextBuffer &buffer, bool modified) = 0;

    // The state to show: the own content's state OR-ed with every text's.
    bool isAnyPartModified(bool ownContentModified) const;

private:
    friend class CLexaraTextBuffer;
    QList<const CLexaraTextBuffer *> m_buffers;
};
