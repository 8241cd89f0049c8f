/*
 * Splits the non-element node kinds between grid and tree by the user's settings: the grid's words
 * and the tree walk's flags both come from the one switch in IsShownAsGridRow, so no kind shows in
 * both places.
 */
#include "views/tree/NodeRowKinds.h"

#include "preferences/CurrentPreferences.h"
#include "preferences/LexaraPreferences.h"

bool IsShownAsGridRow(int type)
{
    // The settings name the fields after the tree, but true means "rows of the grid".
    const CLexaraPreferences &p = currentPreferences();
    switch (type) {
    case dom::NODE_ATTRIBUTE: return p.m_bTreeAttributes;
    case dom::NODE_TEXT: return p.m_bTreeText;
    case dom::NODE_COMMENT: return p.m_bTreeComments;
    case dom::NODE_PROCESSING_INSTRUCTION: return p.m_bTreePI;
    case dom::NODE_CDATA_SECTION: return p.m_bTreeCDATA;
    // Elements and documents end here, so they are never rows whatever the settings say.
    default: return false;
    }
}

QStringList OfferedRowKinds()
{
    QStringList words;
    for (const NodeRowKind &kind : kNodeRowKinds) {
        if (IsShownAsGridRow(kind.type))
            words << QString::fromLatin1(kind.word);
    }
    return words;
}

ShowKinds TreeItemKinds()
{
    // The flags go by position: attributes, text, processing instructions, comments, CDATA. This
    // is not the order of kNodeRowKinds, and as all are bool a swap would still compile.
    return {!IsShownAsGridRow(dom::NODE_ATTRIBUTE), !IsShownAsGridRow(dom::NODE_TEXT),
            !IsShownAsGridRow(dom::NODE_PROCESSING_INSTRUCTION), !IsShownAsGridRow(dom::NODE_COMMENT),
            !IsShownAsGridRow(dom::NODE_CDATA_SECTION)};
}

bool IsLeafChildKind(int type)
{
    return type == dom::NODE_TEXT || type == dom::NODE_CDATA_SECTION || type == dom::NODE_COMMENT
           || type == dom::NODE_PROCESSING_INSTRUCTION;
}
