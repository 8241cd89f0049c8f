/*
 * Puts up the dialog that looks for a typed text in the active document's tree view, limited to
 * the node kinds whose boxes are checked. Find Next trims the text, adds it to the drop-down and
 * passes it with the five check states to the tree's FindNext, starting from the root item.
 * Closing the dialog resets the tree's search and writes the drop-down's entries back to the
 * caller's history, which is held by reference and so must outlive the dialog.
 */
#include "tools/find/CFindInXMLDlg.h"

#include "platform/framework/Document.h"
#include "platform/framework/Guarded.h"
#include "tools/find/FindTextCombo.h"
#include "views/tree/CLexaraTreeView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// These values index KindLabels and also m_kinds, since the constructor adds one box per label in
// the same order. Change the enum and the labels together.
enum Kind { Element, AttributeName, AttributeValue, Text, Comment };
const char *const KindLabels[] = {"Element", "Attribute Name", "Attribute Value", "Text", "Comment"};

} // namespace

CFindInXMLDlg::CFindInXMLDlg(QStringList &history, ActiveXmlDocument activeDocument, QWidget *parent)
    : QDialog(parent)
    , m_history(history)
    , m_activeDocument(std::move(activeDocument))
    , m_text(createFindTextCombo(history, this))
{
    setWindowTitle(QStringLiteral("Find in XML"));
    // Qt deletes the object on closing, so it must be created with new, never on the stack.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *kinds = new QGroupBox(QStringLiteral("Type"), this);
    auto *kindLayout = new QVBoxLayout(kinds);
    for (const char *label : KindLabels) {
        auto *box = new QCheckBox(QString::fromLatin1(label), kinds);
        box->setChecked(true);
        kindLayout->addWidget(box);
        m_kinds << box;
    }
    auto *buttons = new QDialogButtonBox(Qt::Vertical, this);
    QPushButton *findNext = buttons->addButton(QStringLiteral("Find Next"), QDialogButtonBox::ActionRole);
    findNext->setDefault(true);
    connect(findNext, &QPushButton::clicked, this, &CFindInXMLDlg::OnFindNext);
    connect(buttons->addButton(QStringLiteral("Select All"), QDialogButtonBox::ActionRole), &QPushButton::clicked, this,
            &CFindInXMLDlg::OnSelectAll);
    connect(buttons->addButton(QStringLiteral("Clear All"), QDialogButtonBox::ActionRole), &QPushButton::clicked, this,
            &CFindInXMLDlg::OnClearAll);
    connect(buttons->addButton(QDialogButtonBox::Cancel), &QPushButton::clicked, this, &CFindInXMLDlg::reject);

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Name"), m_text);
    fields->addRow(kinds);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(buttons);
}

void CFindInXMLDlg::setAllKinds(bool on)
{
    for (QCheckBox *box : std::as_const(m_kinds))
        box->setChecked(on);
}

void CFindInXMLDlg::OnSelectAll()
{
    setAllKinds(true);
}

void CFindInXMLDlg::OnClearAll()
{
    setAllKinds(false);
}

bool CFindInXMLDlg::kind(int index) const
{
    return m_kinds.at(index)->isChecked();
}

// MatchFixedString ignores case: with "Book" in the list, "book" is not added again. A new text
// goes to the top, ahead of the sorted older ones.
void CFindInXMLDlg::rememberText(const QString &text)
{
    if (m_text->findText(text, Qt::MatchFixedString) < 0)
        m_text->insertItem(0, text);
}

void CFindInXMLDlg::OnFindNext()
{
    const QString text = typedFindText(*m_text);
    if (text.isEmpty())
        return;
    rememberText(text);
    fw::guarded([&] {
        CLexaraTreeView *tree = treeViewOf(m_activeDocument());
        if (!tree)
            return;
        // Comment comes before Text here, the reverse of the enum's order. Both are plain bools,
        // so swapping them would still compile.
        tree->FindNext(tree->GetRootItem(), text, 0, QString(), 0, 1, 0, kind(Element), kind(AttributeName),
                       kind(AttributeValue), kind(Comment), kind(Text));
    });
}

void CFindInXMLDlg::reject()
{
    if (CLexaraTreeView *tree = treeViewOf(m_activeDocument()))
        tree->ResetSearch();
    // The drop-down started as a copy of the history, so clearing first loses no earlier text and
    // avoids duplicates.
    m_history.clear();
    for (int i = 0; i < m_text->count(); ++i)
        m_history << m_text->itemText(i);
    QDialog::reject();
}
