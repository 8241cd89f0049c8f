#pragma once

#include "views/panes/ListBoxBar.h"

// "DTD Elements Folder": the elements the document's DTD allows as children of the element
// selected in the tree; a double click inserts one there.
class CDTDElementBar : public CListBoxBar
{
    Q_OBJECT

public:
    explicit CDTDElementBar(const QString &title, QWidget *parent = nullptr);

    // The pane of the main window the widget lives in; null when it has none.
    static CDTDElementBar *of(const QWidget *widget);

    // The document node lists nothing; an element the DTD does not describe lists nothing.
    void UpdateList(const QString &elementName, CLexaraDoc *document) override;
    // Through the document's tree view; a done insert marks the document modified.
    void InsertEntry(const QString &entry) override;
};
