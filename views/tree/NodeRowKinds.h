#pragma once

#include "platform/dom/NodeType.h"
#include "xmlutil/controls/ShowKinds.h"

#include <QString>
#include <QStringList>

// The node kinds besides elements that the TreeView tab shows either as tree items or as rows of
// the property grid, as the user's settings choose, with the word of the grid's Type cell.
struct NodeRowKind
{
    const char *word;
    dom::NodeType type;
};

// In the order the grid offers them.
inline constexpr NodeRowKind kNodeRowKinds[] = {
    {"Attribute", dom::NODE_ATTRIBUTE},
    {"Text", dom::NODE_TEXT},
    {"Comment", dom::NODE_COMMENT},
    {"ProcessInstruction", dom::NODE_PROCESSING_INSTRUCTION},
    {"CDATASection", dom::NODE_CDATA_SECTION},
};

// True when the settings show the kind as grid rows; false for tree items and for kinds that are
// never rows.
bool IsShownAsGridRow(int type);
// The words of the kinds shown as rows, in the grid's order.
QStringList OfferedRowKinds();
// The kinds a tree walk gives items to.
ShowKinds TreeItemKinds();
// Text, CDATA, comment or processing instruction: the children that can be grid rows.
bool IsLeafChildKind(int type);
