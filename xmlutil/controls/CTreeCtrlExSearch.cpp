/*
 * Searches a tree for a text and appends the matching items to the caller's list. searchItem tests
 * the start item through searchCandidates, then calls itself for the items in the chosen
 * direction, so an item is reported before those reached from it. candidatesOf gathers the strings
 * the options ask for and occursIn tests each of them. Without matchCase both sides are
 * lower-cased, the text in searchItem and the candidates in searchCandidates.
 */
#include "xmlutil/controls/CTreeCtrlEx.h"

namespace {

bool isWordCharacter(QChar c)
{
    // Digits do not count: a whole-word search for "id" matches "id2" but not "idx" or "id_x".
    return c.isLetter() || c == QLatin1Char('_');
}

// Whether text occurs in candidate; with whole words only, an occurrence counts when no
// letter or underscore touches it on either side.
bool occursIn(const QString &candidate, const QString &text, bool wholeWord)
{
    // The text must not be empty, as its length moves the loop on; searchItem sees to that. Whole
    // word "id" in "idx id" fails at 0 because of the x, resumes at 2 and succeeds at 4, where the
    // string ends.
    for (qsizetype at = candidate.indexOf(text); at >= 0; at = candidate.indexOf(text, at + text.size())) {
        if (!wholeWord)
            return true;
        const qsizetype end = at + text.size();
        const bool openBefore = at == 0 || !isWordCharacter(candidate.at(at - 1));
        const bool openAfter = end >= candidate.size() || !isWordCharacter(candidate.at(end));
        if (openBefore && openAfter)
            return true;
    }
    return false;
}

// The texts of an item that a search looks at, in the order the matches are reported.
QStringList candidatesOf(const CTreeCursor &item, const CTreeCtrlEx::SearchOptions &options)
{
    QStringList candidates;
    if (options.labels)
        candidates << item.GetText();
    const dom::NodePtr node = item.GetNode();
    // An item without a DOM node can match by its label only.
    if (!node)
        return candidates;
    if (options.attributeNames || options.attributeValues) {
        if (dom::NamedNodeMapPtr attributes = node->attributes()) {
            for (long i = 0; i < attributes->length(); ++i) {
                const dom::NodePtr attribute = attributes->item(i);
                if (options.attributeNames)
                    candidates << attribute->nodeName();
                if (options.attributeValues)
                    candidates << attribute->nodeValue();
            }
        }
    }
    if (options.comments || options.texts) {
        for (dom::NodePtr child = node->firstChild(); child; child = child->nextSibling()) {
            const QString value = child->nodeValue();
            // Element children have a null value and drop out here; a downward search tests their
            // content through their own items.
            if (!value.isNull())
                candidates << value;
        }
    }
    return candidates;
}

} // namespace

void CTreeCtrlEx::searchCandidates(QList<CTreeCursor> &found, const CTreeCursor &item, const QString &text,
                                   const SearchOptions &options)
{
    const QStringList candidates = candidatesOf(item, options);
    for (const QString &candidate : candidates) {
        // The loop goes on after a match, so an item whose label and one attribute value both
        // match is appended twice.
        if (occursIn(options.matchCase ? candidate : candidate.toLower(), text, options.wholeWord))
            found << item;
    }
}

CTreeCursor CTreeCtrlEx::searchItem(QList<CTreeCursor> &found, CTreeCursor start, QString text,
                                    const SearchOptions &options)
{
    if (text.isEmpty() || start.IsEmpty())
        return start;
    if (!options.matchCase)
        text = text.toLower();
    searchCandidates(found, start, text, options);

    auto searchFrom = [&](const CTreeCursor &item) { searchItem(found, item, text, options); };
    if (options.down) {
        for (CTreeCursor child = start.GetChild(); !child.IsEmpty(); child = child.GetNextSibling())
            searchFrom(child);
        return start;
    }
    // Upwards: the parent, then each sibling before the parent, each going on upwards.
    const CTreeCursor parent = start.GetParent();
    if (parent.IsEmpty())
        return start;
    searchFrom(parent);
    for (CTreeCursor before = parent.GetPrevSibling(); !before.IsEmpty(); before = before.GetPrevSibling())
        searchFrom(before);
    return start;
}
