#pragma once

#include <QString>

// What the element pane asks of a document's tree view (which implements it): an element of
// the DTD inserted under the item selected in the tree.
class ElementInsertTarget
{
public:
    virtual ~ElementInsertTarget() = default;

    // Inserts an element of that name as a child of the selected item; true when it did.
    virtual bool InsertDTDChildElement(const QString &name) = 0;
};
