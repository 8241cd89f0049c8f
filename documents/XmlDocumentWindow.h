#pragma once

#include <QString>

// The tabs of an XML document's window, by their fixed index.
enum XmlViewTab : int { TreeViewTab = 0, SourceViewTab = 1, PreViewTab = 2, SchemaViewTab = 3, DTDViewTab = 4 };

// What an XML document asks of the window that shows it (its child frame with the view tabs).
// The shell's frame implements it and tells the document while it lives.
class XmlDocumentWindow
{
public:
    virtual ~XmlDocumentWindow() = default;

    // Moves to the tab after the rules for leaving the current one (the source text parsed
    // back, the tree's edits committed); a failed rule keeps the current tab.
    virtual void ActivateTab(int index) = 0;
    // Moves to the tab without carrying the current tab's edits over: the user agreed to lose
    // them (a reload).
    virtual void ActivateTabDiscarding(int index) = 0;
    virtual void ShowTab(int index, bool show) = 0;
    virtual int GetActiveTab() const = 0;
    // Whether the tab is shown; a window that hides none answers true.
    virtual bool IsTabVisible(int) const { return true; }
    // A tab's label carries "*" while the text the tab shows is unsaved.
    virtual void SetTabLabel(int index, const QString &label) = 0;
    virtual QString GetTabLabel(int index) const = 0;

    // The tree view builds its items from the document's DOM again (when the content changed).
    virtual void RebuildTree() = 0;
    // The tree view lets go of every item; it shows nothing until the next rebuild.
    virtual void ClearTree() = 0;
    // The tree view writes the pending edits of its current item into the DOM.
    virtual long CommitNodeChanges() = 0;
    // The source view shows the place of a parse error.
    virtual void GoToErrorLine(int line, int linePos) = 0;
};
