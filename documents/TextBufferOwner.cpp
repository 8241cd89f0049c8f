/*
 * Combines the document's own modified state with that of its registered text buffers, stopping at
 * the first modified one.
 */
#include "documents/TextBufferOwner.h"

#include "documents/CLexaraTextBuffer.h"

TextBufferOwner::~TextBufferOwner() = default;

bool TextBufferOwner::isAnyPartModified(bool ownContentModified) const
{
    return ownContentModified || std::any_of(m_buffers.begin(), m_buffers.end(), [](const CLexaraTextBuffer *buffer) {
               return buffer->isModified();
           });
}
