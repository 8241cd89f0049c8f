/*
 * Holds the menu tree and the key table as plain data and turns both into actions looked up in a
 * command registry. The building half walks the tree recursively, telling commands, separators and
 * popups apart by which fields are set. The key half gathers the keys by command id before it
 * touches an action. Both halves meet in the command id, so a key works whatever its menu label
 * says.
 */
#include "app/frame/MainMenu.h"

#include "platform/framework/CommandRegistry.h"
#include "platform/framework/WindowListMenu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace mainmenu {

namespace {

using namespace fw::cmd;
using namespace app::cmd;

// Leaves the item list empty, so fill() takes the entry for a command as long as its id is not 0.
Item command(fw::CommandId id, const char *text)
{
    return {id, QString::fromUtf8(text), {}};
}

// The default Item has id 0 and no items, which is just what fill() reads as a separator.
Item separator()
{
    return {};
}

// A popup carries id 0 like a separator and is told apart by its items alone. With an empty list
// it would come out as a separator line and its text would be lost.
Item popup(const char *text, QList<Item> items)
{
    return {0, QString::fromUtf8(text), std::move(items)};
}

// Adds the entries in list order and calls itself for popups, so nesting may go to any depth. The
// menu is appended to, not cleared first.
void fill(QMenu *menu, const QList<Item> &items, fw::CommandRegistry &commands)
{
    for (const Item &item : items) {
        // The items test has to come before the id test: popups also have id 0, and in the other
        // order "&Import from" would turn into a separator.
        if (!item.items.isEmpty())
            fill(menu->addMenu(item.text), item.items, commands);
        else if (item.id == 0)
            menu->addSeparator();
        else
            menu->addAction(commands.action(item.id, item.text));
    }
    // Comes after the loop, when the menu holds its entries. Nested menus have been handed over by
    // their own call before their parent is.
    commands.watchMenu(menu);
}

} // namespace

// The menu and the accelerator table are laid out as the user sees them.
// clang-format off
QList<Item> items()
{
    // In the texts "&" marks the mnemonic letter and the part after the tab is shown as the key
    // column; neither installs a shortcut. Ctrl+E, for example, stands beside both "Send &Email"
    // and "&Element", while accelerators() gives it to InsertElement. The two middle recent file
    // entries are FileMru1 + 1 and FileMru1 + 2, so those ids must stay free for them.
    return {
        popup("&File", {
            command(FileNew, "&New\tCtrl+N"),
            command(FileOpen, "&Open...\tCtrl+O"),
            command(OpenUrl, "Open &URL..."),
            command(FileClose, "&Close"),
            command(CloseAll, "Close &All"),
            separator(),
            command(ChangeProjectFolder, "Change Project &Folder..."),
            separator(),
            command(OpenFtpConnection, "Open &FTP Connection..."),
            command(CloseFtpConnection, "C&lose FTP Connection"),
            separator(),
            popup("&Import from", {
                command(ImportDatabase, "&Database Tables..."),
                command(ImportText, "&Text File (Delimited Fields)..."),
                command(ImportExcel, "&Excel File..."),
            }),
            popup("Export &to", {command(ExportDatabase, "&Database Tables...")}),
            separator(),
            command(FileSendMail, "Send &Email\tCtrl+E"),
            command(FileSave, "&Save\tCtrl+S"),
            command(FileSaveAs, "Save &As..."),
            command(SaveAll, "Save A&ll"),
            separator(),
            command(FilePrint, "&Print...\tCtrl+P"),
            command(FilePrintSetup, "P&rint Setup..."),
            separator(),
            command(FileMru1, "Recent File"),
            command(FileMru1 + 1, ""),
            command(FileMru1 + 2, ""),
            command(FileMru4, ""),
            separator(),
            command(AppExit, "E&xit"),
        }),
        popup("&Edit", {
            command(EditUndo, "&Undo\tCtrl+Z"),
            command(EditRedo, "&Redo\tCtrl+Y"),
            separator(),
            command(EditCut, "Cu&t\tCtrl+X"),
            command(EditCopy, "&Copy\tCtrl+C"),
            command(EditPaste, "&Paste\tCtrl+V"),
            command(EditDelete, "&Delete\tDel"),
            command(EditRename, "R&ename"),
            separator(),
            command(EditSelectAll, "Select A&ll\tCtrl+A"),
            command(CommentSelection, "Comment Selection\tCtrl+Q"),
            command(UncommentSelection, "Uncomment Selection\tCtrl+R"),
            separator(),
            command(EditFind, "&Find...\tCtrl+F"),
            command(FindXPath, "Find using &XPATH..."),
            command(EditReplace, "&Replace...\tCtrl+H"),
            command(GoTo, "&Goto...\tCtrl+G"),
            separator(),
            command(Preferences, "Preference&s..."),
        }),
        popup("&View", {
            popup("&Toolbar", {
                command(ToolBarStandard, "&Main"),
                command(ToolBarTextView, "&Textview"),
                command(ToolBarTreeView, "T&reeView"),
                command(ToolBarXmlTools, "&XML Utility"),
                command(ToolBarEntity, "XML &Special Char."),
            }),
            command(fw::cmd::ViewStatusBar, "&Status Bar"),
            separator(),
            command(LineNumbers, "Line Numbers"),
            separator(),
            command(FolderView, "&Folder View"),
            command(FtpView, "FTP &View"),
            separator(),
            command(DtdElementsView, "&DTD Elements View"),
        }),
        popup("&Insert", {
            command(InsertElement, "&Element\tCtrl+E"),
            command(InsertChildElement, "Chi&ld Element\tCtrl+L"),
            separator(),
            command(InsertAttribute, "Attri&bute\tCtrl+B"),
            command(InsertText, "&Text\tCtrl+T"),
            command(InsertComment, "Co&mment\tCtrl+M"),
            command(InsertPI, "Process &Instruction\tCtrl+I"),
            command(InsertCData, "C&DATA Section\tCtrl+D"),
        }),
        popup("Vali&date", {
            command(CheckWellFormed, "Check &Well Formedness"),
            command(ValidateXml, "&Validate XML..."),
            command(InsertDocType, "Insert D&ocType..."),
        }),
        popup("&Tools", {
            command(Transform, "Transform to &HTML..."),
            command(BuildXPathQuery, "Build XPath Query..."),
            separator(),
            command(GenerateDtd, "Generate &DTD\tCtrl+J"),
            command(GenerateSchema, "Generate &Schema\tCtrl+K"),
            command(GenerateXml, "&Generate XML"),
            separator(),
            popup("Conv&ert", {command(DtdToW3cSchema, "DTD to &W3C-Schema\tCtrl+Y")}),
        }),
        popup("&Window", {
            command(fw::cmd::WindowCascade, "&Cascade"),
            command(fw::cmd::WindowTile, "&Tile"),
            command(fw::cmd::WindowArrange, "&Arrange Icons"),
            command(fw::cmd::WindowSplit, "S&plit"),
        }),
        popup("&Help", {
            command(HelpContents, "&Contents"),
            separator(),
            command(CheckForUpdates, "Check for &Updates..."),
            command(ReportBug, "&Report a Bug"),
            separator(),
            command(AppAbout, "&About Lexara..."),
        }),
    };
}

// A command may have several rows: EditUndo answers to both Ctrl+Z and Alt+Backspace. A key,
// however, should stand in one row, since Qt finds a shortcut shared by two enabled actions of a
// window ambiguous and triggers neither. A new row therefore needs a check against the whole
// table, not just against the menu labels.
QList<Accelerator> accelerators()
{
    const auto key = [](const char *text) { return QKeySequence(QString::fromLatin1(text)); };
    return {
        {FileNew, key("Ctrl+N")}, {FileOpen, key("Ctrl+O")}, {FileSave, key("Ctrl+S")}, {FilePrint, key("Ctrl+P")},
        {EditUndo, key("Ctrl+Z")}, {EditUndo, key("Alt+Backspace")},
        {EditCut, key("Ctrl+X")}, {EditCut, key("Shift+Del")},
        {EditCopy, key("Ctrl+C")}, {EditCopy, key("Ctrl+Ins")},
        {EditPaste, key("Ctrl+V")}, {EditPaste, key("Shift+Ins")},
        {EditFind, key("Ctrl+F")}, {EditReplace, key("Ctrl+H")}, {GoTo, key("Ctrl+G")},
        {CommentSelection, key("Ctrl+Q")}, {UncommentSelection, key("Ctrl+R")},
        {InsertElement, key("Ctrl+E")}, {InsertChildElement, key("Ctrl+L")}, {InsertAttribute, key("Ctrl+B")},
        {InsertText, key("Ctrl+T")}, {InsertComment, key("Ctrl+M")}, {InsertPI, key("Ctrl+I")},
        {InsertCData, key("Ctrl+D")}, {GenerateDtd, key("Ctrl+J")}, {GenerateSchema, key("Ctrl+K")},
        {DtdToW3cSchema, key("Ctrl+Y")}, {MoveUp, key("Ctrl+U")}, {MoveDown, key("Ctrl+W")},
        {fw::cmd::NextPane, key("F6")}, {fw::cmd::PrevPane, key("Shift+F6")},
        // The framework's help key.
        {fw::cmd::Help, QKeySequence(QKeySequence::HelpContents)},
    };
}
// clang-format on

void build(QMenuBar *bar, fw::CommandRegistry &commands, QMdiArea *windows)
{
    // Top-level items are taken as popups without a test, so an entry placed at this level of
    // items() needs children to be of use.
    for (const Item &top : items()) {
        QMenu *menu = bar->addMenu(top.text);
        fill(menu, top.items, commands);
        // The title is compared with its ampersand, so a change to it in items() has to be made
        // here too, or the window list is left out without any error. The call follows fill() so
        // that the listed windows come after the menu's commands.
        if (top.text == u"&Window")
            fw::listWindowsIn(menu, windows);
    }
}

void installAccelerators(QWidget *window, fw::CommandRegistry &commands)
{
    // Keys are collected per command first because setShortcuts() replaces an action's whole list.
    // Set row by row, EditCut would lose Ctrl+X as soon as Shift+Del was set.
    QHash<fw::CommandId, QList<QKeySequence>> keys;
    for (const Accelerator &accelerator : accelerators())
        keys[accelerator.id].append(accelerator.key);
    // The hash gives the commands in no fixed order, which does no harm as each id comes up once.
    // Within a command the keys keep the table's order, and Qt takes the first as the primary
    // shortcut.
    for (auto it = keys.cbegin(); it != keys.cend(); ++it) {
        QAction *action = commands.action(it.key());
        action->setShortcuts(it.value());
        // Keys of commands without a menu item work through the window.
        window->addAction(action);
    }
}

} // namespace mainmenu
