#pragma once

// Command ids: the program's numbers, kept so menus, tool bars and automation agree.
// Later modules add their own ids to this header, grouped by owner.
namespace fw {

using CommandId = int;

namespace cmd {

// File
inline constexpr CommandId FileNew = 57600;
inline constexpr CommandId FileOpen = 57601;
inline constexpr CommandId FileClose = 57602;
inline constexpr CommandId FileSave = 57603;
inline constexpr CommandId FileSaveAs = 57604;
inline constexpr CommandId FilePrintSetup = 57606;
inline constexpr CommandId FilePrint = 57607;
inline constexpr CommandId FileMru1 = 57616;
inline constexpr CommandId FileMru4 = 57619;
inline constexpr CommandId FileSendMail = 32943;
inline constexpr CommandId AppAbout = 57664;
inline constexpr CommandId AppExit = 57665;

// Edit
inline constexpr CommandId EditCopy = 57634;
inline constexpr CommandId EditCut = 57635;
inline constexpr CommandId EditFind = 57636;
inline constexpr CommandId EditPaste = 57637;
inline constexpr CommandId EditRepeat = 57640;
inline constexpr CommandId EditReplace = 57641;
inline constexpr CommandId EditSelectAll = 57642;
inline constexpr CommandId EditUndo = 57643;
inline constexpr CommandId EditRedo = 57644;

// Window and view
inline constexpr CommandId WindowArrange = 57649;
inline constexpr CommandId WindowCascade = 57650;
inline constexpr CommandId WindowTile = 57651;
inline constexpr CommandId WindowSplit = 57653;
inline constexpr CommandId ViewStatusBar = 59393;
inline constexpr CommandId NextPane = 57680;
inline constexpr CommandId PrevPane = 57681;

// Help
inline constexpr CommandId ContextHelp = 57669;
inline constexpr CommandId Help = 57670;

// The main menu, tool bars and accelerators of the program's shell
inline constexpr CommandId TipOfTheDay = 105;
inline constexpr CommandId Preferences = 1167;
inline constexpr CommandId OpenUrl = 32840;
inline constexpr CommandId CloseAll = 32934;
inline constexpr CommandId ChangeProjectFolder = 32875;
inline constexpr CommandId OpenFtpConnection = 32877;
inline constexpr CommandId CloseFtpConnection = 32882;
inline constexpr CommandId ImportDatabase = 32856;
inline constexpr CommandId ImportText = 32855;
inline constexpr CommandId ImportExcel = 32952;
inline constexpr CommandId ExportDatabase = 72;
inline constexpr CommandId SaveAll = 32789;
inline constexpr CommandId EditDelete = 1164;
inline constexpr CommandId EditRename = 32837;
inline constexpr CommandId CommentSelection = 1165;
inline constexpr CommandId UncommentSelection = 1166;
inline constexpr CommandId FindXPath = 1120;
inline constexpr CommandId GoTo = 32902;
inline constexpr CommandId LineNumbers = 82;
inline constexpr CommandId FolderView = 32876;
inline constexpr CommandId FtpView = 32878;
inline constexpr CommandId DtdElementsView = 32890;
inline constexpr CommandId InsertElement = 32817;
inline constexpr CommandId InsertChildElement = 32818;
inline constexpr CommandId InsertAttribute = 32819;
inline constexpr CommandId InsertText = 32820;
inline constexpr CommandId InsertComment = 32821;
inline constexpr CommandId InsertPI = 32852;
inline constexpr CommandId InsertCData = 32851;
inline constexpr CommandId CheckWellFormed = 74;
inline constexpr CommandId ValidateXml = 32857;
inline constexpr CommandId InsertDocType = 32928;
inline constexpr CommandId Transform = 32894;
inline constexpr CommandId BuildXPathQuery = 32903;
inline constexpr CommandId GenerateDtd = 32860;
inline constexpr CommandId GenerateSchema = 32893;
inline constexpr CommandId GenerateXml = 32941;
inline constexpr CommandId DtdToW3cSchema = 32923;
inline constexpr CommandId MoveUp = 32932;
inline constexpr CommandId MoveDown = 32933;
inline constexpr CommandId HelpContents = 32842;
inline constexpr CommandId CheckForUpdates = 32940;
inline constexpr CommandId ReportBug = 32939;
// A Text View tool-bar button whose command the editor kit names.
inline constexpr CommandId TextViewButton1159 = 1159;
inline constexpr CommandId NextBookmark = 1161;
inline constexpr CommandId PrevBookmark = 1162;
inline constexpr CommandId ClearBookmarks = 1163;
inline constexpr CommandId Expand = 32795;
inline constexpr CommandId Collapse = 32796;
inline constexpr CommandId ExpandAll = 32815;
inline constexpr CommandId CollapseAll = 32816;
inline constexpr CommandId EntityLt = 32951;
inline constexpr CommandId EntityGt = 32953;
inline constexpr CommandId EntityQuot = 32954;
inline constexpr CommandId EntityApos = 32955;
inline constexpr CommandId EntityAmp = 32956;
// Tool-bar toggles: the bar id is the command id.
inline constexpr CommandId ToolBarStandard = 32904;
inline constexpr CommandId ToolBarTextView = 32905;
inline constexpr CommandId ToolBarTreeView = 32924;
inline constexpr CommandId ToolBarXmlTools = 32925;
inline constexpr CommandId ToolBarEntity = 32950;

} // namespace cmd
} // namespace fw
