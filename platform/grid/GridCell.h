#pragma once

#include <QColor>
#include <QFlags>
#include <QString>
#include <QStringList>

enum class GridCellStateFlag : unsigned {
    ReadOnly = 0x1,
};
Q_DECLARE_FLAGS(GridCellState, GridCellStateFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(GridCellState)

// What one cell holds. An invalid colour means "the grid's default"; a combo cell offers a
// closed list of texts.
struct GridCell
{
    QString text;
    QColor background;
    QColor foreground;
    GridCellState state;
    bool combo = false;
    QStringList options;

    bool isReadOnly() const { return state.testFlag(GridCellStateFlag::ReadOnly); }
};
