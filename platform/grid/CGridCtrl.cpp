/*
 * A table view that presents a GridModel in grid addresses, where fixed rows and columns count as
 * cells although Qt shows them as headers. Cell contents are read and changed through the model,
 * while widths, heights and hit tests convert between grid numbers and the view's sections by the
 * fixed counts. An edit runs from edit(), which records the cell and emits editBegun, to
 * closeEditor(), which emits editEnded; EndEditing() ends it from code. Focus moves are announced
 * by currentChanged(), or by SetFocusCell() itself for moves made there.
 */
#include "platform/grid/CGridCtrl.h"

#include "platform/grid/CGridCellCombo.h"
#include "platform/grid/GridModel.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QSignalBlocker>

CGridCtrl::CGridCtrl(QWidget *parent)
    : QTableView(parent)
    , m_model(new GridModel(this))
    , m_delegate(new CGridCellCombo(this))
{
    setModel(m_model);
    setItemDelegate(m_delegate);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                    | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    setDragEnabled(false);
    setSortingEnabled(false);
    // The headers lie outside the viewport, so their right clicks need a route of their own. The
    // point is mapped to the grid's coordinates, which GetCellFromPt() expects.
    for (QHeaderView *header : {horizontalHeader(), verticalHeader()}) {
        header->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(header, &QWidget::customContextMenuRequested, this, [this, header](const QPoint &pos) {
            const QPoint point = header->mapTo(this, pos);
            emit rightClicked(GetCellFromPt(point), mapToGlobal(point));
        });
    }
    // The signal carries only the editor, so the cell comes from m_editIndex, which edit() set
    // when the editor opened.
    connect(m_delegate, &CGridCellCombo::optionChosen, this,
            [this] { emit comboSelectionChanged(cellOf(m_editIndex)); });
    showFixedParts();
    addClipboardCommands();
}

CGridCtrl::~CGridCtrl() = default;

CCellID CGridCtrl::cellOf(const QModelIndex &index) const
{
    return m_model->cellOfIndex(index);
}

// Fixed rows and columns are the headers: shown only when the grid has them.
void CGridCtrl::showFixedParts()
{
    horizontalHeader()->setVisible(m_model->fixedRowCount() > 0);
    verticalHeader()->setVisible(m_model->fixedColumnCount() > 0);
}

void CGridCtrl::SetRowCount(int rows)
{
    m_model->setGridRowCount(rows);
    showFixedParts();
}

void CGridCtrl::SetColumnCount(int columns)
{
    m_model->setGridColumnCount(columns);
    showFixedParts();
}

bool CGridCtrl::SetFixedRowCount(int rows)
{
    // The headers are brought up to date whatever the model answered, and its answer is passed on.
    const bool done = m_model->setFixedRowCount(rows);
    showFixedParts();
    return done;
}

bool CGridCtrl::SetFixedColumnCount(int columns)
{
    const bool done = m_model->setFixedColumnCount(columns);
    showFixedParts();
    return done;
}

int CGridCtrl::GetRowCount() const
{
    return m_model->gridRowCount();
}

int CGridCtrl::GetColumnCount() const
{
    return m_model->gridColumnCount();
}

int CGridCtrl::GetFixedRowCount() const
{
    return m_model->fixedRowCount();
}

int CGridCtrl::GetFixedColumnCount() const
{
    return m_model->fixedColumnCount();
}

int CGridCtrl::InsertRow(const QString &heading, int before)
{
    return m_model->insertGridRow(before, heading);
}

bool CGridCtrl::DeleteRow(int row)
{
    return m_model->removeGridRow(row);
}

void CGridCtrl::DeleteNonFixedRows()
{
    m_model->removeNonFixedRows();
}

void CGridCtrl::SortTextItems(int column, bool ascending)
{
    m_model->sortRows(column, ascending);
}

bool CGridCtrl::SetItemText(int row, int column, const QString &text)
{
    // The change is made inside changeCell(), whose result is returned; the colour and state
    // setters work the same way.
    return m_model->changeCell(row, column, [&](GridCell &cell) { cell.text = text; });
}

QString CGridCtrl::GetItemText(int row, int column) const
{
    // The pointer can be null, which gives an empty text; the other getters fall back to a default
    // value likewise.
    const GridCell *cell = m_model->cell(row, column);
    return cell ? cell->text : QString();
}

bool CGridCtrl::SetItemBkColour(int row, int column, const QColor &colour)
{
    return m_model->changeCell(row, column, [&](GridCell &cell) { cell.background = colour; });
}

QColor CGridCtrl::GetItemBkColour(int row, int column) const
{
    const GridCell *cell = m_model->cell(row, column);
    return cell ? cell->background : QColor();
}

bool CGridCtrl::SetItemFgColour(int row, int column, const QColor &colour)
{
    return m_model->changeCell(row, column, [&](GridCell &cell) { cell.foreground = colour; });
}

bool CGridCtrl::SetItemState(int row, int column, GridCellState state)
{
    return m_model->changeCell(row, column, [&](GridCell &cell) { cell.state = state; });
}

GridCellState CGridCtrl::GetItemState(int row, int column) const
{
    const GridCell *cell = m_model->cell(row, column);
    return cell ? cell->state : GridCellState();
}

bool CGridCtrl::SetComboCell(int row, int column, const QStringList &options)
{
    // Fixed cells are refused before anything changes. For others, a new call replaces the former
    // options.
    if (m_model->isFixed(row, column))
        return false;
    return m_model->changeCell(row, column, [&](GridCell &cell) {
        cell.combo = true;
        cell.options = options;
    });
}

bool CGridCtrl::IsComboCell(int row, int column) const
{
    const GridCell *cell = m_model->cell(row, column);
    return cell && cell->combo;
}

QStringList CGridCtrl::GetComboOptions(int row, int column) const
{
    const GridCell *cell = m_model->cell(row, column);
    return cell ? cell->options : QStringList();
}

bool CGridCtrl::IsCellFixed(int row, int column) const
{
    return m_model->isFixed(row, column);
}

bool CGridCtrl::IsCellEditable(int row, int column) const
{
    // The view consults the same flags before it opens an editor, so the two agree.
    return m_model->flags(m_model->indexOfCell(row, column)).testFlag(Qt::ItemIsEditable);
}

// Fixed columns share the vertical header, so setting one of them sets the width of the whole
// header. Other columns become view sections: with 1 fixed column, column 3 is section 2. A column
// outside the grid gives false.
bool CGridCtrl::SetColumnWidth(int column, int width)
{
    if (column < 0 || column >= GetColumnCount())
        return false;
    if (column < GetFixedColumnCount())
        verticalHeader()->setFixedWidth(width);
    else
        setColumnWidth(column - GetFixedColumnCount(), width);
    return true;
}

// Works as SetColumnWidth() does, with the horizontal header's height for fixed rows: with 2 fixed
// rows, row 5 is section 3.
bool CGridCtrl::SetRowHeight(int row, int height)
{
    if (row < 0 || row >= GetRowCount())
        return false;
    if (row < GetFixedRowCount())
        horizontalHeader()->setFixedHeight(height);
    else
        setRowHeight(row - GetFixedRowCount(), height);
    return true;
}

void CGridCtrl::SetEditable(bool editable)
{
    m_model->setEditable(editable);
}

void CGridCtrl::SetListMode(bool listMode)
{
    setSelectionBehavior(listMode ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

void CGridCtrl::SetGridBkColor(const QColor &colour)
{
    QPalette colours = palette();
    // Base is the role a view's background is painted with, so the colour also shows where no cell
    // lies.
    colours.setColor(QPalette::Base, colour);
    setPalette(colours);
}

void CGridCtrl::SetTextBkColor(const QColor &colour)
{
    m_model->setTextBackground(colour);
}

CCellID CGridCtrl::GetFocusCell() const
{
    return cellOf(currentIndex());
}

// A caller filling the grid moves the focus to each new row. Told at once, the view would
// work out that row's position each time, which costs a pass over all rows while rows are
// being added; so the view hears of the move once, after the caller is done.
void CGridCtrl::SetFocusCell(const CCellID &cell)
{
    const QModelIndex index = m_model->indexOfCell(cell.row, cell.col);
    // No move means no signal, and an open editor stays open.
    if (index == currentIndex())
        return;
    // Ends the edit while its cell is still current, so the typed value is stored before the focus
    // leaves.
    EndEditing();
    // Only the first move of a series queues the call and notes the old index. Moves from row 1 to
    // 2 and on to 3 before the event loop runs give a single call, from 1 to 3.
    if (!m_focusCatchUp) {
        m_focusCatchUp = true;
        m_focusBefore = currentIndex();
        QMetaObject::invokeMethod(this, &CGridCtrl::catchUpWithFocus, Qt::QueuedConnection);
    }
    {
        // While blocked, the selection model does not tell even this view of the move, so the
        // repaint is left to catchUpWithFocus() and the signal is emitted below. An invalid index
        // clears the focus but leaves the selection as it is.
        const QSignalBlocker quiet(selectionModel());
        selectionModel()->setCurrentIndex(index,
                                          index.isValid() ? selectionCommand(index) : QItemSelectionModel::NoUpdate);
    }
    emit focusCellChanged(GetFocusCell());
}

void CGridCtrl::catchUpWithFocus()
{
    // Cleared first, so that a move made from here on queues a new call.
    m_focusCatchUp = false;
    viewport()->update();
    // Calls the base directly, because the override would emit focusCellChanged a second time.
    QTableView::currentChanged(currentIndex(), m_focusBefore);
}

// Takes a point in the grid's own coordinates, not the viewport's. A header hit gives row 0 or
// column 0, however many fixed ones there are: with 1 fixed column, section 2 of the top header
// gives (0, 3). A point outside the viewport and both headers gives the invalid cell.
CCellID CGridCtrl::GetCellFromPt(const QPoint &point) const
{
    const QPoint inViewport = viewport()->mapFrom(this, point);
    if (viewport()->rect().contains(inViewport))
        return cellOf(indexAt(inViewport));
    const QHeaderView *top = horizontalHeader();
    if (top->isVisible() && top->geometry().contains(point)) {
        const int section = top->logicalIndexAt(top->mapFrom(this, point));
        return section < 0 ? CCellID() : CCellID(0, section + GetFixedColumnCount());
    }
    const QHeaderView *side = verticalHeader();
    if (side->isVisible() && side->geometry().contains(point)) {
        const int section = side->logicalIndexAt(side->mapFrom(this, point));
        return section < 0 ? CCellID() : CCellID(section + GetFixedRowCount(), 0);
    }
    return {};
}

void CGridCtrl::EndEditing()
{
    QWidget *editor = m_delegate->openEditor();
    // A closed editor can exist until Qt gets round to deleting it, so the state is checked too.
    if (state() != QAbstractItemView::EditingState || !editor)
        return;
    // Storing must come before closing, which gives the editor up. NoHint keeps the view from
    // moving on to another cell.
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

bool CGridCtrl::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    const bool wasEditing = state() == QAbstractItemView::EditingState;
    if (!QTableView::edit(index, trigger, event))
        return false;
    // Success from the base does not prove that an editor opened, so the state before and after
    // decides. The index is stored before the signal, because closeEditor() needs it if a listener
    // ends the edit at once.
    if (!wasEditing && state() == QAbstractItemView::EditingState) {
        m_editIndex = index;
        emit editBegun(cellOf(index));
        dropDownOnClick(trigger);
    }
    return true;
}

// A drop-down cell opened with the mouse shows its list at once, as a combo box clicked does.
void CGridCtrl::dropDownOnClick(EditTrigger trigger)
{
    auto *combo = qobject_cast<QComboBox *>(m_delegate->openEditor());
    // Queued, so that the list opens after the current event has been handled.
    if (combo && (trigger == QAbstractItemView::DoubleClicked || trigger == QAbstractItemView::SelectedClicked))
        QMetaObject::invokeMethod(combo, &QComboBox::showPopup, Qt::QueuedConnection);
}

void CGridCtrl::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Closing may open the next cell's editor (Tab), which begins an edit of its own.
    const CCellID edited = cellOf(m_editIndex);
    // Cleared before the base call, since an edit begun in there stores its own index, which a
    // later reset would wipe. After Tab, editBegun for the next cell therefore comes before
    // editEnded for this one.
    m_editIndex = QPersistentModelIndex();
    QTableView::closeEditor(editor, hint);
    emit editEnded(edited);
}

// Runs for moves the selection model reports; those made by SetFocusCell() do not pass here, as
// the signals are blocked.
void CGridCtrl::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    emit focusCellChanged(cellOf(current));
}

void CGridCtrl::keyPressEvent(QKeyEvent *event)
{
    const std::pair<QKeySequence::StandardKey, void (CGridCtrl::*)()> clipboardKeys[] = {
        {QKeySequence::Copy, &CGridCtrl::CopyCells},
        {QKeySequence::Cut, &CGridCtrl::CutCells},
        {QKeySequence::Paste, &CGridCtrl::PasteCells},
    };
    // Comes first because the base class handles the copy key itself; a matched key goes no
    // further.
    for (const auto &[key, command] : clipboardKeys) {
        if (event->matches(key)) {
            (this->*command)();
            return;
        }
    }
    // Enter starts editing the focus cell, as F2 does.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // During an edit, or when the cell cannot be edited, Enter is left to the base class.
    if (enter && state() != QAbstractItemView::EditingState
        && edit(currentIndex(), QAbstractItemView::EditKeyPressed, event))
        return;
    QTableView::keyPressEvent(event);
}

void CGridCtrl::contextMenuEvent(QContextMenuEvent *event)
{
    // A mouse's point arrives in the viewport's coordinates, the keyboard's in the grid's; the
    // keyboard points at the focus cell when there is one.
    const bool keyboard = event->reason() == QContextMenuEvent::Keyboard;
    QPoint point = keyboard ? event->pos() : viewport()->mapTo(this, event->pos());
    // The centre of the focus cell is mapped to the grid's coordinates, so the lookup and the
    // global position below work alike for mouse and keyboard.
    if (keyboard && currentIndex().isValid())
        point = viewport()->mapTo(this, visualRect(currentIndex()).center());
    emit rightClicked(GetCellFromPt(point), mapToGlobal(point));
    // Accepting keeps the event from going on to the parent widget.
    event->accept();
}
