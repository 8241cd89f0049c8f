/*
 * Describes the tool bars as plain data: the order, titles and row breaks of the bars, and the
 * buttons with their labels and icon names. No widget is made here; the caller gets a fresh list
 * to build from. The buttons carry the same kind of command ids as the menus.
 */
#include "app/frame/ToolBars.h"

namespace toolbars {

namespace {

using namespace fw::cmd;
using namespace app::cmd;

// Takes the program's own icon name first and the theme's second, the reverse of their order in
// Button, so that the theme name can be left out. An empty theme name means that the own picture
// is used on every desktop.
Button button(fw::CommandId id, const char *label, const char *ownIcon, const char *themeIcon = "")
{
    return {id, QString::fromUtf8(label), QString::fromLatin1(themeIcon), QString::fromLatin1(ownIcon)};
}

// A default Button, whose id 0 marks it as a separator.
Button separator()
{
    return {};
}

} // namespace

// The bars are laid out as the user sees them.
// clang-format off
QList<Bar> bars()
{
    // The flag after the title breaks the rows. Docked in this order, Standard, TextView and
    // TreeView share the first row, and XMLTools starts a second one that Entity joins. Moving a
    // bar in the list can therefore change its row as well as its place. Buttons without a fourth
    // argument, such as Save All, have no theme icon to try.
    return {
        {ToolBarStandard, QStringLiteral("Standard"), true, {
            button(FileNew, "New", "new", "document-new"), button(FileOpen, "Open", "open", "document-open"),
            button(FileSave, "Save", "save", "document-save"), button(SaveAll, "Save All", "save-all"),
            separator(), button(FolderView, "Folder View", "folder-view"),
            separator(), button(FilePrint, "Print", "print", "document-print"),
            separator(), button(EditCut, "Cut", "cut", "edit-cut"), button(EditCopy, "Copy", "copy", "edit-copy"),
            button(EditPaste, "Paste", "paste", "edit-paste"),
            separator(), button(EditUndo, "Undo", "undo", "edit-undo"), button(EditRedo, "Redo", "redo", "edit-redo"),
            // Not the theme's help-contents: a lifebuoy, which reads as a red close mark at this size.
            separator(), button(AppAbout, "About", "about", "help-about"),
            button(fw::cmd::Help, "Help", "help"),
        }},
        {ToolBarTextView, QStringLiteral("TextView"), false, {
            button(EditFind, "Find", "find", "edit-find"), button(EditRepeat, "Repeat forward", "find-next"),
            separator(), button(TextViewButton1159, "Find backward", "find-previous"),
            button(EditReplace, "Replace", "replace", "edit-find-replace"),
            separator(), separator(),
            button(NextBookmark, "Next Bookmark", "bookmark-next"),
            button(PrevBookmark, "Previous Bookmark", "bookmark-previous"),
            button(ClearBookmarks, "Clear Bookmarks", "bookmark-clear"),
        }},
        {ToolBarTreeView, QStringLiteral("TreeView"), false, {
            button(Expand, "Expand", "expand"), button(Collapse, "Collapse", "collapse"),
            button(ExpandAll, "Expand All", "expand-all"), button(CollapseAll, "Collapse All", "collapse-all"),
        }},
        {ToolBarXmlTools, QStringLiteral("XMLTools"), true, {
            button(Transform, "Transform", "transform"), button(ValidateXml, "Validate", "validate"),
            button(CheckWellFormed, "Check well-formedness", "well-formed"),
            separator(), button(GenerateDtd, "Generate DTD", "generate-dtd"),
            button(GenerateSchema, "Generate Schema", "generate-schema"),
            separator(), button(ImportDatabase, "Import from database", "import-database"),
            button(ImportExcel, "Import from Excel", "import-spreadsheet"),
            button(ImportText, "Import from text", "import-text"),
            separator(), button(ExportDatabase, "Export to database", "export-database"),
        }},
        {ToolBarEntity, QStringLiteral("Entity"), false, {
            button(EntityLt, "&lt;", "entity-lt"), button(EntityGt, "&gt;", "entity-gt"),
            button(EntityQuot, "&quot;", "entity-quot"), button(EntityApos, "&apos;", "entity-apos"),
            button(EntityAmp, "&amp;", "entity-amp"),
        }},
    };
}
// clang-format on

} // namespace toolbars
