#pragma once

#include "app/frame/XmlFrameViews.h"
#include "documents/CLexaraDoc.h"
#include "documents/XmlDocumentWindow.h"
#include "platform/framework/ChildFrame.h"

#include <QPointer>

class LexaraMainTab;
class QSplitter;

// The window of an XML document: a tab window with the TreeView (tree | grid above the node
// text pane), SourceView, PreView, SchemaView and DTDView tabs, shown as the preferences say.
// Tab operations take an index and ignore one out of range.
class CChildFrame : public fw::ChildFrame, public XmlDocumentWindow
{
    Q_OBJECT
public:
    explicit CChildFrame(XmlFrameViews views, QWidget *parent = nullptr);
    ~CChildFrame() override;

    static constexpr int kTabCount = 5;

    void SetTabLabel(int index, const QString &label) override;
    QString GetTabLabel(int index) const override;
    bool IsTabVisible(int index) const override;
    LexaraMainTab &mainTab() const { return *m_tab; }

    // XmlDocumentWindow
    void ActivateTab(int index) override;
    void ActivateTabDiscarding(int index) override;
    void ShowTab(int index, bool show) override;
    int GetActiveTab() const override;
    void RebuildTree() override;
    void ClearTree() override;
    long CommitNodeChanges() override;
    void GoToErrorLine(int line, int linePos) override;

    // A document the tree refused shows its text at the error once its views are filled.
    void initialUpdateFrame(bool makeVisible) override;

protected:
    bool onCreateClient(const CreateContext &context) override;

private:
    static bool isTabIndex(int index) { return index >= 0 && index < kTabCount; }
    fw::View *makeView(const XmlFrameViews::Factory &factory, fw::Document *document);
    QSplitter *createTreeSplitter(fw::Document *document, fw::View *&tree);
    template <class Interface>
    Interface *tabView(int index) const;

    XmlFrameViews m_factories;
    LexaraMainTab *m_tab = nullptr;
    QPointer<CLexaraDoc> m_document;
};
