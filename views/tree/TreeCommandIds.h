#pragma once

#include "platform/framework/CommandId.h"

// The commands the tree view of an XML document handles: the editing commands of the main
// menu, tool bar and accelerators, the entries of its pop-up menu and the schema and
// stylesheet inserts that the menu model names.
namespace app::cmd {

inline constexpr fw::CommandId InsertElement = 32817;
inline constexpr fw::CommandId InsertChildElement = 32818;
inline constexpr fw::CommandId EditRename = 32837;
// Edit > Delete: the tree deletes the selected node after asking, as the Delete key does.
inline constexpr fw::CommandId EditDelete = 1164;
inline constexpr fw::CommandId MoveUp = 32932;
inline constexpr fw::CommandId MoveDown = 32933;
inline constexpr fw::CommandId Expand = 32795;
inline constexpr fw::CommandId Collapse = 32796;
inline constexpr fw::CommandId ExpandAll = 32815;
inline constexpr fw::CommandId CollapseAll = 32816;
// The text views' "delete the selection": in the tree it deletes the selected node unasked.
inline constexpr fw::CommandId DeleteSelection = 37007;

// The pop-up menu's own entries; ids up to ContextLast reach the pop-up's handler.
inline constexpr fw::CommandId ContextInsertElement = 32771;
inline constexpr fw::CommandId ContextInsertChild = 32772;
inline constexpr fw::CommandId ContextPaste = 32773;
inline constexpr fw::CommandId ContextCopy = 32774;
inline constexpr fw::CommandId ContextCut = 32775;
inline constexpr fw::CommandId ContextRename = 32776;
inline constexpr fw::CommandId ContextDelete = 32777;
inline constexpr fw::CommandId ContextLast = 32788;

// The inserts of schema and stylesheet elements: the menu model's menuID values.
inline constexpr fw::CommandId SchemaInsertFirst = 2000;
inline constexpr fw::CommandId SchemaInsertLast = 3000;

} // namespace app::cmd
