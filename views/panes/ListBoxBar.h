#pragma once

#include <QDockWidget>
#include <QListWidget>
#include <QPointer>

class CLexaraDoc;
class CListBoxBar;

// The list of a list pane: unsorted, with a tooltip; a double click on the selected entry hands
// its text to the pane.
class CBarListBox : public QListWidget
{
    Q_OBJECT

public:
    explicit CBarListBox(CListBoxBar *bar);

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    CListBoxBar *m_bar;
};

// A docking pane that shows a list of ready-made entries for a document; what fills the list
// and what an entry does are the pane's own.
class CListBoxBar : public QDockWidget
{
    Q_OBJECT

public:
    CListBoxBar(const QString &title, QWidget *parent = nullptr);

    // Fills the list for the element (a node name) of the document.
    virtual void UpdateList(const QString &elementName, CLexaraDoc *document) = 0;
    // Puts the entry into the document.
    virtual void InsertEntry(const QString &entry) = 0;

    // Empties the list and lets go of the document.
    void ResetList();
    // Appends at the end; answers the entry's index.
    int AddEntry(const QString &text);

    CBarListBox *listBox() const { return m_listBox; }
    CLexaraDoc *document() const;

protected:
    // Remembers the document until the next reset, or until it closes.
    void setDocument(CLexaraDoc *document);
    // The remembered document closed: the list empties.
    virtual void DocumentClosed() { ResetList(); }

private:
    CBarListBox *m_listBox;
    QPointer<CLexaraDoc> m_document;
};
