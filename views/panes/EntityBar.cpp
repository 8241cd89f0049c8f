/*
 * Offers a fixed list of entries and pastes the chosen one into the text editor of an XML
 * document. The list does not depend on a document, so the constructor, a list update and the
 * closing of a document all fill it through UpdateList. An insert picks its target document,
 * brings that document's window to the source tab, finds the editor bound to the document's own
 * buffer and replaces the selection there.
 */
#include "views/panes/EntityBar.h"

#include "documents/CLexaraDoc.h"
#include "editor/kit/EditorKit.h"
#include "editor/view/SyntaxView.h"

namespace {

const QStringList kEntityReferences = {QStringLiteral("&amp;"), QStringLiteral("&lt;"), QStringLiteral("&gt;"),
                                       QStringLiteral("&quot;"), QStringLiteral("&apos;")};

// The view of the document's own text (its other text views show the DTD and schema tabs).
tc::SyntaxView *sourceViewOf(CLexaraDoc &document)
{
    for (tc::SyntaxView *view : tc::EditorKit::instance().views()) {
        if (view->fw::View::document() == &document && view->buffer() == &document.buffer())
            return view;
    }
    return nullptr;
}

} // namespace

CEntityBar::CEntityBar(const QString &title, ActiveDocument activeDocument, QWidget *parent)
    : CListBoxBar(title, parent)
    , m_activeDocument(std::move(activeDocument))
{
    UpdateList(QString(), nullptr);
}

void CEntityBar::UpdateList(const QString &, CLexaraDoc *document)
{
    listBox()->clear();
    if (document)
        setDocument(document);
    for (const QString &reference : kEntityReferences)
        AddEntry(reference);
}

void CEntityBar::DocumentClosed()
{
    // UpdateList ignores a null document and would keep the remembered one, so the reset has to
    // let go of it first.
    ResetList();
    UpdateList(QString(), nullptr);
}

void CEntityBar::InsertEntry(const QString &entry)
{
    // The remembered document is a fallback for when the callback is unset or returns null.
    CLexaraDoc *target = m_activeDocument ? m_activeDocument() : nullptr;
    if (!target)
        target = document();
    if (!target)
        return;
    if (XmlDocumentWindow *window = target->GetWindow()) {
        window->ActivateTab(SourceViewTab);
        if (window->GetActiveTab() != SourceViewTab)
            return;
    }
    tc::SyntaxView *view = sourceViewOf(*target);
    if (!view)
        return;
    view->replaceSelectedText(entry);
    view->setFocus();
    target->setModifiedFlag(true);
}
