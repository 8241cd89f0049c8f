#pragma once

#include "platform/framework/View.h"

#include <QPlainTextEdit>
#include <QTimer>

class CLexaraDoc;
class CLexaraGridView;
class CLexaraTreeView;

// The node text pane under the property grid (its class name is historical: it is not the
// document's main view). It edits the value of the attribute, text, CDATA, comment or
// processing instruction selected in the tree; the tree view writes the text into the node
// when it commits.
class CLexaraView : public QPlainTextEdit, public fw::View
{
    Q_OBJECT

public:
    explicit CLexaraView(QWidget *parent = nullptr);
    ~CLexaraView() override;

    CLexaraDoc *GetDocument() const;
    CLexaraTreeView *GetTreeView() const;
    CLexaraGridView *GetGridView() const;

    void SetNodeText(const QString &text);
    // The pane's text without its leading white space.
    QString GetNodeText();
    void SetDetached(bool detached);
    bool IsDetached() const { return m_bDetached; }
    void PassTextToGrid();
    // The text differs from what SetNodeText showed.
    bool IsEdited() const;
    // The text now stands in the node: it no longer counts as edited.
    void AcceptText();

    void onActivateView(bool activate, fw::View *activated, fw::View *deactivated) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    // A long text comes in by slices, so that showing it never stalls the window; the pane is
    // read-only until the last slice is in.
    void ShowNextSlice();

    QString m_strNodeText;
    QString m_strPendingText;
    qsizetype m_nPendingAt = 0;
    QTimer m_sliceTimer;
    bool m_bDetached = false;
};
