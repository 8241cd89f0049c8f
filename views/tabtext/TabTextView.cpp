#include "views/tabtext/TabTextView.h"

#include "app/documents/CLexaraDoc.h"
#include "app/documents/ReadOnlyFile.h"
#include "app/preferences/CurrentPreferences.h"
#include "app/preferences/LexaraPreferences.h"
#include "platform/framework/FileDialogs.h"
#include "platform/framework/Prompt.h"

#include <QContextMenuEvent>
#include <QMenu>

namespace {

constexpr int IDS_READONLY_FILE = 153;
constexpr fw::CommandId DeleteCommand = 1164;

} // namespace

TabTextView::TabTextView(const Tab &tab, QWidget *parent) : tc::SyntaxView(parent), m_tab(tab)
{
    setObjectName(QString::fromLatin1(tab.label));
    addCommand(fw::cmd::FileSave, [this] { OnFileSave(); });
    addCommand(fw::cmd::FileSaveAs, [this] { OnFileSaveAs(); });
    addUpdate(fw::cmd::FileSaveAs, [this](fw::CommandState &state) { state.enable(length() > 0); });
    addCommand(DeleteCommand, [this] { removeSelectedText(); });
    addUpdate(DeleteCommand, [this](fw::CommandState &state) { state.enable(hasSelectedText()); });
}

QMenu *TabTextView::createContextMenu()
{
    static const MenuItem clipboardItems[] = {{0, nullptr},
                                              {fw::cmd::EditCut, QT_TR_NOOP("Cu&t")},
                                              {fw::cmd::EditCopy, QT_TR_NOOP("&Copy")},
                                              {fw::cmd::EditPaste, QT_TR_NOOP("&Paste")},
                                              {0, nullptr},
                                              {fw::cmd::EditSelectAll, QT_TR_NOOP("Select A&ll")},
                                              {DeleteCommand, QT_TR_NOOP("&Delete")}};
    auto *menu = new QMenu(this);
    QList<MenuItem> items = contextMenuItems();
    items.append(QList<MenuItem>(std::begin(clipboardItems), std::end(clipboardItems)));
    for (const MenuItem &item : items) {
        if (item.id == 0) {
            menu->addSeparator();
            continue;
        }
        QAction *action = menu->addAction(tr(item.text));
        action->setData(item.id);
        action->setEnabled(isCommandEnabled(item.id));
        connect(action, &QAction::triggered, this, [this, id = item.id] { runCommand(id); });
    }
    return menu;
}

void TabTextView::contextMenuEvent(QContextMenuEvent *event)
{
    std::unique_ptr<QMenu> menu(createContextMenu());
    menu->exec(event->globalPos());
}

void TabTextView::runCommand(fw::CommandId id)
{
    if (!onCommand(id) && fw::View::document())
        fw::View::document()->onCommand(id);
}

bool TabTextView::isCommandEnabled(fw::CommandId id)
{
    fw::CommandState state;
    fw::Document *doc = fw::View::document();
    if (onUpdateCommand(id, state) || (doc && doc->onUpdateCommand(id, state)))
        return state.enabled;
    return handlesCommand(id) || (doc && doc->handlesCommand(id));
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
    attachBuffer(text);
    UpdateSyntaxInfo(QString(), -1);
    tc::ViewSettings settings = tc::EditorKit::instance().viewSettings();
    currentPreferences().GetSourceViewFont(settings.font);
    applySettings(settings);
    connect(text, &tc::TextBuffer::modifiedChanged, this, &TabTextView::showMark);
    // A generated text waiting while the tab is already the current one.
    CLexaraDoc *doc = GetDocument();
    connect(doc, &CLexaraDoc::tabTextsChanged, this, [this, doc] {
        if (doc->m_nActiveView == m_tab.index)
            refresh();
    });
    fw::View::onInitialUpdate();
}

void TabTextView::onActivateView(bool activate, fw::View *activated, fw::View *deactivated)
{
    // The frame itself was activated: the text stays as it is.
    if (activated == deactivated)
        return;
    if (CLexaraDoc *doc = GetDocument(); doc && activate) {
        doc->m_nActiveView = m_tab.index;
        refresh();
    }
    tc::SyntaxView::onActivateView(activate, activated, deactivated);
}

bool TabTextView::IsViewOf(const CLexaraTextBuffer &buffer) const
{
    return LocateTextBuffer() == &buffer;
}

void TabTextView::showMark(bool marked)
{
    m_bMarked = marked;
    CLexaraDoc *doc = GetDocument();
    XmlDocumentWindow *window = doc ? doc->GetWindow() : nullptr;
    if (!window)
        return;
    const QString label = QString::fromLatin1(m_tab.label);
    window->SetTabLabel(m_tab.index, marked ? label + QStringLiteral(" *") : label);
}

void TabTextView::MarkModified()
{
    if (CLexaraTextBuffer *text = LocateTextBuffer())
        text->setModified(true);
}

bool TabTextView::writeTo(const QString &path)
{
    CLexaraTextBuffer *text = LocateTextBuffer();
    if (!text)
        return false;
    QString error;
    // The text keeps the line ends it was read or typed with.
    if (text->saveToFile(path, std::nullopt, true, &error))
        return true;
    fw::Prompt::show(error, fw::Prompt::Buttons::Ok, fw::Prompt::Icon::Error);
    return false;
}

bool TabTextView::OnFileSave()
{
    const QString path = savePath();
    if (path.isEmpty())
        return OnFileSaveAs();
    if (isReadOnlyFile(path)) {
        fw::Prompt::show(IDS_READONLY_FILE);
        return OnFileSaveAs();
    }
    if (!writeTo(path))
        return false;
    onSavedToOwnFile(path);
    return true;
}

bool TabTextView::OnFileSaveAs()
{
    const QString target = fw::FileDialogs::saveFile(QString(), proposedPath(), QString::fromLatin1(m_tab.filter));
    if (target.isEmpty())
        return false;
    if (isReadOnlyFile(target)) {
        fw::Prompt::show(IDS_READONLY_FILE);
        return false;
    }
    return writeTo(target);
}

bool TabTextView::SaveModified()
{
    if (!m_bMarked)
        return true;
    switch (fw::Prompt::show(m_tab.questionId, fw::Prompt::Buttons::YesNoCancel, fw::Prompt::Icon::Question)) {
    case fw::Prompt::Answer::Yes: return OnFileSave();
    case fw::Prompt::Answer::No: return true;
    default: return false;
    }
}
