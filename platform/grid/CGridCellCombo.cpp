/*
 * Chooses the editor by the model's combo options and carries the value between cell and editor. A
 * choice in the list is written to the model at once, without waiting for the editor to close.
 */
#include "platform/grid/CGridCellCombo.h"

#include "platform/grid/GridModel.h"

#include <QComboBox>

CGridCellCombo::CGridCellCombo(QObject *parent) : QStyledItemDelegate(parent) {}

QWidget *CGridCellCombo::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                      const QModelIndex &index) const
{
    const QVariant options = index.data(GridModel::ComboOptionsRole);
    if (!options.isValid()) {
        m_editor = QStyledItemDelegate::createEditor(parent, option, index);
        return m_editor;
    }
    auto *combo = new QComboBox(parent);
    combo->setFrame(false);
    combo->addItems(options.toStringList());
    // The signals belong to the delegate, which createEditor() may not change otherwise.
    auto *self = const_cast<CGridCellCombo *>(this);
    // activated comes only from the user, not from setCurrentIndex(), so filling the editor stores
    // nothing. commitData must go first, because listeners of optionChosen expect the new value in
    // the model.
    connect(combo, &QComboBox::activated, self, [self, combo] {
        emit self->commitData(combo);
        emit self->optionChosen(combo);
    });
    m_editor = combo;
    return combo;
}

void CGridCellCombo::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    // A text that is not among the options gives index -1, so the list shows no choice.
    if (auto *combo = qobject_cast<QComboBox *>(editor))
        combo->setCurrentIndex(combo->findText(index.data(Qt::EditRole).toString(), Qt::MatchExactly));
    else
        QStyledItemDelegate::setEditorData(editor, index);
}

void CGridCellCombo::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *combo = qobject_cast<QComboBox *>(editor);
    // With no option chosen the cell keeps its old text.
    if (!combo)
        QStyledItemDelegate::setModelData(editor, model, index);
    else if (combo->currentIndex() >= 0)
        model->setData(index, combo->currentText(), Qt::EditRole);
}
