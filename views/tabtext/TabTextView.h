#pragma once

#include "editor/view/SyntaxView.h"
#include "views/tabtext/CommandMenu.h"
#include "views/tabtext/TabTextFile.h"

class QMenu;

// A plain text tab of an XML document window (the DTD's): the text of one of the document's
// buffers beside its own, saved to its own file.
class TabTextView : public tc::SyntaxView, public TabTextFile
{
    Q_OBJECT
public:
    using MenuItem = CommandMenuItem;

    explicit TabTextView(const Tab &tab, QWidget *parent = nullptr);

    CLexaraDoc *GetDocument() const;
    void onInitialUpdate() override;
    // The kit's settings with the source-view font of the preferences.
    void refreshSettings() override;
    void onActivateView(bool activate, fw::View *activated, fw::View *deactivated) override;

    // The right-click menu: the tab's own commands, then the clipboard's, each enabled as its
    // command is; the caller owns it.
    QMenu *createContextMenu();

protected:
    // The tab's own items, above the clipboard's.
    virtual QList<MenuItem> contextMenuItems() const = 0;
    void contextMenuEvent(QContextMenuEvent *event) override;
    CLexaraDoc *tabDocument() const override { return GetDocument(); }
};
