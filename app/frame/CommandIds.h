#pragma once

#include "documents/XmlDocumentCommandIds.h"
#include "app/panes/PaneCommandIds.h"
#include "editor/view/TextCommandIds.h"
#include "platform/framework/CommandId.h"
#include "views/source/SourceCommandIds.h"
#include "views/tree/TreeCommandIds.h"

// The shell's command ids: the commands of its main menu, tool bars and accelerators. The
// ids of commands whose handlers are still to come stay here until their modules take them.
namespace app::cmd {

inline constexpr fw::CommandId TipOfTheDay = 105;
inline constexpr fw::CommandId Preferences = 1167;
inline constexpr fw::CommandId CloseAll = 32934;
inline constexpr fw::CommandId OpenFtpConnection = 32877;
inline constexpr fw::CommandId CloseFtpConnection = 32882;
inline constexpr fw::CommandId ImportDatabase = 32856;
inline constexpr fw::CommandId ImportText = 32855;
inline constexpr fw::CommandId ImportExcel = 32952;
inline constexpr fw::CommandId SaveAll = 32789;
using source::cmd::CommentSelection;
using source::cmd::UncommentSelection;
inline constexpr fw::CommandId FindXPath = 1120;
using tc::cmd::GoTo;
using source::cmd::LineNumbers;
inline constexpr fw::CommandId FolderView = 32876;
inline constexpr fw::CommandId FtpView = 32878;
inline constexpr fw::CommandId DtdElementsView = 32890;
using source::cmd::CheckWellFormed;
using source::cmd::InsertDocType;
inline constexpr fw::CommandId DtdToW3cSchema = 32923;
inline constexpr fw::CommandId HelpContents = 32842;
inline constexpr fw::CommandId CheckForUpdates = 32940;
inline constexpr fw::CommandId ReportBug = 32939;
// Sent by no item, key or button of the program.
inline constexpr fw::CommandId CloseWindow = 32888;
inline constexpr fw::CommandId CloseAllWindows = 32889;
inline constexpr fw::CommandId HideFrame = 34489;
// The item an automation client puts in Exit's place; it sends HideFrame (its low 16 bits).
inline constexpr fw::CommandId ExitReplacement = 100025;
// A Text View tool-bar button whose command the editor kit names.
inline constexpr fw::CommandId TextViewButton1159 = 1159;
inline constexpr fw::CommandId NextBookmark = 1161;
inline constexpr fw::CommandId PrevBookmark = 1162;
inline constexpr fw::CommandId ClearBookmarks = 1163;
using source::cmd::EntityLt;
using source::cmd::EntityGt;
using source::cmd::EntityQuot;
using source::cmd::EntityApos;
using source::cmd::EntityAmp;
// Tool-bar toggles: the bar id is the command id.
inline constexpr fw::CommandId ToolBarStandard = 32904;
inline constexpr fw::CommandId ToolBarTextView = 32905;
inline constexpr fw::CommandId ToolBarTreeView = 32924;
inline constexpr fw::CommandId ToolBarXmlTools = 32925;
inline constexpr fw::CommandId ToolBarEntity = 32950;

} // namespace app::cmd
