/*
 * Keeps the source tab's text and the document's DOM in step and carries out the tab's commands.
 * Entering the tab leads from onActivateView to regenerateText, which writes the DOM into the
 * buffer when the document reports a change or the text was not loaded yet, and may add a DOCTYPE.
 * Check Well Formedness and Format XML go the other way and parse the text into the DOM; Format
 * XML then writes the DOM back, laid out. A command chosen in the context menu goes to the view
 * and, if the view does not take it, to the document.
 */
#include "views/source/CSourceView.h"

#include "documents/CLexaraDoc.h"
#include "documents/XmlDocumentCommandIds.h"
#include "editor/view/SpellingDialog.h"
#include "platform/framework/FileDialogs.h"
#include "platform/framework/Prompt.h"
#include "platform/framework/StatusText.h"
#include "platform/framework/StringTable.h"
#include "platform/framework/WaitCursor.h"
#include "preferences/CurrentPreferences.h"
#include "preferences/LexaraPreferences.h"
#include "views/source/CompletionNames.h"
#include "views/source/SourceCommandIds.h"
#include "xmlutil/dom/HVXmlDom.h"

#include <QContextMenuEvent>
#include <QMenu>

namespace {

constexpr int IDS_INVALID_ROOT = 61519;
constexpr int IDS_WELL_FORMED = 142;
constexpr int IDS_FORMAT_FAILED = 137;

QString eolText(long eolMode)
{
    switch (eolMode) {
    case QsciScintillaBase::SC_EOL_CRLF: return QStringLiteral("\r\n");
    case QsciScintillaBase::SC_EOL_CR: return QStringLiteral("\r");
    default: return QStringLiteral("\n");
    }
}

// The DTD's path in the quotes it can stand in.
QString systemLiteral(const QString &path)
{
    // A quoted literal cannot contain its own quote character: "it's.dtd" gets double quotes, a
    // path without an apostrophe single ones.
    const QChar quote = path.contains(QLatin1Char('\'')) ? QLatin1Char('"') : QLatin1Char('\'');
    return quote + path + quote;
}

} // namespace

CSourceView::CSourceView(QWidget *parent) : CLexaraSourceView(parent)
{
    setObjectName(QStringLiteral("SourceView"));
    registerTabCommands();
}

void CSourceView::onActivateView(bool activate, fw::View *activated, fw::View *deactivated)
{
    // The frame coming back reports the view as both: the text is as the user left it.
    if (activate && activated == this && deactivated != this) {
        fw::WaitCursor wait;
        fw::StatusText::show(fw::str::LoadingDocument);
        if (CLexaraDoc *doc = GetDocument())
            doc->m_nActiveView = SourceViewTab;
        regenerateText();
        fw::StatusText::show(fw::str::Ready);
    }
    CLexaraSourceView::onActivateView(activate, activated, deactivated);
}

void CSourceView::UpdateTextFromDOM()
{
    CLexaraDoc *doc = GetDocument();
    // While this tab is active the text is the newer copy, so its edits go into the DOM before the
    // text is rewritten. If they do not parse, the text stays as it is.
    if (doc && doc->m_nActiveView == SourceViewTab && doc->IsSourceLoaded()
        && !CheckWellFormed(currentPreferences().m_bValidateOnLoad))
        return;
    regenerateText();
}

void CSourceView::regenerateText()
{
    CLexaraDoc *doc = GetDocument();
    tc::TextBuffer *text = buffer();
    // Both must hold to skip the rewrite: a text not loaded yet goes on even when nothing changed.
    if (!doc || !text || (!doc->IsContentChanged() && doc->IsSourceLoaded()))
        return;
    const dom::DocumentPtr dom = doc->GetDom();
    if (!dom)
        return;
    // A DOM that failed to load is never written over the text: the text is then the file's
    // own or the user's last edit.
    bool doctypeInserted = false;
    if (dom->documentElement() && !HVXmlDom::HasParseErrors(dom)) {
        ShowNodeText(*text, dom);
        if (doc->m_bInsertDoctype) {
            // Cleared before the insertion, so the request is made once even if InsertDocType
            // fails.
            doc->m_bInsertDoctype = false;
            doctypeInserted = InsertDocType(doc->m_strDtdFile);
        }
    }
    // The DOCTYPE is in the text only: leaving the tab must parse it into the DOM.
    doc->SetContentChanged(doctypeInserted);
    // Set even when the DOM was not written, so the next entry leaves the text alone until the
    // content changes.
    doc->SetSourceLoaded(true);
}

bool CSourceView::InsertDocType(const QString &dtdPath)
{
    const QString root = GetRootNameFromText();
    const QString all = text();
    if (root.isEmpty() || all.contains(QLatin1String("<!DOCTYPE"))) {
        fw::Prompt::show(IDS_INVALID_ROOT);
        return false;
    }
    // Not in the XML declaration: a root named "version" or "encoding" would be found there.
    const int from = lines() > 0 && text(0).startsWith(QLatin1String("<?xml")) ? 1 : 0;
    // Looks for the root's name as a plain, whole, case-sensitive word, forward from the chosen
    // line and without wrapping. The match becomes the selection, from which its line is read
    // below.
    if (!findFirst(root, false, true, true, false, true, from, 0, false)) {
        fw::Prompt::show(IDS_INVALID_ROOT);
        return false;
    }
    int line = 0;
    int index = 0;
    int toLine = 0;
    int toIndex = 0;
    getSelection(&line, &index, &toLine, &toIndex);
    const QString eol = eolText(SendScintilla(SCI_GETEOLMODE));
    insertAt(QStringLiteral("<!DOCTYPE ") + root + QStringLiteral(" SYSTEM ") + systemLiteral(dtdPath)
                 + QLatin1Char('>') + eol,
             line, 0);
    setCursorPosition(line, 0);
    return true;
}

int CSourceView::ShowCompletionList(const QString &word, QStringList &entries)
{
    CLexaraDoc *doc = GetDocument();
    return completionNames(syntax().get(), doc ? doc->GetDom() : dom::DocumentPtr(), word, entries);
}

bool CSourceView::parseForCommand()
{
    return !buffer() || buffer()->isEmpty() || parseText(false);
}

void CSourceView::checkWellFormedCommand()
{
    if (parseForCommand())
        fw::Prompt::show(IDS_WELL_FORMED);
}

void CSourceView::formatXml()
{
    if (!parseForCommand()) {
        fw::Prompt::show(IDS_FORMAT_FAILED);
        return;
    }
    CLexaraDoc *doc = GetDocument();
    if (!doc || !buffer() || !doc->GetDom())
        return;
    // The parse above brought the user's edits into the DOM; without it they would be overwritten
    // here. ShowNodeText is bypassed so that the text is laid out whatever the Format preference
    // or the document's own layout says.
    UpdateTextFromNode(*buffer(), doc->GetDom());
    // The formatted text is the user's new layout: the document saves it.
    doc->setModifiedFlag(true);
}

void CSourceView::askInsertDocType()
{
    const QString path = fw::FileDialogs::openFile(QString(), QString(), QStringLiteral("DTD Files (*.dtd)|*.dtd||"));
    if (!path.isEmpty())
        InsertDocType(path);
}

void CSourceView::spelling()
{
    tc::checkSpellingAsked(*this);
}

void CSourceView::registerTabCommands()
{
    namespace ids = source::cmd;
    // The ids are qualified because the class has methods named InsertDocType and CheckWellFormed,
    // which would hide the constants.
    addCommand(ids::InsertDocType, [this] { askInsertDocType(); });
    addCommand(ids::CheckWellFormed, [this] { checkWellFormedCommand(); });
    addCommand(ids::FormatXml, [this] { formatXml(); });
    addCommand(ids::Spelling, [this] { spelling(); });
    for (fw::CommandId id : {ids::InsertDocType, ids::CheckWellFormed, ids::FormatXml, ids::Spelling})
        addUpdate(id, [this](fw::CommandState &state) { state.enable(!isReadOnly()); });
}

QMenu *CSourceView::createContextMenu()
{
    namespace ids = source::cmd;
    auto *menu = new QMenu(this);
    auto add = [this](QMenu *to, fw::CommandId id, const QString &label) {
        QAction *action = to->addAction(label);
        action->setData(id);
        connect(action, &QAction::triggered, this, [this, id] {
            if (!onCommand(id) && fw::View::document())
                fw::View::document()->onCommand(id);
        });
    };
    add(menu, app::cmd::ValidateXml, tr("&Validate XML..."));
    add(menu, ids::CheckWellFormed, tr("Check &Well Formedness"));
    menu->addSeparator();
    add(menu, ids::FormatXml, tr("&Format XML"));
    add(menu, ids::InsertDocType, tr("Insert D&ocType..."));
    menu->addSeparator();
    add(menu, fw::cmd::EditCut, tr("Cu&t"));
    add(menu, fw::cmd::EditCopy, tr("&Copy"));
    add(menu, fw::cmd::EditPaste, tr("&Paste"));
    menu->addSeparator();
    add(menu, fw::cmd::EditSelectAll, tr("Select A&ll"));
    add(menu, ids::EditDelete, tr("&Delete"));
    menu->addSeparator();
    add(menu, ids::Autocomplete, tr("Disable &Autocomplete"));
    QMenu *outlining = menu->addMenu(tr("&Outlining"));
    add(outlining, ids::ExpandAll, tr("&Expand All"));
    add(outlining, ids::CollapseAll, tr("&Collapse All"));
    add(menu, ids::LineNumbers, tr("Toggle Line &Numbers"));
    menu->addSeparator();
    add(menu, ids::Spelling, tr("&Spelling..."));
    // Comes last because it looks through the items already added; it also replaces the
    // Autocomplete label to match the current setting.
    adjustContextMenu(*menu);
    return menu;
}

void CSourceView::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createContextMenu();
    // popup() returns at once, so the menu has to delete itself when closed; otherwise each right
    // click would leave one more menu owned by the view.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}
