#pragma once

#include "platform/framework/CommandTarget.h"
#include "platform/grid/CCellID.h"
#include "platform/grid/GridCell.h"

#include <QPersistentModelIndex>
#include <QTableView>

class CGridCellCombo;
class GridModel;
class QLineEdit;

// A grid of text cells with at most one fixed (header) row and one fixed column, editable in
// place, with drop-down cells offering closed lists. Every address is in grid coordinates:
// with a fixed row, row 0 is the header and the cells start at row 1. Enter, F2, a double
// click or typing edits the focus cell.
//
// It takes the clipboard commands itself (copy, cut and paste of the selected block of cells
// as tab-separated text; inside an open editor, of the editor's text), so a view that shows
// it offers each command to the grid first.
class CGridCtrl : public QTableView, public fw::CommandTarget
{
    Q_OBJECT

public:
    explicit CGridCtrl(QWidget *parent = nullptr);
    ~CGridCtrl() override;

    void SetRowCount(int rows);
    void SetColumnCount(int columns);
    // At most one of each; false (nothing changed) for more.
    bool SetFixedRowCount(int rows);
    bool SetFixedColumnCount(int columns);
    int GetRowCount() const;
    int GetColumnCount() const;
    int GetFixedRowCount() const;
    int GetFixedColumnCount() const;

    // Inserts an empty row before the given non-fixed row, or appends it when before is not
    // one; heading is the fixed column's text. The new row's index.
    int InsertRow(const QString &heading = QString(), int before = -1);
    // False for a fixed row or a row outside the grid.
    bool DeleteRow(int row);
    void DeleteNonFixedRows();
    // Orders the non-fixed rows by one column's text, numbers in it by value (equal texts keep
    // their order).
    void SortTextItems(int column, bool ascending = true);

    // The setters answer false for a cell outside the grid. An invalid colour gives the
    // cell the grid's default back.
    bool SetItemText(int row, int column, const QString &text);
    QString GetItemText(int row, int column) const;
    bool SetItemBkColour(int row, int column, const QColor &colour = QColor());
    QColor GetItemBkColour(int row, int column) const;
    bool SetItemFgColour(int row, int column, const QColor &colour = QColor());
    bool SetItemState(int row, int column, GridCellState state);
    GridCellState GetItemState(int row, int column) const;
    // Makes the cell a drop-down over the options (again, to change them; its text stays).
    // False, the cell left as it was, for a fixed cell or one outside the grid.
    bool SetComboCell(int row, int column, const QStringList &options);
    bool IsComboCell(int row, int column) const;
    QStringList GetComboOptions(int row, int column) const;
    bool IsCellFixed(int row, int column) const;
    // Whether the user may edit the cell in place: a writable, non-fixed cell of an editable grid.
    bool IsCellEditable(int row, int column) const;

    bool SetColumnWidth(int column, int width);
    bool SetRowHeight(int row, int height);
    void SetEditable(bool editable);
    // List mode selects whole rows.
    void SetListMode(bool listMode);
    // The grid's background outside the cells, and the cells' default background.
    void SetGridBkColor(const QColor &colour);
    void SetTextBkColor(const QColor &colour);

    // The focus cell is never a fixed cell; an invalid or fixed address clears it. Moving it
    // ends an open edit.
    CCellID GetFocusCell() const;
    void SetFocusCell(const CCellID &cell);
    // The cell under a point in this widget's coordinates (a fixed cell over the headers);
    // invalid outside the cells.
    CCellID GetCellFromPt(const QPoint &point) const;
    // Ends an open in-place edit, keeping what was typed or chosen.
    void EndEditing();

    void CopyCells();
    void CutCells();
    void PasteCells();

signals:
    void focusCellChanged(const CCellID &cell);
    void editBegun(const CCellID &cell);
    // After every in-place edit, however it ended, and for every cell a cut or paste changed.
    void editEnded(const CCellID &cell);
    // The user chose an option of a combo cell (already in the cell; the editor stays open).
    void comboSelectionChanged(const CCellID &cell);
    // A right click or the context-menu key; the cell is invalid outside the cells.
    void rightClicked(const CCellID &cell, const QPoint &globalPos);

protected:
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    CCellID cellOf(const QModelIndex &index) const;
    void showFixedParts();
    void catchUpWithFocus();
    void dropDownOnClick(EditTrigger trigger);
    void addClipboardCommands();
    // The open editor when it is a line edit (its own clipboard commands apply).
    QLineEdit *openLineEditor() const;
    // The smallest block of cells (x column, y row) holding the selection; empty without one.
    QRect selectedBlock() const;
    // Puts text into a cell as the user's edit would; false when the cell does not take it.
    bool putUserText(int row, int column, const QString &text);

    GridModel *m_model;
    CGridCellCombo *m_delegate;
    QPersistentModelIndex m_editIndex;
    bool m_focusCatchUp = false;
    QPersistentModelIndex m_focusBefore;
};
