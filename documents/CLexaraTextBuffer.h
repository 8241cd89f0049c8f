#pragma once

#include "editor/buffer/TextBuffer.h"

class TextBufferOwner;

// A text an XML document keeps besides its source (the DTD tab's, the schema tab's): its
// modified state reaches the owning document, and once nothing is left to undo its
// changed-line marks go (when the kit keeps marks only while there are edits to undo).
class CLexaraTextBuffer : public tc::TextBuffer
{
    Q_OBJECT
public:
    explicit CLexaraTextBuffer(TextBufferOwner &owner, QObject *parent = nullptr);
    ~CLexaraTextBuffer() override;

    void setModified(bool modified) override;

private:
    TextBufferOwner &m_owner;
};
