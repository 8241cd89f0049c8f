#pragma once

// Command ids: the program's numbers, kept so menus, tool bars and automation agree. These
// are the framework's own (file, edit, window, help, recent files); every other module keeps
// the ids it handles beside its handlers.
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

} // namespace cmd
} // namespace fw
