/*
 * Carries out the tree's commands on files: opening, renaming, deleting, showing properties and
 * generating documents. A menu choice goes through RunMenuCommand, which repeats the enabling test
 * before running the registered handler; keys and double clicks call the same methods directly.
 * The methods therefore check their item themselves and accept null. Changes reach the disk first
 * and the tree only after success, so a failed operation leaves the items as they were. Most
 * commands work on the current item, which is why clicks on empty space clear it.
 */
#include "app/panes/CProjectFolderTree.h"
#include "app/panes/PaneCommandIds.h"

#include "app/panes/FilePropertiesDialog.h"
#include "app/panes/PaneCommands.h"
#include "app/panes/PaneHost.h"
#include "preferences/LexaraPreferences.h"
#include "platform/framework/Guarded.h"
#include "platform/framework/Prompt.h"
#include "platform/framework/WaitCursor.h"
#include "platform/shell/FileOperations.h"
#include "xmlutil/dom/HVUtil.h"
#include "xmlutil/dom/HVXmlDom.h"

#include <QContextMenuEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QStyledItemDelegate>

namespace {

// Passed to the prompt when a Generate command meets a kind of file it has no conversion for.
constexpr int NotSupported = 61549;

struct MenuItem
{
    fw::CommandId id; // 0: a separator
    const char *text;
};

// The menu shows its rows in this order. Each nonzero id has its handler and its enabling test in
// registerCommands, and a new row needs both there.
const MenuItem ContextMenu[] = {
    {panes::cmd::Open, "&Open"},
    {0, nullptr},
    {app::cmd::GenerateXml, "&Generate XML"},
    {panes::cmd::GenerateSchema, "Generate &Schema"},
    {panes::cmd::GenerateDtd, "Generate &DTD"},
    {0, nullptr},
    {app::cmd::ChangeProjectFolder, "Change Project &Folder..."},
    {0, nullptr},
    {panes::cmd::Rename, "&Rename"},
    {panes::cmd::Delete, "&Delete"},
    {0, nullptr},
    {panes::cmd::Refresh, "Re&fresh"},
    {0, nullptr},
    {panes::cmd::Properties, "&Properties"},
};

// A label edit ends in a rename of the file; the tree decides whether the label changes.
class LabelEditDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Must be set before an edit can end, since setModelData calls it unchecked and an empty
    // std::function throws.
    std::function<void(const QModelIndex &, const QString &)> finished;

    // The model is deliberately left untouched: the old label stays until OnLabelEditEnd has
    // renamed the file.
    void setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const override
    {
        if (auto *field = qobject_cast<QLineEdit *>(editor))
            finished(index, field->text());
    }
};

bool isValidName(const QString &name)
{
    // A slash would turn the rename into a move to another folder, as with "sub/a.xml"; "." and
    // ".." name folders that already exist.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

} // namespace

void CProjectFolderTree::registerCommands()
{
    auto *delegate = new LabelEditDelegate(this);
    delegate->finished = [this](const QModelIndex &index, const QString &text) {
        OnLabelEditEnd(itemFromIndex(index), text);
    };
    setItemDelegate(delegate);
    // A click on the item already selected starts the edit, provided that the item is flagged
    // editable. F2 comes through keyPressEvent instead.
    setEditTriggers(QAbstractItemView::SelectedClicked);

    // These tests read the current item each time they run, not when they are registered.
    auto itemSelected = [this](fw::CommandState &state) { state.enable(currentItem() != nullptr); };
    // With no current item this still enables the command; isRenamable then turns the null item
    // away in the handler.
    auto notDrive = [this](fw::CommandState &state) { state.enable(!IsDriveItem(currentItem())); };
    auto canGenerate = [this](fw::CommandState &state) {
        state.enable(!IsDriveItem(currentItem()) && m_host && m_host->projectFileGenerators());
    };
    auto always = [](fw::CommandState &state) { state.enable(); };

    addCommand(panes::cmd::Open, [this] {
        fw::WaitCursor wait;
        OpenItem(currentItem());
    });
    addUpdate(panes::cmd::Open, itemSelected);
    addCommand(app::cmd::GenerateXml, [this] { OnGenerateXml(); });
    addUpdate(app::cmd::GenerateXml, canGenerate);
    addCommand(panes::cmd::GenerateSchema, [this] { OnGenerateSchema(); });
    addUpdate(panes::cmd::GenerateSchema, canGenerate);
    addCommand(panes::cmd::GenerateDtd, [this] { OnGenerateDtd(); });
    addUpdate(panes::cmd::GenerateDtd, canGenerate);
    addCommand(app::cmd::ChangeProjectFolder, [this] { OnChangeProjectFolder(); });
    addUpdate(app::cmd::ChangeProjectFolder, always);
    addCommand(panes::cmd::Rename, [this] { RenameItem(currentItem()); });
    addUpdate(panes::cmd::Rename, notDrive);
    addCommand(panes::cmd::Delete, [this] { DeleteItemFile(currentItem()); });
    addUpdate(panes::cmd::Delete, notDrive);
    addCommand(panes::cmd::Refresh, [this] { Refresh(); });
    addUpdate(panes::cmd::Refresh, always);
    addCommand(panes::cmd::Properties, [this] { ShowItemProperties(currentItem()); });
    addUpdate(panes::cmd::Properties, itemSelected);
}

bool CProjectFolderTree::RunMenuCommand(fw::CommandId id)
{
    // The selection or the host's generators may differ from when the menu was built, so the test
    // is repeated at the moment of the choice.
    fw::CommandState state;
    onUpdateCommand(id, state);
    return state.enabled && onCommand(id);
}

QMenu *CProjectFolderTree::BuildContextMenu()
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("ProjectFolderMenu"));
    for (const MenuItem &entry : ContextMenu) {
        if (entry.id == 0) {
            menu->addSeparator();
            continue;
        }
        QAction *action = menu->addAction(QString::fromLatin1(entry.text));
        action->setData(entry.id);
        connect(action, &QAction::triggered, this, [this, id = entry.id] { RunMenuCommand(id); });
    }
    // A file greys the Generate command that would make its own kind.
    fw::CommandId greyed = 0;
    // The kind is read from the current item's path: for an XML file "Generate XML" is greyed, for
    // a DTD "Generate DTD". Folders skip these tests.
    const QString path = GetItemPath(currentItem());
    if (currentItem() && IsFilePath(path)) {
        if (HVUtil::IsXMLFile(path))
            greyed = app::cmd::GenerateXml;
        else if (HVUtil::IsDTDFile(path))
            greyed = panes::cmd::GenerateDtd;
        else if (HVUtil::IsXSDFile(path) || HVUtil::IsXDRFile(path))
            greyed = panes::cmd::GenerateSchema;
    }
    const bool generators = m_host && m_host->projectFileGenerators();
    // Of the commands, only the Generate ones can be greyed here, by file kind or for want of
    // generators. The others are tested in RunMenuCommand when chosen.
    for (QAction *action : menu->actions()) {
        const fw::CommandId id = action->data().toInt();
        const bool generate =
            id == app::cmd::GenerateXml || id == panes::cmd::GenerateSchema || id == panes::cmd::GenerateDtd;
        action->setEnabled(id != greyed && (!generate || generators));
    }
    return menu;
}

void CProjectFolderTree::OnContextMenu(const QPoint &screenPoint)
{
    // exec returns when the menu closes, and the chosen command runs before that, so the menu can
    // be deleted here. Deleting it also takes it off the tree's list of children.
    const std::unique_ptr<QMenu> menu(BuildContextMenu());
    menu->exec(screenPoint);
}

void CProjectFolderTree::contextMenuEvent(QContextMenuEvent *event)
{
    if (event->reason() == QContextMenuEvent::Mouse) {
        OnContextMenu(event->globalPos());
        return;
    }
    // A request from the keyboard has no useful pointer position, so the menu opens over the
    // current item, or in the middle of the view without one.
    const QTreeWidgetItem *item = currentItem();
    const QPoint centre = item ? visualItemRect(item).center() : viewport()->rect().center();
    OnContextMenu(viewport()->mapToGlobal(centre));
}

void CProjectFolderTree::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (event->key() == Qt::Key_F10 && modifiers.testFlag(Qt::ShiftModifier)) {
        // The null points are never read: contextMenuEvent uses the position only when the reason
        // is Mouse.
        QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, QPoint(), QPoint());
        contextMenuEvent(&menuEvent);
    } else if (enter && modifiers.testFlag(Qt::AltModifier)) {
        // Alt+Enter must be tested before plain Enter, or it would open the file.
        ShowItemProperties(currentItem());
    } else if (enter) {
        fw::WaitCursor wait;
        OpenItem(currentItem());
    } else if (event->key() == Qt::Key_Delete) {
        // The modifiers come from the key event itself, so they are those of the key press even if
        // Shift has been let go since.
        DeleteItemFile(currentItem(), modifiers.testFlag(Qt::ShiftModifier));
    } else if (event->key() == Qt::Key_Backspace) {
        SelectParentItem();
    } else if (event->key() == Qt::Key_F2) {
        RenameItem(currentItem());
    } else if (event->key() == Qt::Key_F5) {
        Refresh();
    } else {
        // Everything else, such as the arrow keys, keeps the tree widget's own behaviour.
        QTreeWidget::keyPressEvent(event);
    }
}

void CProjectFolderTree::mousePressEvent(QMouseEvent *event)
{
    // The current item and the selection are separate in Qt. Both are cleared, as the commands go
    // by the current item.
    if (!itemAt(event->position().toPoint())) {
        setCurrentItem(nullptr);
        clearSelection();
    }
    QTreeWidget::mousePressEvent(event);
}

bool CProjectFolderTree::hasChildrenMarker(const QTreeWidgetItem *item) const
{
    // A folder not yet listed has no child items but does show its button, so both signs are
    // needed.
    return item->childCount() > 0 || item->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator;
}

void CProjectFolderTree::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTreeWidgetItem *item = itemAt(event->position().toPoint());
    // An item with an expand button is left to the base class, whose double click opens or closes
    // the branch.
    if (item && item == currentItem() && !hasChildrenMarker(item)) {
        fw::WaitCursor wait;
        OpenItem(item);
        return;
    }
    QTreeWidget::mouseDoubleClickEvent(event);
}

// Returns true only when a file was handed to the host. Anything else, an empty folder included,
// is just expanded and gives false.
bool CProjectFolderTree::OpenItem(QTreeWidgetItem *item)
{
    if (!item)
        return false;
    setCurrentItem(item);
    const QString path = GetItemPath(item);
    if (!IsFilePath(path)) {
        item->setExpanded(true);
        return false;
    }
    if (!m_host)
        return false;
    m_host->OpenDocumentByExtension(path);
    return true;
}

bool CProjectFolderTree::isRenamable(const QTreeWidgetItem *item) const
{
    // The root is the project folder itself, the drive the file system's root: neither is
    // renamed or deleted from here.
    return item && item != GetRootItem() && !IsDriveItem(item);
}

int CProjectFolderTree::DeleteItemFile(QTreeWidgetItem *item)
{
    // A menu command brings no key event, so the keyboard is asked directly.
    return DeleteItemFile(item, QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier));
}

int CProjectFolderTree::DeleteItemFile(QTreeWidgetItem *item, bool permanently)
{
    if (!isRenamable(item))
        return 0;
    // The path is built from the item's labels and so must be taken before the item is deleted.
    const QString path = GetItemPath(item);
    const QFileInfo entry(path);
    // isDir follows links, so a link to a folder would pass for a folder. The second test has it
    // asked about as a single entry, without "everything in it".
    const bool folder = entry.isDir() && !entry.isSymLink();
    QString question;
    if (permanently)
        question = folder ? tr("Delete the folder \"%1\" and everything in it for good? This cannot be undone.")
                          : tr("Delete \"%1\" for good? This cannot be undone.");
    else
        question =
            folder ? tr("Move the folder \"%1\" and everything in it to the trash?") : tr("Move \"%1\" to the trash?");
    if (fw::Prompt::show(question.arg(path), fw::Prompt::Buttons::YesNo) != fw::Prompt::Answer::Yes)
        return 0;
    QString error;
    const bool removed = permanently ? shell::removePermanently(path, &error) : shell::moveToTrash(path, &error);
    if (!removed) {
        fw::Prompt::show(error, fw::Prompt::Buttons::Ok, fw::Prompt::Icon::Error);
        return 0;
    }
    // Deleting the item removes it from its parent along with its children. The caller's pointer
    // is invalid after a return of 1. The watched set is then renewed, since an open folder may
    // have gone with it.
    delete item;
    watchExpandedFolders();
    return 1;
}

bool CProjectFolderTree::RenameItem(QTreeWidgetItem *item)
{
    if (!isRenamable(item))
        return false;
    setCurrentItem(item);
    // The editor opens and the call returns at once. True means that editing was requested, not
    // that the file has a new name; the outcome arrives in OnLabelEditEnd.
    editItem(item, 0);
    return true;
}

void CProjectFolderTree::OnLabelEditEnd(QTreeWidgetItem *item, const QString &text)
{
    // Leaving the editor without a change ends here, with no rename and no message.
    if (!isRenamable(item) || text == item->text(0))
        return;
    if (!isValidName(text)) {
        fw::Prompt::show(tr("\"%1\" cannot be used as a file name.").arg(text), fw::Prompt::Buttons::Ok,
                         fw::Prompt::Icon::Error);
        return;
    }
    // Read before the label changes, because the path is made of labels. With "/w/docs/a.xml" and
    // the text "b.xml", the target is "/w/docs/b.xml".
    const QString source = GetItemPath(item);
    // Renamed where it is: below the drive "/" without a doubled separator.
    const QString target = joinPath(QFileInfo(source).path(), text);
    QString error;
    if (!shell::renameEntry(source, target, &error)) {
        fw::Prompt::show(error, fw::Prompt::Buttons::Ok, fw::Prompt::Icon::Error);
        return;
    }
    // The host is told only after the rename on disk has worked, and gets both the old and the new
    // path.
    if (m_host)
        m_host->FileRenamed(source, target);
    // An item added by its full path keeps a full path as its label.
    item->setText(0, item->text(0).startsWith(QLatin1Char('/')) ? target : text);
    // A new extension may call for another icon. The item keeps its place among its siblings until
    // the folder is listed again.
    setIcons(item, target);
    // A renamed folder that is open now has another path, and so do the open folders below it.
    watchExpandedFolders();
}

bool CProjectFolderTree::ShowItemProperties(QTreeWidgetItem *item)
{
    return item && FilePropertiesDialog::showFor(GetItemPath(item), window());
}

void CProjectFolderTree::SelectParentItem()
{
    // The root has no parent, so Backspace stops there.
    if (QTreeWidgetItem *item = currentItem(); item && item->parent())
        setCurrentItem(item->parent());
}

void CProjectFolderTree::OnChangeProjectFolder()
{
    if (m_host)
        m_host->ChangeProjectFolder();
}

void CProjectFolderTree::generate(const std::function<void(ProjectFileGenerators &, const QString &)> &work)
{
    QTreeWidgetItem *item = currentItem();
    if (item)
        setCurrentItem(item);
    // The wait cursor lasts until this method returns and so covers the whole conversion.
    fw::WaitCursor wait;
    ProjectFileGenerators *generators = m_host ? m_host->projectFileGenerators() : nullptr;
    const QString path = GetItemPath(item);
    // The work runs only for an existing file with generators at hand, so the callbacks need not
    // check for a null generator or a folder.
    if (!item || !generators || !IsFilePath(path))
        return;
    fw::guarded([&] { work(*generators, path); });
}

TextFileImport CProjectFolderTree::textImport(const QString &path) const
{
    const CLexaraPreferences defaults;
    // A tree made without preferences falls back to a default set, which lives as long as this
    // call.
    const CLexaraPreferences &preferences = m_preferences ? *m_preferences : defaults;
    // The values are matched to the fields of TextFileImport by position, so their order must
    // follow its declaration. The last one is true when m_nMapAs is 0.
    return {HVUtil::GetFileDirfromFilePath(path),
            HVUtil::GetFileNamefromFilePath(path),
            QString(preferences.m_chDelimiter),
            preferences.m_bHeaderInFirstRow,
            preferences.m_strRootName,
            preferences.m_strRecordName,
            preferences.m_nMapAs == 0};
}

void CProjectFolderTree::OnGenerateXml()
{
    // The first matching kind decides. Only text files need the import settings, which is why this
    // callback captures the tree.
    generate([this](ProjectFileGenerators &generators, const QString &path) {
        if (HVUtil::IsDTDFile(path))
            generators.CreateXmlFromDtd(path);
        else if (HVUtil::IsXSDFile(path) || HVUtil::IsXDRFile(path))
            generators.CreateXmlFromXsd(path);
        else if (HVUtil::IsTEXTFile(path))
            generators.CreateXmlFromTextFile(textImport(path));
        else
            fw::Prompt::show(NotSupported);
    });
}

void CProjectFolderTree::OnGenerateSchema()
{
    generate([](ProjectFileGenerators &generators, const QString &path) {
        if (HVUtil::IsXMLFile(path)) {
            // The generator works on a loaded document. If it is still null after Load, nothing is
            // generated. A DTD is passed on by its path instead.
            dom::DocumentPtr document;
            HVXmlDom::Load(document, path);
            if (document)
                generators.GenerateSchemaFromFile(document, path);
        } else if (HVUtil::IsDTDFile(path)) {
            generators.ConvertDtdToW3cSchema(path);
        } else {
            fw::Prompt::show(NotSupported);
        }
    });
}

void CProjectFolderTree::OnGenerateDtd()
{
    generate([](ProjectFileGenerators &generators, const QString &path) {
        // Only XML files can give a DTD. The return leaves just this callback, and generate then
        // ends normally.
        if (!HVUtil::IsXMLFile(path)) {
            fw::Prompt::show(NotSupported);
            return;
        }
        dom::DocumentPtr document;
        HVXmlDom::Load(document, path);
        if (document)
            generators.GenerateDtdFromFile(document, path);
    });
}
