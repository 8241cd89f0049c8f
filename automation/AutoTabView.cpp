/*
 * Turns the calls on one view tab into calls on the document's window and views. Each call asks
 * the AutoDocument for its document anew and runs through withDocument, so a closed document makes
 * it fail. A missing window or view is no failure: the tab counts as hidden, or nothing happens.
 */
#include "automation/AutoTabView.h"

#include "automation/AutoDocument.h"
#include "automation/DocumentView.h"
#include "automation/VariantBool.h"
#include "automation/dtdview_adaptor.h"
#include "automation/preview_adaptor.h"
#include "automation/sourceview_adaptor.h"
#include "automation/treeview_adaptor.h"
#include "documents/CLexaraDoc.h"
#include "documents/XmlDocumentWindow.h"
#include "views/dtd/CDTDView.h"
#include "views/source/CSourceView.h"

AutoTabView::AutoTabView(ObjectModel &model, const QString &path, AutoDocument *document, Kind kind)
    : AutoObject(model, path, document)
    , m_document(document)
    , m_kind(kind)
{
    // The class is the same for all four kinds; the one adaptor made here decides which interface
    // clients see.
    switch (kind) {
    case Tree: new TreeViewAdaptor(this); break;
    case Source: new SourceViewAdaptor(this); break;
    case Preview: new PreviewAdaptor(this); break;
    case Dtd: new DTDViewAdaptor(this); break;
    }
}

int AutoTabView::tab() const
{
    switch (m_kind) {
    case Tree: return TreeViewTab;
    case Source: return SourceViewTab;
    case Preview: return PreViewTab;
    case Dtd: return DTDViewTab;
    }
    // Reached only by a value outside the enum.
    return TreeViewTab;
}

short AutoTabView::get_Visible()
{
    return withDocument(m_document->document(), [this](CLexaraDoc &document) {
        XmlDocumentWindow *window = document.GetWindow();
        return toVariantBool(window && window->IsTabVisible(tab()));
    });
}

void AutoTabView::put_Visible(short newVal)
{
    withDocument(m_document->document(), [&](CLexaraDoc &document) {
        // Anything but VariantFalse shows the tab.
        if (XmlDocumentWindow *window = document.GetWindow())
            window->ShowTab(tab(), newVal != VariantFalse);
    });
}

void AutoTabView::Refresh()
{
    // readsViews stays true for this class, so serve has already brought clients' pending DOM
    // changes into the views when the switch runs.
    withDocument(m_document->document(), [this](CLexaraDoc &document) {
        switch (m_kind) {
        case Tree:
            if (XmlDocumentWindow *window = document.GetWindow(); window && document.IsContentChanged())
                window->RebuildTree();
            break;
        case Source:
            if (auto *source = viewOf<CSourceView>(document))
                source->UpdateTextFromDOM();
            break;
        case Preview: break; // the preview rebuilds itself when its tab is shown
        case Dtd:
            if (auto *dtd = viewOf<CDTDView>(document))
                dtd->LoadDTDText();
            break;
        }
    });
}

void AutoTabView::HighlightError(int errLine, int)
{
    withDocument(m_document->document(), [&](CLexaraDoc &document) {
        // Lines count from 1: a line of 0 or below is ignored and the call still succeeds. The
        // column passed on is 0 whatever the client sent.
        if (auto *source = viewOf<CSourceView>(document); source && errLine >= 1)
            source->GoToErrorLine(errLine, 0);
    });
}
