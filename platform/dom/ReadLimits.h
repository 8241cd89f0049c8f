#pragma once

struct _xmlNode;

namespace dom::detail {

// Raises ComError, before anything is written, when the document holds what our reader refuses:
// libxml2 keeps limits on names, comments, processing instructions, CDATA sections, start tags
// and nesting that only its "huge" mode lifts, and that mode would also lift its guard against
// entity expansion. The message names what is too long or too deep and where it stands. Text
// has no limit (the reader lifts it for text alone). One walk, without recursion, so a tree of
// any depth is checked.
//
// nonAsciiAsReferences: the encoding may lack characters, which are then written as character
// references, longer than the character.
void requireWithinReadLimits(const _xmlNode *document, bool nonAsciiAsReferences);

} // namespace dom::detail
