// Figures for the grid: an element's 10,000 attributes shown as rows the way the property
// grid fills them (a row appended, a drop-down Type cell, name and value, the focus moved to
// the new row), the first paint, and clearing the rows again. Goal: the fill and paint under
// 200 ms. Run a release build offscreen: QT_QPA_PLATFORM=offscreen bench_grid

#include "platform/grid/CGridCtrl.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    constexpr int Rows = 10000;
    const QStringList kinds{"Attribute", "Text", "Comment", "ProcessInstruction", "CDATASection"};

    CGridCtrl grid;
    grid.SetColumnCount(3);
    grid.SetFixedRowCount(1);
    grid.resize(400, 300);
    grid.show();
    QCoreApplication::processEvents();

    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < Rows; ++i) {
        const int row = grid.InsertRow();
        grid.SetComboCell(row, 0, kinds);
        grid.SetItemText(row, 0, kinds.first());
        grid.SetItemText(row, 1, QStringLiteral("attribute%1").arg(i));
        grid.SetItemText(row, 2, QStringLiteral("value %1").arg(i));
        grid.SetFocusCell({row, 1});
    }
    const double fill = timer.nsecsElapsed() / 1e6;
    timer.restart();
    grid.repaint();
    QCoreApplication::processEvents();
    const double paint = timer.nsecsElapsed() / 1e6;
    timer.restart();
    grid.DeleteNonFixedRows();
    QCoreApplication::processEvents();
    const double clear = timer.nsecsElapsed() / 1e6;

    std::printf("grid, %d rows:\n  fill %8.1f ms\n  paint %7.1f ms\n  clear %7.1f ms\n", Rows, fill, paint, clear);
    return 0;
}
