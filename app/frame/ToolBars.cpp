#include "app/frame/ToolBars.h"

namespace toolbars {

namespace {

using namespace fw::cmd;
using namespace app::cmd;

Button button(fw::CommandId id, const char *label, const char *themeIcon = "",
              std::optional<QStyle::StandardPixmap> styleIcon = std::nullopt)
{
    return {id, QString::fromUtf8(label), QString::fromLatin1(themeIcon), styleIcon};
}

Button separator()
{
    return {};
}

} // namespace

// The bars are laid out as the user sees them.
// clang-format off
QList<Bar> bars()
{
    return {
        {ToolBarStandard, QStringLiteral("Standard"), true, {
            button(FileNew, "New", "document-new", QStyle::SP_FileIcon), button(FileOpen, "Open", "document-open", QStyle::SP_DialogOpenButton),
            button(FileSave, "Save", "document-save", QStyle::SP_DialogSaveButton), button(SaveAll, "Save All", "document-save-all"),
            separator(), button(FolderView, "Folder View", "folder"),
            separator(), button(FilePrint, "Print", "document-print"),
            separator(), button(EditCut, "Cut", "edit-cut"), button(EditCopy, "Copy", "edit-copy"),
            button(EditPaste, "Paste", "edit-paste"),
            separator(), button(EditUndo, "Undo", "edit-undo", QStyle::SP_ArrowBack), button(EditRedo, "Redo", "edit-redo", QStyle::SP_ArrowForward),
            separator(), button(AppAbout, "About", "help-about", QStyle::SP_MessageBoxInformation), button(fw::cmd::Help, "Help", "help-contents", QStyle::SP_DialogHelpButton),
        }},
        {ToolBarTextView, QStringLiteral("TextView"), false, {
            button(EditFind, "Find", "edit-find"), button(EditRepeat, "Repeat forward", "go-next", QStyle::SP_ArrowRight),
            separator(), button(TextViewButton1159, "Find backward", "go-previous", QStyle::SP_ArrowLeft),
            button(EditReplace, "Replace", "edit-find-replace"),
            separator(), separator(),
            button(NextBookmark, "Next Bookmark"), button(PrevBookmark, "Previous Bookmark"),
            button(ClearBookmarks, "Clear Bookmarks"),
        }},
        {ToolBarTreeView, QStringLiteral("TreeView"), false, {
            button(Expand, "Expand"), button(Collapse, "Collapse"),
            button(ExpandAll, "Expand All"), button(CollapseAll, "Collapse All"),
        }},
        {ToolBarXmlTools, QStringLiteral("XMLTools"), true, {
            button(Transform, "Transform"), button(ValidateXml, "Validate"),
            button(CheckWellFormed, "Check well-formedness"),
            separator(), button(GenerateDtd, "Generate DTD"), button(GenerateSchema, "Generate Schema"),
            separator(), button(ImportDatabase, "Import from database"), button(ImportExcel, "Import from Excel"),
            button(ImportText, "Import from text"),
            separator(), button(ExportDatabase, "Export to database"),
        }},
        {ToolBarEntity, QStringLiteral("Entity"), false, {
            button(EntityLt, "&lt;"), button(EntityGt, "&gt;"), button(EntityQuot, "&quot;"),
            button(EntityApos, "&apos;"), button(EntityAmp, "&amp;"),
        }},
    };
}
// clang-format on

} // namespace toolbars
