#pragma once

#include "app/documents/XmlTabViews.h"
#include "editor/view/SyntaxView.h"

class QMenu;

class CLexaraDoc;
class CLexaraTextBuffer;

// A tab of an XML document window that shows one of the texts the document keeps beside its
// own (the schema, the DTD). The tab's label carries " *" while the text has unsaved edits
// (any edit the user makes, never a load); Save writes the file the text belongs to, Save As
// one the user picks, and closing the document asks first while the text is unsaved.
class TabTextView : public tc::SyntaxView, public XmlTabTextView
{
    Q_OBJECT
public:
    struct Tab
    {
        int index;
        const char *label;
        int questionId; // asked at close while the text is unsaved
        const char *filter;
    };

    explicit TabTextView(const Tab &tab, QWidget *parent = nullptr);

    CLexaraDoc *GetDocument() const;
    void onInitialUpdate() override;
    void onActivateView(bool activate, fw::View *activated, fw::View *deactivated) override;

    bool IsViewOf(const CLexaraTextBuffer &buffer) const override;
    // Also asked before unsaved text is replaced: false keeps it.
    bool SaveModified() override;
    // Both answer false when nothing was written (cancelled, refused or failed; the error shown).
    bool OnFileSave();
    bool OnFileSaveAs();
    bool IsMarked() const { return m_bMarked; }
    void MarkModified();

    // The right-click menu: the tab's own commands, then the clipboard's, each enabled as its
    // command is; the caller owns it.
    QMenu *createContextMenu();

protected:
    struct MenuItem
    {
        fw::CommandId id; // 0: a separator
        const char *text;
    };
    // The tab's own items, above the clipboard's.
    virtual QList<MenuItem> contextMenuItems() const = 0;
    void contextMenuEvent(QContextMenuEvent *event) override;

    virtual CLexaraTextBuffer *LocateTextBuffer() const = 0;
    // Where Save writes without asking; empty sends Save to Save As.
    virtual QString savePath() const = 0;
    // What Save As proposes.
    virtual QString proposedPath() const = 0;
    // The tab became the current one, or the document's tab texts changed while it is.
    virtual void refresh() = 0;
    // After Save wrote the text to its own file.
    virtual void onSavedToOwnFile(const QString &) {}

private:
    bool writeTo(const QString &path);
    // The view's handler, else the document's.
    void runCommand(fw::CommandId id);
    bool isCommandEnabled(fw::CommandId id);
    void showMark(bool marked);

    Tab m_tab;
    bool m_bMarked = false;
};
