#pragma once

#include "platform/grid/CCellID.h"
#include "platform/grid/GridCell.h"

#include <QAbstractTableModel>
#include <QList>
#include <functional>

// The cells of a grid, addressed in grid coordinates (fixed rows and columns first). The
// table a view sees is the scrolling part only: a fixed row is the horizontal header and a
// fixed column the vertical one, so that they stay in place while the cells scroll.
class GridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // A combo cell's options, as a QStringList; nothing for a plain cell.
    static constexpr int ComboOptionsRole = Qt::UserRole + 1;
    // The most fixed rows (and fixed columns) a grid has: one header each way.
    static constexpr int MaxFixed = 1;

    explicit GridModel(QObject *parent = nullptr);

    int gridRowCount() const { return static_cast<int>(m_rows.size()); }
    int gridColumnCount() const { return m_columnCount; }
    int fixedRowCount() const { return m_fixedRows; }
    int fixedColumnCount() const { return m_fixedColumns; }
    // The fixed counts never exceed the counts: fewer rows drop fixed ones, more fixed rows
    // add rows.
    void setGridRowCount(int rows);
    void setGridColumnCount(int columns);
    bool setFixedRowCount(int rows);
    bool setFixedColumnCount(int columns);

    // Inserts a row of plain, empty cells before the given non-fixed row, or at the end when
    // before is not one; heading goes into the fixed column. The new row's index.
    int insertGridRow(int before, const QString &heading);
    bool removeGridRow(int row);
    void removeNonFixedRows();
    // Orders the non-fixed rows by the text of one column, numbers in it by value; rows with
    // equal texts keep their order.
    void sortRows(int column, bool ascending);

    bool contains(int row, int column) const;
    bool isFixed(int row, int column) const;
    // nullptr outside the grid.
    const GridCell *cell(int row, int column) const;
    // Changes one cell and tells the views; false outside the grid.
    bool changeCell(int row, int column, const std::function<void(GridCell &)> &change);
    // Whether a user may put the text into the cell: a writable, non-fixed cell of an
    // editable grid, and for a combo cell one of its options.
    bool acceptsText(int row, int column, const QString &text) const;

    void setEditable(bool editable);
    // The background of cells that have no colour of their own; invalid: the palette's.
    void setTextBackground(const QColor &colour);

    QModelIndex indexOfCell(int row, int column) const;
    CCellID cellOfIndex(const QModelIndex &index) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<GridCell> emptyRow() const { return QList<GridCell>(m_columnCount); }
    void resetTo(const std::function<void()> &change);
    void resizeColumns(int columns);

    QList<QList<GridCell>> m_rows;
    int m_columnCount = 0;
    int m_fixedRows = 0;
    int m_fixedColumns = 0;
    bool m_editable = true;
    QColor m_textBackground;
};
