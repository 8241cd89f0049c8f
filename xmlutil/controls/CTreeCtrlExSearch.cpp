#include "xmlutil/controls/CTreeCtrlEx.h"

namespace {

bool isWordCharacter(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

// Whether text occurs in candidate; with whole words only, an occurrence counts when no
// letter or underscore touches it on either side.
bool occursIn(const QString &candidate, const QString &text, bool wholeWord)
{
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
QStringList candidatesOf(const CTreeCursor &item, bool labels, bool attributeNames, bool attributeValues,
                         bool childValues)
{
    QStringList candidates;
    if (labels)
        candidates << item.GetText();
    const dom::NodePtr node = item.GetNode();
    if (!node)
        return candidates;
    if (attributeNames || attributeValues) {
        if (dom::NamedNodeMapPtr attributes = node->attributes()) {
            for (long i = 0; i < attributes->length(); ++i) {
                const dom::NodePtr attribute = attributes->item(i);
                if (attributeNames)
                    candidates << attribute->nodeName();
                if (attributeValues)
                    candidates << attribute->nodeValue();
            }
        }
    }
    if (childValues) {
        for (dom::NodePtr child = node->firstChild(); child; child = child->nextSibling()) {
            const QString value = child->nodeValue();
            if (!value.isNull())
                candidates << value;
        }
    }
    return candidates;
}

} // namespace

void CTreeCtrlEx::searchCandidates(QList<CTreeCursor> &found, const CTreeCursor &item, const QString &text,
                                   bool matchCase, bool wholeWord, bool labels, bool attributeNames,
                                   bool attributeValues, bool childValues)
{
    const QStringList candidates = candidatesOf(item, labels, attributeNames, attributeValues, childValues);
    for (const QString &candidate : candidates) {
        if (occursIn(matchCase ? candidate : candidate.toLower(), text, wholeWord))
            found << item;
    }
}

CTreeCursor CTreeCtrlEx::searchItem(QList<CTreeCursor> &found, CTreeCursor start, QString text, int matchCase,
                                    int down, int wholeWord, int labels, int attributeNames, int attributeValues,
                                    int comments, int texts)
{
    if (text.isEmpty() || start.IsEmpty())
        return start;
    if (!matchCase)
        text = text.toLower();
    searchCandidates(found, start, text, matchCase, wholeWord, labels, attributeNames, attributeValues,
                     comments || texts);

    auto searchFrom = [&](const CTreeCursor &item) {
        searchItem(found, item, text, matchCase, down, wholeWord, labels, attributeNames, attributeValues,
                   comments, texts);
    };
    if (down) {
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
