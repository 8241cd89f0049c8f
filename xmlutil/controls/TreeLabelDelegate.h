#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QStyledItemDelegate>

class CTreeCtrlEx;

// The in-place label editor of a tree: remembers the open editor (for the clipboard
// commands) and hands the finished text to the tree, which decides whether it is taken.
class TreeLabelDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit TreeLabelDelegate(CTreeCtrlEx *tree);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

    QLineEdit *openEditor() const { return m_editor.data(); }

private:
    CTreeCtrlEx *m_tree;
    mutable QPointer<QLineEdit> m_editor;
};
