/*
 * Stores the grid's cells and shows them to Qt's views with the fixed row and column split off as
 * headers. Callers use grid coordinates, while a QModelIndex counts from the first scrolling cell;
 * indexOfCell() and cellOfIndex() convert by subtracting or adding the fixed counts. Changes of
 * shape or order are wrapped in the model's begin and end calls or in the layout signals, so views
 * and persistent indexes stay in step with m_rows. A user's edit comes in through setData() and
 * must pass acceptsText(), while changeCell() checks only that the cell exists.
 */
#include "platform/grid/GridModel.h"

#include <algorithm>
#include <numeric>

namespace {

constexpr qsizetype kShownLength = 4096;

// The digits from at on, without leading zeros; at moves past them.
QStringView takeNumber(const QString &text, qsizetype &at)
{
    // The last digit is kept even when it is a zero: "007" gives "7" and "000" gives "0", so a
    // number is never an empty run.
    while (at + 1 < text.size() && text[at] == QLatin1Char('0') && text[at + 1].isDigit())
        ++at;
    const qsizetype start = at;
    while (at < text.size() && text[at].isDigit())
        ++at;
    return QStringView(text).mid(start, at - start);
}

// Texts compare character by character, except that runs of digits compare by their value,
// so "10 Level" follows "9 Level" whatever the locale.
int compareTexts(const QString &a, const QString &b)
{
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            const QStringView x = takeNumber(a, i), y = takeNumber(b, j);
            // Without leading zeros the longer run is the larger number, and runs of equal length
            // compare digit by digit. Nothing is converted to an integer, so a long number cannot
            // overflow. In "file9" against "file10", one digit against two puts "file9" first.
            if (x.size() != y.size())
                return x.size() < y.size() ? -1 : 1;
            if (const int compared = x.compare(y))
                return compared;
        } else if (a[i] != b[j]) {
            return a[i] < b[j] ? -1 : 1;
        } else {
            ++i;
            ++j;
        }
    }
    // One text is used up here, and the one with characters left comes later: "ab" against "abc"
    // gives 0 - 1 = -1. Two texts used up together are equal, as "7" and "007" are.
    return int(i < a.size()) - int(j < b.size());
}

} // namespace

GridModel::GridModel(QObject *parent) : QAbstractTableModel(parent) {}

// Runs a change of the counts as a model reset. Moving the border between fixed and scrolling
// cells alters which cell an index means, so views have to start afresh, and persistent indexes
// become invalid.
void GridModel::resetTo(const std::function<void()> &change)
{
    beginResetModel();
    change();
    endResetModel();
}

void GridModel::setGridRowCount(int rows)
{
    rows = std::max(rows, 0);
    resetTo([&] {
        // Each row holds exactly m_columnCount cells. Other methods rely on this when they check a
        // column against the count and then index straight into the row.
        m_rows.resize(rows, emptyRow());
        m_fixedRows = std::min(m_fixedRows, rows);
    });
}

void GridModel::setGridColumnCount(int columns)
{
    resetTo([&] { resizeColumns(std::max(columns, 0)); });
}

// Announces nothing itself, so that setFixedColumnCount() can call it inside a reset that has
// already begun.
void GridModel::resizeColumns(int columns)
{
    m_columnCount = columns;
    for (auto &row : m_rows)
        row.resize(columns);
    m_fixedColumns = std::min(m_fixedColumns, columns);
}

bool GridModel::setFixedRowCount(int rows)
{
    if (rows < 0 || rows > MaxFixed)
        return false;
    resetTo([&] {
        // An empty grid given one fixed row grows to one grid row, which is the header, and
        // rowCount() stays 0.
        if (gridRowCount() < rows)
            m_rows.resize(rows, emptyRow());
        m_fixedRows = rows;
    });
    return true;
}

bool GridModel::setFixedColumnCount(int columns)
{
    if (columns < 0 || columns > MaxFixed)
        return false;
    resetTo([&] {
        if (m_columnCount < columns)
            resizeColumns(columns);
        m_fixedColumns = columns;
    });
    return true;
}

int GridModel::insertGridRow(int before, const QString &heading)
{
    // Appending is the fallback: with one fixed row and four rows in all, -1 and 0 both become 4.
    // The view is told of row 3, just past its rows 0 to 2.
    if (before < m_fixedRows || before > gridRowCount())
        before = gridRowCount();
    beginInsertRows({}, before - m_fixedRows, before - m_fixedRows);
    m_rows.insert(before, emptyRow());
    if (m_fixedColumns > 0)
        m_rows[before][0].text = heading;
    endInsertRows();
    return before;
}

bool GridModel::removeGridRow(int row)
{
    if (row < m_fixedRows || row >= gridRowCount())
        return false;
    beginRemoveRows({}, row - m_fixedRows, row - m_fixedRows);
    m_rows.removeAt(row);
    endRemoveRows();
    return true;
}

void GridModel::removeNonFixedRows()
{
    // With no scrolling row the range below would run from 0 to -1, which beginRemoveRows() does
    // not allow.
    if (gridRowCount() == m_fixedRows)
        return;
    beginRemoveRows({}, 0, rowCount() - 1);
    m_rows.resize(m_fixedRows);
    endRemoveRows();
}

void GridModel::sortRows(int column, bool ascending)
{
    if (column < 0 || column >= m_columnCount || rowCount() < 2)
        return;
    // The row numbers are sorted rather than the rows, because the old numbers are needed
    // afterwards to move the persistent indexes. They are grid rows: with one fixed row and three
    // others the list starts as 1, 2, 3.
    std::vector<int> order(rowCount());
    std::iota(order.begin(), order.end(), m_fixedRows);
    // Both directions use a strict comparison, so equal texts are "not less" either way round and
    // stable_sort keeps their order when descending as well. Reversing an ascending result would
    // turn them around.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const int compared = compareTexts(m_rows[a][column].text, m_rows[b][column].text);
        return ascending ? compared < 0 : compared > 0;
    });

    // Must be sent while m_rows still has the old order: selection models save their state as
    // persistent indexes at this point, and those are moved below.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<int> newRowOf(m_rows.size());
    QList<QList<GridCell>> sorted = m_rows.mid(0, m_fixedRows);
    for (int row : order) {
        // The size before the append is the row's new grid number. With the texts c, a, b in grid
        // rows 1 to 3 the order is 2, 3, 1, so row 2 moves to 1, row 3 to 2 and row 1 to 3.
        newRowOf[row] = static_cast<int>(sorted.size());
        sorted.append(m_rows[row]);
    }
    m_rows = std::move(sorted);
    QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    // An index counts scrolling rows and newRowOf counts grid rows, so the fixed count is added
    // for the lookup and taken off the result. An invalid index still gets an entry, because the
    // two lists are matched by position.
    for (const QModelIndex &index : from)
        to.append(index.isValid() ? this->index(newRowOf[index.row() + m_fixedRows] - m_fixedRows, index.column())
                                  : QModelIndex());
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

bool GridModel::contains(int row, int column) const
{
    return row >= 0 && row < gridRowCount() && column >= 0 && column < m_columnCount;
}

bool GridModel::isFixed(int row, int column) const
{
    // Tests only the borders, not the grid's far edges: a row past the end is not fixed. Callers
    // therefore combine it with contains() or cell().
    return row < m_fixedRows || column < m_fixedColumns;
}

const GridCell *GridModel::cell(int row, int column) const
{
    // The pointer leads into m_rows, so it must not be kept across a change to the rows or cells.
    return contains(row, column) ? &m_rows[row][column] : nullptr;
}

bool GridModel::changeCell(int row, int column, const std::function<void(GridCell &)> &change)
{
    if (!contains(row, column))
        return false;
    change(m_rows[row][column]);
    // The signal goes to the part of the view that shows the cell, with the section counted as the
    // view does. The corner cell, fixed both ways, belongs to neither header and sends none.
    if (row < m_fixedRows && column >= m_fixedColumns)
        emit headerDataChanged(Qt::Horizontal, column - m_fixedColumns, column - m_fixedColumns);
    else if (column < m_fixedColumns && row >= m_fixedRows)
        emit headerDataChanged(Qt::Vertical, row - m_fixedRows, row - m_fixedRows);
    else if (!isFixed(row, column)) {
        const QModelIndex changed = indexOfCell(row, column);
        emit dataChanged(changed, changed);
    }
    return true;
}

bool GridModel::acceptsText(int row, int column, const QString &text) const
{
    const GridCell *target = cell(row, column);
    // The options are compared exactly, case included, and a combo cell can be emptied only if an
    // empty text is among them.
    return target && m_editable && !isFixed(row, column) && !target->isReadOnly()
           && (!target->combo || target->options.contains(text));
}

void GridModel::setEditable(bool editable)
{
    // Views ask for flags as they need them: nothing to announce.
    m_editable = editable;
}

void GridModel::setTextBackground(const QColor &colour)
{
    m_textBackground = colour;
    // Without a scrolling cell there are no corner indexes to send. The headers need no notice,
    // since headerData() answers for the display text alone.
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::BackgroundRole});
}

QModelIndex GridModel::indexOfCell(int row, int column) const
{
    if (!contains(row, column) || isFixed(row, column))
        return {};
    return index(row - m_fixedRows, column - m_fixedColumns);
}

CCellID GridModel::cellOfIndex(const QModelIndex &index) const
{
    // An index of another model, such as a proxy, is turned away because its row and column may
    // mean something else there.
    if (!index.isValid() || index.model() != this)
        return {};
    return {index.row() + m_fixedRows, index.column() + m_fixedColumns};
}

int GridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : gridRowCount() - m_fixedRows;
}

int GridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columnCount - m_fixedColumns;
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    const CCellID at = cellOfIndex(index);
    const GridCell *shown = cell(at.row, at.col);
    if (!shown)
        return {};
    switch (role) {
    // A cell shows the start of a long text: laying out megabytes to elide them would stall
    // every repaint. The whole text is still there to edit and to read back.
    case Qt::DisplayRole: return shown->text.size() > kShownLength ? shown->text.left(kShownLength) : shown->text;
    case Qt::EditRole: return shown->text;
    case Qt::BackgroundRole: {
        const QColor background = shown->background.isValid() ? shown->background : m_textBackground;
        return background.isValid() ? QVariant(background) : QVariant();
    }
    case Qt::ForegroundRole: return shown->foreground.isValid() ? QVariant(shown->foreground) : QVariant();
    case ComboOptionsRole: return shown->combo ? QVariant(shown->options) : QVariant();
    default: return {};
    }
}

bool GridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const CCellID at = cellOfIndex(index);
    const QString text = value.toString();
    if (role != Qt::EditRole || !acceptsText(at.row, at.col, text))
        return false;
    return changeCell(at.row, at.col, [&](GridCell &target) { target.text = text; });
}

Qt::ItemFlags GridModel::flags(const QModelIndex &index) const
{
    const CCellID at = cellOfIndex(index);
    const GridCell *shown = cell(at.row, at.col);
    if (!shown)
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // No test for fixed cells is needed, as an index can only address the scrolling part.
    if (m_editable && !shown->isReadOnly())
        result |= Qt::ItemIsEditable;
    return result;
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    // Headings come from grid row 0 and grid column 0. With one fixed column, horizontal section 0
    // is the cell in row 0, column 1, so the corner cell is never asked for.
    const GridCell *heading = orientation == Qt::Horizontal
                                  ? (m_fixedRows > 0 ? cell(0, section + m_fixedColumns) : nullptr)
                                  : (m_fixedColumns > 0 ? cell(section + m_fixedRows, 0) : nullptr);
    return heading ? QVariant(heading->text) : QVariant();
}
