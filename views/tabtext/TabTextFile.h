#pragma once

#include "documents/XmlTabViews.h"

#include <QString>

class QObject;

class CLexaraDoc;
class CLexaraTextBuffer;

// What a tab showing one of the texts an XML document keeps beside its own (the schema, the
// DTD) adds to its view: the tab's label carries " *" while the text has unsaved edits (any
// edit the user makes, never a load); Save writes the file the text belongs to, Save As one
// the user picks, and closing the document asks first while the text is unsaved.
class TabTextFile : public XmlTabTextView
{
public:
    struct Tab
    {
        int index;
        const char *label;
        int questionId; // asked at close while the text is unsaved
        const char *filter;
    };

    explicit TabTextFile(const Tab &tab) : m_tab(tab) {}

    bool IsViewOf(const CLexaraTextBuffer &buffer) const override;
    // Also asked before unsaved text is replaced: false keeps it.
    bool SaveModified() override;
    // Both answer false when nothing was written (cancelled, refused or failed; the error shown).
    bool OnFileSave();
    bool OnFileSaveAs();
    bool IsMarked() const { return m_bMarked; }
    void MarkModified();

protected:
    virtual CLexaraDoc *tabDocument() const = 0;
    virtual CLexaraTextBuffer *LocateTextBuffer() const = 0;
    // Where Save writes without asking; empty sends Save to Save As.
    virtual QString savePath() const = 0;
    // What Save As proposes.
    virtual QString proposedPath() const = 0;
    // The tab became the current one, or the document's tab texts changed while it is.
    virtual void refresh() = 0;
    // After Save wrote the text to its own file.
    virtual void onSavedToOwnFile(const QString &) {}

    const Tab &tab() const { return m_tab; }
    // Once the view shows the text: the label follows its unsaved state, and a text the
    // document replaces while the tab is the current one shows at once.
    void followText(QObject *view);
    // The tab became the current one.
    void enterTab();

private:
    bool writeTo(const QString &path);
    void showMark(bool marked);

    Tab m_tab;
    bool m_bMarked = false;
};
