/*
 * Tracks the line editor opened for a tree label and passes its text to the tree instead of
 * writing it to the model.
 */
#include "xmlutil/controls/TreeLabelDelegate.h"

#include "xmlutil/controls/CTreeCtrlEx.h"

TreeLabelDelegate::TreeLabelDelegate(CTreeCtrlEx *tree) : QStyledItemDelegate(tree), m_tree(tree) {}

QWidget *TreeLabelDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                         const QModelIndex &index) const
{
    QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
    // Null if the editor is no line edit; QPointer also clears itself when the editor is
    // destroyed.
    m_editor = qobject_cast<QLineEdit *>(editor);
    return editor;
}

void TreeLabelDelegate::setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const
{
    auto *line = qobject_cast<QLineEdit *>(editor);
    if (line)
        m_tree->labelEdited(index, line->text());
}
