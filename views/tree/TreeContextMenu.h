#pragma once

#include "platform/dom/Dom.h"

#include <QStringList>

class QMenu;
class QWidget;

// The tree's pop-up menu: its fixed entries, greyed by the kind of the selected item, and the
// inserts of the child elements that the menu model (schemas, stylesheets) or the DTD (other
// documents) allows under it. Each action carries its command id as data; a DTD insert
// carries the element name in the property DtdChildProperty instead.
namespace treemenu {

// What the greying depends on.
struct Target
{
    int nodeType = 0;
    // The item's parent item shows the document (the root element, or a node beside it).
    bool underDocument = false;
    // For the document item: one of its child items shows an element.
    bool hasElementItem = false;
};

inline constexpr const char *DtdChildProperty = "dtdChild";

QMenu *Build(const Target &target, QWidget *parent);

// Adds, directly after the Insert Child Element entry, one insert per Content child of the
// model's entry for the node's local name whose own entry has a menuID in the insert range
// (each goes first, so they stand in reverse order). False when the menu had no such entry.
bool AddModelInserts(QMenu &menu, const dom::NodePtr &node, const dom::NodePtr &modelNode);

// Adds the DTD's allowed children after the Insert Child Element entry, in the DTD's order.
void AddDtdInserts(QMenu &menu, const QStringList &names);

} // namespace treemenu
