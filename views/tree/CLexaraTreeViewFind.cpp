/*
 * Runs the tree's text search and inserts elements by name. FindNext searches once for a new text,
 * stores the hits in m_foundItems, and on later calls with the same text steps through them by
 * m_nFoundIndex, the position of the next hit to show. ResetSearch drops the stored hits, so the
 * following call searches again.
 */
#include "views/tree/CLexaraTreeView.h"

#include "documents/CLexaraDoc.h"
#include "platform/dtdparser/DTDDocument.h"
#include "platform/framework/Guarded.h"
#include "platform/framework/Prompt.h"

void CLexaraTreeView::FindNext(CTreeCursor start, const QString &text, [[maybe_unused]] int rename,
                               [[maybe_unused]] const QString &replacement, int matchCase, int forward, int wholeWord,
                               int elements, int attributeNames, int attributeValues, int comments, int texts)
{
    // With three hits, the first call selects hit 0 and leaves the index at 1. The next two calls
    // select hits 1 and 2, the fourth reports the end and selects the root, and the fifth starts
    // over at hit 0.
    if (!m_foundItems.isEmpty() && text == m_strLastSearch) {
        if (m_nFoundIndex >= m_foundItems.size()) {
            fw::Prompt::show(QStringLiteral("Finished Searching the Document"));
            GetRootItem().Select();
            m_nFoundIndex = 0;
        } else {
            m_foundItems[m_nFoundIndex++].Select();
        }
        return;
    }
    m_strLastSearch = text;
    QList<CTreeCursor> found;
    m_curItem = searchItem(found, start, text, matchCase, forward, wholeWord, elements, attributeNames, attributeValues,
                           comments, texts);
    // An item matching in several places is visited once.
    m_foundItems.clear();
    for (const CTreeCursor &item : std::as_const(found)) {
        if (!m_foundItems.contains(item))
            m_foundItems << item;
    }
    m_nFoundIndex = 0;
    if (!m_foundItems.isEmpty()) {
        m_foundItems.first().Select();
        m_nFoundIndex = 1;
    }
}

void CLexaraTreeView::ResetSearch()
{
    m_foundItems.clear();
}

bool CLexaraTreeView::InsertDTDChildElement(const QString &name)
{
    return fw::guarded(
        [&] {
            if (!m_curItem.GetNode())
                return false;
            // The item's text is what gets looked up in the DTD; without a document or a parsed
            // DTD the check is passed over.
            CLexaraDoc *doc = GetDocument();
            // With a parsed DTD the selected element must be declared there.
            if (const dtd::DTDDocument *dtd = doc ? doc->GetDtdDocument() : nullptr;
                dtd && !dtd->getElement(m_curItem.GetText()))
                return false;
            return !InsertChildElement(name, m_curItem, 0).IsEmpty();
        },
        false);
}
