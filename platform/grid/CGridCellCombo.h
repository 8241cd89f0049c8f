#pragma once

#include <QPointer>
#include <QStyledItemDelegate>

// The in-place editor of a grid's cells: a drop-down list for a combo cell (a closed list of
// the cell's options), the usual line edit for any other. It remembers the open editor, so
// that the grid can end an edit from outside.
class CGridCellCombo : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit CGridCellCombo(QObject *parent = nullptr);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

    QWidget *openEditor() const { return m_editor.data(); }

signals:
    // The user chose an option in an open combo editor; the choice is already in the model.
    void optionChosen(QWidget *editor);

private:
    mutable QPointer<QWidget> m_editor;
};
