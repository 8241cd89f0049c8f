#pragma once

#include "app/documents/XmlTabViews.h"
#include "platform/framework/View.h"

#include <QWidget>

class CLexaraDoc;
class HVXMLDomTreeCtrl;

// The tree tab's stand-in: a note that the tree view goes there above a plain tree window
// that the document's DOM fills, so that opening a document costs what it will with the tree.
class TreePlaceholderView : public QWidget, public fw::View, public XmlTreeEditView
{
    Q_OBJECT
public:
    explicit TreePlaceholderView(QWidget *parent = nullptr);
    ~TreePlaceholderView() override;

    HVXMLDomTreeCtrl &tree() const { return *m_tree; }

    void onActivateView(bool activate, fw::View *activated, fw::View *deactivated) override;
    long CommitNodeChanges() override { return 0; }
    void RebuildTree() override;
    void ClearTree() override;

private:
    CLexaraDoc *xmlDocument() const;

    HVXMLDomTreeCtrl *m_tree;
};
