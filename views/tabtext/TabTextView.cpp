/*
 * Joins the syntax editor with the saving and marking of TabTextFile to make a plain text tab. The
 * constructor binds the commands, onInitialUpdate attaches the document's buffer and starts
 * following it, and each later activation calls enterTab, which refreshes the text. The context
 * menu is made from command ids, so its items use the handlers bound here.
 */
#include "views/tabtext/TabTextView.h"

#include "documents/CLexaraDoc.h"
#include "preferences/CurrentPreferences.h"
#include "preferences/LexaraPreferences.h"

#include <QContextMenuEvent>
#include <QMenu>

namespace {

constexpr fw::CommandId DeleteCommand = 1164;

} // namespace

TabTextView::TabTextView(const Tab &tab, QWidget *parent) : tc::SyntaxView(parent), TabTextFile(tab)
{
    setObjectName(QString::fromLatin1(tab.label));
    addCommand(fw::cmd::FileSave, [this] { OnFileSave(); });
    addCommand(fw::cmd::FileSaveAs, [this] { OnFileSaveAs(); });
    // Save As is offered only while the text holds at least one character; Save gets no such
    // condition here.
    addUpdate(fw::cmd::FileSaveAs, [this](fw::CommandState &state) { state.enable(length() > 0); });
    addCommand(DeleteCommand, [this] { removeSelectedText(); });
    addUpdate(DeleteCommand, [this](fw::CommandState &state) { state.enable(hasSelectedText()); });
}

QMenu *TabTextView::createContextMenu()
{
    // The list opens with an empty entry, which stands between the subclass's items and these.
    // QT_TR_NOOP only marks the labels for translation.
    static const QList<MenuItem> clipboardItems = {{},
                                                   {fw::cmd::EditCut, QT_TR_NOOP("Cu&t")},
                                                   {fw::cmd::EditCopy, QT_TR_NOOP("&Copy")},
                                                   {fw::cmd::EditPaste, QT_TR_NOOP("&Paste")},
                                                   {},
                                                   {fw::cmd::EditSelectAll, QT_TR_NOOP("Select A&ll")},
                                                   {DeleteCommand, QT_TR_NOOP("&Delete")}};
    return createCommandMenu(*this, this, contextMenuItems() + clipboardItems);
}

void TabTextView::contextMenuEvent(QContextMenuEvent *event)
{
    // exec returns once the menu has closed, and the menu is then deleted, so menus do not gather
    // over the life of the view.
    std::unique_ptr<QMenu> menu(createContextMenu());
    menu->exec(event->globalPos());
}

CLexaraDoc *TabTextView::GetDocument() const
{
    return qobject_cast<CLexaraDoc *>(fw::View::document());
}

void TabTextView::onInitialUpdate()
{
    CLexaraTextBuffer *text = LocateTextBuffer();
    if (!text)
        return;
    // followText looks the buffer up again, so LocateTextBuffer must still return the one attached
    // here.
    attachBuffer(text);
    UpdateSyntaxInfo(QString(), -1);
    refreshSettings();
    followText(this);
    fw::View::onInitialUpdate();
}

void TabTextView::refreshSettings()
{
    // The font is changed in a local copy, which leaves the kit's own settings as they are.
    tc::ViewSettings settings = tc::EditorKit::instance().viewSettings();
    currentPreferences().GetSourceViewFont(settings.font);
    applySettings(settings);
}

void TabTextView::onActivateView(bool activate, fw::View *activated, fw::View *deactivated)
{
    // The frame itself was activated: the text stays as it is.
    if (activated == deactivated)
        return;
    // The document learns of the new current tab before the base class handles the activation;
    // losing activation changes nothing here.
    if (activate)
        enterTab();
    tc::SyntaxView::onActivateView(activate, activated, deactivated);
}
