/*
 * Gives the list panes their shared behaviour: a list widget that passes a double-clicked entry's
 * text to its pane, and a pane that remembers one document and reacts when that document is
 * destroyed. Derived panes fill the list through AddEntry and call setDocument to be told of the
 * closing.
 */
#include "views/panes/ListBoxBar.h"

#include "documents/CLexaraDoc.h"

namespace {

const QString kListTip = QStringLiteral("Element name list, Double click on an item to add to the XML tree");

} // namespace

CBarListBox::CBarListBox(CListBoxBar *bar) : QListWidget(bar), m_bar(bar)
{
    setSortingEnabled(false);
    setToolTip(kListTip);
}

void CBarListBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    QListWidget::mouseDoubleClickEvent(event);
    const QList<QListWidgetItem *> selected = selectedItems();
    if (!selected.isEmpty() && !selected.first()->text().isEmpty())
        m_bar->InsertEntry(selected.first()->text());
}

CListBoxBar::CListBoxBar(const QString &title, QWidget *parent)
    : QDockWidget(title, parent)
    , m_listBox(new CBarListBox(this))
{
    setWidget(m_listBox);
}

void CListBoxBar::ResetList()
{
    m_listBox->clear();
    setDocument(nullptr);
}

int CListBoxBar::AddEntry(const QString &text)
{
    m_listBox->addItem(text);
    return m_listBox->count() - 1;
}

CLexaraDoc *CListBoxBar::document() const
{
    return m_document;
}

void CListBoxBar::setDocument(CLexaraDoc *document)
{
    if (m_document == document)
        return;
    // Without this, the end of a document left earlier would still run DocumentClosed and empty a
    // list filled for its successor.
    if (m_document)
        disconnect(m_document, nullptr, this, nullptr);
    m_document = document;
    // Qt clears the QPointer before it emits destroyed, so DocumentClosed already sees a null
    // document().
    if (document)
        connect(document, &QObject::destroyed, this, [this] { DocumentClosed(); });
}
