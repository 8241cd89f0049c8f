/*
 * Copies, cuts and pastes grid cells, and keeps those commands enabled only when they have
 * something to work on. Each operation first asks openLineEditor() and hands the work to that
 * editor when there is one; otherwise it acts on the selected cells. Copying writes the block
 * around the selection as tab-separated lines, and pasting splits such text back into rows and
 * sets it down cell by cell. Cut and paste go through putUserText(), so the model's rules for user
 * edits apply and editEnded is sent for each cell that takes its text.
 */
#include "platform/grid/CGridCtrl.h"

#include "platform/framework/CommandId.h"
#include "platform/grid/CGridCellCombo.h"
#include "platform/grid/GridModel.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>

namespace {

QString clipboardText()
{
    return QApplication::clipboard()->text();
}

// Rows of cells from tab-separated text; a final line break ends the last row, it does not
// start another.
QList<QStringList> cellsOfText(const QString &text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    QList<QStringList> rows;
    // Spreadsheets often end their lines with a carriage return and a line feed: "a\tb\r\nc\r\n"
    // gives the rows {a, b} and {c}, with no "\r" left in the last cell of a row.
    for (QString &line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        rows.append(line.split(QLatin1Char('\t')));
    }
    return rows;
}

} // namespace

void CGridCtrl::addClipboardCommands()
{
    addCommand(fw::cmd::EditCopy, [this] { CopyCells(); });
    addCommand(fw::cmd::EditCut, [this] { CutCells(); });
    addCommand(fw::cmd::EditPaste, [this] { PasteCells(); });
    addCommand(fw::cmd::EditSelectAll, [this] { selectAll(); });
    const auto whenSomethingToCopy = [this](fw::CommandState &state) {
        state.enable(openLineEditor() || !selectedBlock().isEmpty());
    };
    addUpdate(fw::cmd::EditCopy, whenSomethingToCopy);
    addUpdate(fw::cmd::EditCut, whenSomethingToCopy);
    addUpdate(fw::cmd::EditPaste, [this](fw::CommandState &state) {
        state.enable(!clipboardText().isEmpty() && (openLineEditor() || GetFocusCell().IsValid()));
    });
}

QLineEdit *CGridCtrl::openLineEditor() const
{
    if (state() != QAbstractItemView::EditingState)
        return nullptr;
    // An open editor of any other class gives nullptr too, and the clipboard commands then act on
    // the selected cells.
    return qobject_cast<QLineEdit *>(m_delegate->openEditor());
}

QRect CGridCtrl::selectedBlock() const
{
    QRect block;
    for (const QModelIndex &index : selectionModel()->selectedIndexes()) {
        const CCellID cell = cellOf(index);
        block |= QRect(cell.col, cell.row, 1, 1);
    }
    return block;
}

bool CGridCtrl::putUserText(int row, int column, const QString &text)
{
    // Fixed and read-only cells, addresses beyond the edge and texts that a combo cell does not
    // list stop here, before anything is written or signalled.
    if (!m_model->acceptsText(row, column, text))
        return false;
    SetItemText(row, column, text);
    emit editEnded(CCellID(row, column));
    return true;
}

void CGridCtrl::CopyCells()
{
    if (QLineEdit *editor = openLineEditor()) {
        editor->copy();
        return;
    }
    const QRect block = selectedBlock();
    if (block.isEmpty())
        return;
    QStringList lines;
    for (int row = block.top(); row <= block.bottom(); ++row) {
        QStringList cells;
        // An unselected cell inside the block is copied as empty text, so the others keep their
        // columns: with only the first and third of three cells selected, the line is "a\t\tc".
        for (int column = block.left(); column <= block.right(); ++column)
            cells.append(selectionModel()->isSelected(m_model->indexOfCell(row, column)) ? GetItemText(row, column)
                                                                                         : QString());
        lines.append(cells.join(QLatin1Char('\t')));
    }
    QApplication::clipboard()->setText(lines.join(QLatin1Char('\n')));
}

void CGridCtrl::CutCells()
{
    if (QLineEdit *editor = openLineEditor()) {
        editor->cut();
        return;
    }
    CopyCells();
    // CopyCells() has already taken every selected text, so a cell that refuses to be emptied is
    // copied but keeps its text.
    for (const QModelIndex &index : selectionModel()->selectedIndexes()) {
        const CCellID cell = cellOf(index);
        putUserText(cell.row, cell.col, QString());
    }
}

// From the top left of the selection (or the focus cell) on; cells that do not take their
// text keep theirs, and text beyond the grid's edge is dropped.
void CGridCtrl::PasteCells()
{
    if (QLineEdit *editor = openLineEditor()) {
        editor->paste();
        return;
    }
    const QRect block = selectedBlock();
    // QRect has rows as y and columns as x, while CCellID takes the row first.
    const CCellID start = block.isEmpty() ? GetFocusCell() : CCellID(block.top(), block.left());
    if (!start.IsValid())
        return;
    const QList<QStringList> rows = cellsOfText(clipboardText());
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            putUserText(start.row + r, start.col + c, rows[r][c]);
}
