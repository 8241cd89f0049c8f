#pragma once

// What the window of an XML document asks of the views in its tabs. Views implement the
// parts that concern them; a view that implements none needs nothing when its tab is left.

// The view of the document's source text.
class XmlSourceTextView
{
public:
    virtual ~XmlSourceTextView() = default;
    // Parses the text back into the document's DOM when it changed; false (the error shown and
    // the caret at its line) keeps the user on the tab.
    virtual bool UpdateDOMFromText() = 0;
    virtual void GoToErrorLine(int line, int linePos) = 0;
};

class CLexaraTextBuffer;

// The view of a text the document keeps beside its own (the schema tab's, the DTD tab's).
class XmlTabTextView
{
public:
    virtual ~XmlTabTextView() = default;
    virtual bool IsViewOf(const CLexaraTextBuffer &buffer) const = 0;
    // Asks whether to save the unsaved text; false (Cancel, or nothing was written) keeps the
    // document open.
    virtual bool SaveModified() = 0;
};

// The view of the document's tree.
class XmlTreeEditView
{
public:
    virtual ~XmlTreeEditView() = default;
    // Writes the pending edits of the current item into the DOM; a negative result keeps the
    // user on the tab.
    virtual long CommitNodeChanges() = 0;
    // Builds the items from the DOM again while the document's content changed.
    virtual void RebuildTree() = 0;
    virtual void ClearTree() = 0;
};

// The property grid beside the tree.
class XmlPropertyGridView
{
public:
    virtual ~XmlPropertyGridView() = default;
    // Appends an empty row of the DOM node kind (the insert commands); the new row's index.
    virtual int InsertNodeRow(int nodeType) = 0;
};
