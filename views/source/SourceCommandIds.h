#pragma once

#include "platform/framework/CommandId.h"

// The commands the XML text views (the source tab and the views built on it) take.
namespace source::cmd {

inline constexpr fw::CommandId CheckWellFormed = 74;
inline constexpr fw::CommandId FormatXml = 32929;
inline constexpr fw::CommandId InsertDocType = 32928;
inline constexpr fw::CommandId Spelling = 1171;

inline constexpr fw::CommandId EntityLt = 32951;
inline constexpr fw::CommandId EntityGt = 32953;
inline constexpr fw::CommandId EntityQuot = 32954;
inline constexpr fw::CommandId EntityApos = 32955;
inline constexpr fw::CommandId EntityAmp = 32956;

inline constexpr fw::CommandId ExpandAll = 64;
inline constexpr fw::CommandId CollapseAll = 65;
inline constexpr fw::CommandId Autocomplete = 77;
inline constexpr fw::CommandId LineNumbers = 82;
inline constexpr fw::CommandId FilePrintDirect = 57608;
inline constexpr fw::CommandId FilePrintPreview = 57609;
inline constexpr fw::CommandId EditDelete = 1164;
inline constexpr fw::CommandId CommentSelection = 1165;
inline constexpr fw::CommandId UncommentSelection = 1166;

// The tree's insert commands, which a text view shows disabled.
inline constexpr fw::CommandId TreeInserts[] = {32817, 32818, 32819, 32820, 32821, 32851, 32852};

} // namespace source::cmd
