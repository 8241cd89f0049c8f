/*
 * Checks CGridCtrl, a Qt table widget that addresses its cells by row and column with the fixed
 * ones counted in, while its model counts data cells alone. Most tests build their grid through
 * the Grid fixture, drive it by synthetic keys, clicks, sent events or direct calls, and then
 * compare cell texts, the focus cell and recorded signals. Both ways of counting occur side by
 * side: with one header row, grid row r is model row r - 1. An edit lives in a separate editor
 * widget, so its text reaches the cell only when the edit is committed.
 */
#include "platform/grid/CGridCtrl.h"
#include "tests/support/TestMain.h"

#include "platform/framework/CommandId.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

// Lets a CCellID travel in a QVariant, which the QFETCH columns and cellIn() rely on.
Q_DECLARE_METATYPE(CCellID)

namespace {

// A shown grid with a header row "A", "B", "C" and data rows whose cells read "<row>,<col>".
struct Grid
{
    // Held by value, so the widget and an editor still open in it go away with the fixture at the
    // end of the test.
    CGridCtrl grid;

    // With dataRows 3 the grid ends up with four rows and the texts "1,0" to "3,2"; with 0 it
    // holds the header alone, for tests that fill in their own rows.
    explicit Grid(int dataRows = 3)
    {
        grid.SetColumnCount(3);
        // The fixed row must exist before the loops: the header texts go into grid row 0, and
        // InsertRow() then hands out rows from 1.
        grid.SetFixedRowCount(1);
        for (int col = 0; col < 3; ++col)
            grid.SetItemText(0, col, QString(QChar('A' + col)));
        for (int i = 0; i < dataRows; ++i) {
            // The cell texts use the returned grid row, so a text names the address at which it
            // was created. After an insertion, deletion or sort it still tells which row it came
            // from.
            const int row = grid.InsertRow();
            for (int col = 0; col < 3; ++col)
                grid.SetItemText(row, col, QStringLiteral("%1,%2").arg(row).arg(col));
        }
        // focusCellAndHitTest() probes (390, 290) as a point inside the widget but off the cells,
        // so a change of this size has to be matched there.
        grid.resize(400, 300);
        grid.show();
        grid.activateWindow();
        // Tests read item positions and send input right after construction, which needs a window
        // that is laid out and on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
    }

    // Gives the point in the grid widget's coordinates: visualRect() works in those of the
    // viewport, and mapTo() adds the offset that the header takes. GetCellFromPt() takes the
    // result as it is, while tests that send mouse events to the viewport turn it back with
    // mapFrom().
    QPoint centreOf(int row, int col) const
    {
        // Grid row 3 is model row 2 here. The column needs no shift, since the fixture sets no
        // fixed column.
        const QModelIndex index = grid.model()->index(row - grid.GetFixedRowCount(), col);
        return grid.viewport()->mapTo(&grid, grid.visualRect(index).center());
    }

    // The open in-place editor; a closed one lingers hidden until it is deleted.
    template <typename Editor = QWidget>
    Editor *editor() const
    {
        // The search stops at direct children so that a widget nested inside an editor is not
        // mistaken for an editor.
        for (Editor *child : grid.viewport()->findChildren<Editor *>(QString(), Qt::FindDirectChildrenOnly))
            if (child->isVisible())
                return child;
        return nullptr;
    }
    // Null also when the open editor is of another type, so a check on the result tells which kind
    // of editor the cell opened.
    QComboBox *combo() const { return editor<QComboBox>(); }
    QLineEdit *lineEdit() const { return editor<QLineEdit>(); }

    // Starts at grid row 1, so header texts stay out of the expected lists. An empty cell still
    // takes its place as an empty string.
    QStringList column(int col) const
    {
        QStringList texts;
        for (int row = 1; row < grid.GetRowCount(); ++row)
            texts.append(grid.GetItemText(row, col));
        return texts;
    }
};

// The cell the spied signal named last.
CCellID cellIn(const QSignalSpy &spy)
{
    // The address is the signal's first argument. last() needs at least one recorded emission, so
    // call this after an action that must have emitted.
    return spy.last().at(0).value<CCellID>();
}

} // namespace

// QtTest runs the private slots as tests. A slot whose name ends in _data supplies the rows for
// the test named before that ending, which then runs once for each row.
class TestGrid : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this before each test and each data row. Text copied by one test would
    // otherwise enable a paste in a later one, and clipboardCommandsNeedSomethingToWorkOn() counts
    // on an empty clipboard.
    void init() { QApplication::clipboard()->clear(); }

    // The header row is the table's header; rows are counted with it.
    void headerRowAndRowsKeepGridCoordinates()
    {
        Grid g(2);
        CGridCtrl &grid = g.grid;
        // One header row and two data rows make 3 in the grid's count, where the model reports 2.
        QCOMPARE(grid.GetRowCount(), 3);
        QCOMPARE(grid.model()->rowCount(), 2);
        QCOMPARE(grid.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("B"));
        QVERIFY(grid.horizontalHeader()->isVisible());
        QVERIFY(!grid.verticalHeader()->isVisible());
        QVERIFY(grid.IsCellFixed(0, 2));
        QVERIFY(!grid.IsCellFixed(1, 0));

        // The empty row goes in right below the header and pushes the old rows to 2 and 3. Their
        // texts remain "1,0" and "2,0", which shows where they went.
        QCOMPARE(grid.InsertRow(QString(), 1), 1);
        QCOMPARE(g.column(0), (QStringList{QString(), "1,0", "2,0"}));
        // The grid has four rows now, so 1 to 3 may be deleted: 0 is the header and 4 is one past
        // the end. Row 2 holds "1,0" after the insertion, and that is the text that disappears.
        QVERIFY(!grid.DeleteRow(0));
        QVERIFY(!grid.DeleteRow(4));
        QVERIFY(grid.DeleteRow(2));
        QCOMPARE(g.column(0), (QStringList{QString(), "2,0"}));

        // A refused count leaves the old one in force.
        QVERIFY(!grid.SetFixedRowCount(2));
        QCOMPARE(grid.GetFixedRowCount(), 1);
        grid.DeleteNonFixedRows();
        QCOMPARE(grid.GetRowCount(), 1);
        QCOMPARE(grid.GetItemText(0, 0), QStringLiteral("A"));
        // With the header alone left, reading outside the grid gives an empty string and writing
        // to the missing row 1 reports false.
        QCOMPARE(grid.GetItemText(5, 5), QString());
        QVERIFY(!grid.SetItemText(1, 0, "x"));
    }

    // A cell shows the start of a text of megabytes; the whole text stays to edit and read back.
    void longTextShowsItsStart()
    {
        Grid g(1);
        // 1 << 20 is 1,048,576 characters, far more than the 4096 that the display role hands out.
        const QString text(1 << 20, u'x');
        QVERIFY(g.grid.SetItemText(1, 2, text));
        const QModelIndex index = g.grid.model()->index(0, 2);
        QCOMPARE(index.data(Qt::DisplayRole).toString().size(), 4096);
        // The edit role must not be cut: an editor filled with the short text could write it back
        // and lose the rest.
        QCOMPARE(index.data(Qt::EditRole).toString(), text);
        QCOMPARE(g.grid.GetItemText(1, 2), text);
    }

    // There is no fixed row here, so the first InsertRow() returns 0 and grid rows equal model
    // rows. Grid column 0 turns into the vertical header, which leaves one model column: grid
    // column 1 is model column 0.
    void fixedColumnIsTheRowHeading()
    {
        CGridCtrl grid;
        grid.SetColumnCount(2);
        QVERIFY(grid.SetFixedColumnCount(1));
        QCOMPARE(grid.InsertRow("first"), 0);
        grid.SetItemText(0, 1, "value");
        QCOMPARE(grid.model()->columnCount(), 1);
        QCOMPARE(grid.model()->headerData(0, Qt::Vertical).toString(), QStringLiteral("first"));
        QCOMPARE(grid.model()->index(0, 0).data().toString(), QStringLiteral("value"));
        // Column 0 is a heading and takes no options; its neighbour in the same row is a data cell
        // and does.
        QVERIFY(!grid.SetComboCell(0, 0, {"x"}));
        QVERIFY(grid.SetComboCell(0, 1, {"x"}));
    }

    void focusCellAndHitTest()
    {
        Grid g;
        CGridCtrl &grid = g.grid;
        QSignalSpy changed(&grid, &CGridCtrl::focusCellChanged);
        grid.SetFocusCell({2, 1});
        QCOMPARE(grid.GetFocusCell(), CCellID(2, 1));
        QCOMPARE(cellIn(changed), CCellID(2, 1));
        // The header cannot hold the focus. Asking for it leaves no focus cell at all rather than
        // keeping (2, 1), and an address outside the grid such as (9, 9) gives none either.
        grid.SetFocusCell({0, 1});
        QVERIFY(!grid.GetFocusCell().IsValid());
        grid.SetFocusCell({9, 9});
        QVERIFY(!grid.GetFocusCell().IsValid());

        QCOMPARE(grid.GetCellFromPt(g.centreOf(3, 2)), CCellID(3, 2));
        const QHeaderView *header = grid.horizontalHeader();
        // sectionViewportPosition() counts from the header's own edge, so the header's position is
        // added to get grid coordinates. The 5 pixels keep the point off the border between
        // sections.
        const QPoint overHeader(header->x() + header->sectionViewportPosition(1) + 5, header->y() + 5);
        QCOMPARE(grid.GetCellFromPt(overHeader), CCellID(0, 1));
        QVERIFY(!grid.GetCellFromPt(QPoint(390, 290)).IsValid());
    }

    // The moves start from (2, 1), the middle of the 3 by 3 data cells, so that each arrow has a
    // neighbour to go to. Home and End stay in the row, and Tab goes the same way as Right.
    void keyboardMovesTheFocusCell_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<CCellID>("expected");
        QTest::newRow("down") << int(Qt::Key_Down) << CCellID(3, 1);
        QTest::newRow("up") << int(Qt::Key_Up) << CCellID(1, 1);
        QTest::newRow("right") << int(Qt::Key_Right) << CCellID(2, 2);
        QTest::newRow("left") << int(Qt::Key_Left) << CCellID(2, 0);
        QTest::newRow("tab") << int(Qt::Key_Tab) << CCellID(2, 2);
        QTest::newRow("home") << int(Qt::Key_Home) << CCellID(2, 0);
        QTest::newRow("end") << int(Qt::Key_End) << CCellID(2, 2);
    }

    void keyboardMovesTheFocusCell()
    {
        QFETCH(int, key);
        QFETCH(CCellID, expected);
        Grid g;
        g.grid.SetFocusCell({2, 1});
        QTest::keyClick(&g.grid, Qt::Key(key));
        QCOMPARE(g.grid.GetFocusCell(), expected);
    }

    // Grid row 1 is the model's first row. The header is no row of the model, so Up has nowhere to
    // go and the focus stays.
    void upFromTheFirstRowStaysOffTheHeader()
    {
        Grid g;
        g.grid.SetFocusCell({1, 0});
        QTest::keyClick(&g.grid, Qt::Key_Up);
        QCOMPARE(g.grid.GetFocusCell(), CCellID(1, 0));
    }

    // Typing starts an edit, Enter ends it; both are announced with the grid's address.
    void typingEditsTheFocusCell()
    {
        Grid g;
        CGridCtrl &grid = g.grid;
        QSignalSpy begun(&grid, &CGridCtrl::editBegun);
        QSignalSpy ended(&grid, &CGridCtrl::editEnded);
        grid.SetFocusCell({2, 1});
        // The first key both opens the editor and is typed into it, replacing the old "2,1". The
        // following keys go to the line edit itself, so "x" and "yz" make "xyz".
        QTest::keyClicks(&grid, "x");
        QVERIFY(g.lineEdit());
        QTest::keyClicks(g.lineEdit(), "yz");
        QTest::keyClick(g.lineEdit(), Qt::Key_Return);
        // The commit after Return may arrive only once the key event is done, so this check lets
        // the event loop run until the text is there.
        QTRY_COMPARE(grid.GetItemText(2, 1), QStringLiteral("xyz"));
        QCOMPARE(begun.size(), 1);
        QCOMPARE(cellIn(begun), CCellID(2, 1));
        QCOMPARE(ended.size(), 1);
        QCOMPARE(cellIn(ended), CCellID(2, 1));
        QVERIFY(!g.editor());
    }

    // Tab commits "t", moves the focus from (1, 0) to (1, 1) and opens an editor there at once.
    // That makes two begins against one end; the second end comes with EndEditing().
    void tabEndsTheEditAndEditsTheNextCell()
    {
        Grid g;
        CGridCtrl &grid = g.grid;
        QSignalSpy begun(&grid, &CGridCtrl::editBegun);
        QSignalSpy ended(&grid, &CGridCtrl::editEnded);
        grid.SetFocusCell({1, 0});
        QTest::keyClicks(&grid, "t");
        QTest::keyClick(g.lineEdit(), Qt::Key_Tab);
        QCOMPARE(grid.GetItemText(1, 0), QStringLiteral("t"));
        QCOMPARE(ended.size(), 1);
        QCOMPARE(cellIn(ended), CCellID(1, 0));
        QCOMPARE(grid.GetFocusCell(), CCellID(1, 1));
        QCOMPARE(begun.size(), 2);
        QCOMPARE(cellIn(begun), CCellID(1, 1));
        QVERIFY(g.lineEdit());
        grid.EndEditing();
        QCOMPARE(cellIn(ended), CCellID(1, 1));
    }

    void escapeKeepsTheOldTextAndStillEndsTheEdit()
    {
        Grid g;
        QSignalSpy ended(&g.grid, &CGridCtrl::editEnded);
        g.grid.SetFocusCell({1, 2});
        // On a cell that is not being edited Return opens the editor, with the cell's text in it;
        // inside an open editor it ends the edit.
        QTest::keyClick(&g.grid, Qt::Key_Return);
        QVERIFY(g.lineEdit());
        QCOMPARE(g.lineEdit()->text(), QStringLiteral("1,2"));
        QTest::keyClicks(g.lineEdit(), "changed");
        QTest::keyClick(g.lineEdit(), Qt::Key_Escape);
        QCOMPARE(g.grid.GetItemText(1, 2), QStringLiteral("1,2"));
        // A cancelled edit is announced as well, so a listener that pairs editBegun with editEnded
        // is not left waiting.
        QCOMPARE(ended.size(), 1);
    }

    // Each row applies one of the two bars alone, so a failure tells which of them let the editor
    // open.
    void cellsThatMayNotBeEditedOpenNoEditor_data()
    {
        QTest::addColumn<bool>("gridEditable");
        QTest::addColumn<bool>("cellReadOnly");
        QTest::newRow("read-only cell") << true << true;
        QTest::newRow("grid not editable") << false << false;
    }

    void cellsThatMayNotBeEditedOpenNoEditor()
    {
        QFETCH(bool, gridEditable);
        QFETCH(bool, cellReadOnly);
        Grid g;
        CGridCtrl &grid = g.grid;
        grid.SetEditable(gridEditable);
        if (cellReadOnly)
            grid.SetItemState(2, 0, GridCellStateFlag::ReadOnly);
        QVERIFY(!grid.IsCellEditable(2, 0));
        // The neighbour has no state of its own and follows the grid's setting: editable beside
        // the read-only cell, not editable in the other row.
        QVERIFY(grid.IsCellEditable(2, 1) == gridEditable);
        grid.SetFocusCell({2, 0});
        // Typing, F2 and a double click each start an edit on an ordinary cell, so all three are
        // tried before looking for an editor.
        QTest::keyClicks(&grid, "x");
        QTest::keyClick(&grid, Qt::Key_F2);
        QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, grid.viewport()->mapFrom(&grid, g.centreOf(2, 0)));
        QVERIFY(!g.editor());
        QCOMPARE(grid.GetItemText(2, 0), QStringLiteral("2,0"));
    }

    // Choosing an option puts it into the cell at once and announces it; the edit ends later.
    void comboCellOffersAClosedList()
    {
        Grid g;
        CGridCtrl &grid = g.grid;
        QVERIFY(grid.SetComboCell(1, 0, {"Attribute", "Text", "Comment"}));
        QVERIFY(!grid.SetComboCell(0, 0, {"x"}));
        QVERIFY(!grid.IsComboCell(0, 0));
        // The text decides where the list starts: "Attribute" is option 0, so one Down reaches
        // "Text".
        grid.SetItemText(1, 0, "Attribute");
        QSignalSpy chosen(&grid, &CGridCtrl::comboSelectionChanged);
        QSignalSpy ended(&grid, &CGridCtrl::editEnded);

        grid.SetFocusCell({1, 0});
        QTest::keyClick(&grid, Qt::Key_F2);
        QComboBox *combo = g.combo();
        QVERIFY(combo);
        QVERIFY(!combo->isEditable());
        QCOMPARE(combo->currentText(), QStringLiteral("Attribute"));
        QCOMPARE(combo->count(), 3);
        // The list stays closed here; Down changes the choice in the closed combo box directly.
        QTest::keyClick(combo, Qt::Key_Down);
        QCOMPARE(grid.GetItemText(1, 0), QStringLiteral("Text"));
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(cellIn(chosen), CCellID(1, 0));
        // The cell already has its new text, but the editor is still open, so there is no end to
        // announce yet.
        QCOMPARE(ended.size(), 0);

        grid.EndEditing();
        QCOMPARE(ended.size(), 1);
        // Asks the fixture again instead of using the local pointer, whose editor is closed by now
        // and may be deleted.
        QVERIFY(!g.combo());
        QCOMPARE(grid.GetItemText(1, 0), QStringLiteral("Text"));
    }

    void doubleClickDropsTheListDown()
    {
        Grid g;
        CGridCtrl &grid = g.grid;
        grid.SetComboCell(2, 0, {"Element", "Attribute"});
        grid.SetItemText(2, 0, "Element");
        QSignalSpy chosen(&grid, &CGridCtrl::comboSelectionChanged);
        const QPoint cell = grid.viewport()->mapFrom(&grid, g.centreOf(2, 0));
        // The plain click makes the cell current first, as happens when a user double clicks.
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell);
        QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, cell);
        QVERIFY(g.combo());
        // The list may open later than the double click that caused it, so it is waited for.
        QTRY_VERIFY(g.combo()->view()->isVisible());
        // While the list is down its view takes the keys. Down goes from "Element" to "Attribute"
        // and Return accepts it; both together make one announcement.
        QTest::keyClick(g.combo()->view(), Qt::Key_Down);
        QTest::keyClick(g.combo()->view(), Qt::Key_Return);
        QCOMPARE(grid.GetItemText(2, 0), QStringLiteral("Attribute"));
        QCOMPARE(chosen.size(), 1);
    }

    void comboCellShowsNoChoiceForATextNotOffered()
    {
        Grid g;
        g.grid.SetComboCell(1, 0, {"Element", "Attribute"});
        g.grid.SetItemText(1, 0, QString());
        g.grid.SetFocusCell({1, 0});
        QTest::keyClick(&g.grid, Qt::Key_F2);
        QVERIFY(g.combo());
        // Index -1 means no choice. If the editor started on the first option instead, merely
        // opening and ending the edit could write "Element" into an empty cell.
        QCOMPARE(g.combo()->currentIndex(), -1);
        g.grid.EndEditing();
        QCOMPARE(g.grid.GetItemText(1, 0), QString());
    }

    void newOptionsKeepTheChosenText()
    {
        Grid g;
        g.grid.SetComboCell(2, 2, {"1 Level", "Last Level"});
        g.grid.SetItemText(2, 2, "Last Level");
        // "Last Level" moves from option 1 to option 2. The cell keeps its text and not its index,
        // which would now mean "2 Level".
        g.grid.SetComboCell(2, 2, {"1 Level", "2 Level", "Last Level"});
        QCOMPARE(g.grid.GetItemText(2, 2), QStringLiteral("Last Level"));
        QCOMPARE(g.grid.GetComboOptions(2, 2).size(), 3);
    }

    // A caller that reads the cells or moves the focus first ends the edit: what was typed
    // must be in the cell.
    void endingAnEditKeepsWhatWasTyped_data()
    {
        QTest::addColumn<bool>("byMovingTheFocus");
        QTest::newRow("ended") << false;
        QTest::newRow("focus moved") << true;
    }

    void endingAnEditKeepsWhatWasTyped()
    {
        QFETCH(bool, byMovingTheFocus);
        Grid g;
        CGridCtrl &grid = g.grid;
        QSignalSpy ended(&grid, &CGridCtrl::editEnded);
        grid.SetFocusCell({3, 1});
        QTest::keyClick(&grid, Qt::Key_F2);
        // F2 opens the editor with the old text in it; selecting that makes the typed text replace
        // "3,1" instead of adding to it.
        g.lineEdit()->selectAll();
        QTest::keyClicks(g.lineEdit(), "typed");
        // Until the edit ends the typed text is in the editor alone, which is why a caller must
        // end the edit before reading cells.
        QCOMPARE(grid.GetItemText(3, 1), QStringLiteral("3,1"));
        if (byMovingTheFocus)
            grid.SetFocusCell({1, 1});
        else
            grid.EndEditing();
        QCOMPARE(grid.GetItemText(3, 1), QStringLiteral("typed"));
        QCOMPARE(ended.size(), 1);
        QCOMPARE(cellIn(ended), CCellID(3, 1));
        QVERIFY(!g.editor());
        // With no editor open EndEditing() announces nothing, so callers need not ask first
        // whether an edit is running.
        grid.EndEditing();
        QCOMPARE(ended.size(), 1);
    }

    // Rows added one by one with the focus on each: the view shows the last one once it runs.
    void theViewFollowsAFocusMovedWhileFilling()
    {
        Grid g(0);
        CGridCtrl &grid = g.grid;
        QSignalSpy changed(&grid, &CGridCtrl::focusCellChanged);
        // InsertRow() without a position appends and returns 1 to 200 in turn. The event loop does
        // not run in between, so the view gets no chance to catch up with single rows.
        for (int i = 0; i < 200; ++i)
            grid.SetFocusCell({grid.InsertRow(), 1});
        QCOMPARE(changed.size(), 200);
        QCOMPARE(grid.GetFocusCell(), CCellID(200, 1));
        // Just the last cell is selected: the 199 earlier focus cells leave no selection behind.
        QCOMPARE(grid.selectionModel()->selectedIndexes(), QModelIndexList{grid.currentIndex()});
        // 200 rows do not fit into a grid 300 pixels high, so the view has to scroll, which may
        // wait for the event loop.
        QTRY_VERIFY(grid.viewport()->rect().contains(grid.visualRect(grid.currentIndex())));
    }

    void deletingTheRowUnderAnOpenEditorIsHarmless()
    {
        Grid g;
        CGridCtrl &grid = g.grid;
        QSignalSpy begun(&grid, &CGridCtrl::editBegun);
        grid.SetFocusCell({2, 1});
        QTest::keyClick(&grid, Qt::Key_F2);
        QVERIFY(g.lineEdit());
        // The row with "3,1" moves up to grid row 2, the address the editor was opened for. Ending
        // the edit afterwards must not write the editor's text into it.
        QVERIFY(grid.DeleteRow(2));
        grid.EndEditing();
        QCOMPARE(g.column(1), (QStringList{"1,1", "3,1"}));
        grid.SetFocusCell({2, 1});
        // A new edit at the same address shows that nothing of the old one lingers: "a" opens the
        // editor, "gain" follows, and a second begin is counted.
        QTest::keyClicks(&grid, "a");
        QTest::keyClicks(g.lineEdit(), "gain");
        QCOMPARE(begun.size(), 2);
        QCOMPARE(cellIn(begun), CCellID(2, 1));
        grid.EndEditing();
        QCOMPARE(grid.GetItemText(2, 1), QStringLiteral("again"));
    }

    void sortIsStableAndTheFocusFollowsItsRow()
    {
        Grid g(0);
        CGridCtrl &grid = g.grid;
        const QStringList levels{"Last Level", "10 Level", "Last Level", "2 Level", "10 Level"};
        for (int i = 0; i < levels.size(); ++i) {
            const int row = grid.InsertRow();
            // Column 0 records the order of insertion, which makes the order among rows with equal
            // levels visible.
            grid.SetItemText(row, 0, QString::number(i));
            grid.SetItemText(row, 1, levels[i]);
        }
        grid.SetFocusCell({1, 0});
        grid.SortTextItems(1);
        QCOMPARE(g.column(1), (QStringList{"2 Level", "10 Level", "10 Level", "Last Level", "Last Level"}));
        // Rows with equal texts keep their order: 1 before 4 for "10 Level", 0 before 2 for "Last
        // Level".
        QCOMPARE(g.column(0), (QStringList{"3", "1", "4", "0", "2"}));
        // The focus was on the row marked "0". That row is now fourth below the header, hence grid
        // row 4; the header itself is not sorted.
        QCOMPARE(grid.GetFocusCell(), CCellID(4, 0));
        QCOMPARE(grid.GetItemText(0, 1), QStringLiteral("B"));
        grid.SortTextItems(0, false);
        QCOMPARE(g.column(0), (QStringList{"4", "3", "2", "1", "0"}));
    }

    // Runs of digits compare by value: 2 comes before 10, and 007 before 8 despite the zeros.
    // Elsewhere character codes decide, so "9" (57) precedes "L" (76) and "B" (66) precedes "a"
    // (97).
    void sortOrdersNumbersByValue_data()
    {
        QTest::addColumn<QString>("earlier");
        QTest::addColumn<QString>("later");
        QTest::newRow("leading number") << "2 Level" << "10 Level";
        QTest::newRow("trailing number") << "Level 9" << "Level 10";
        QTest::newRow("leading zeros") << "x007y" << "x8";
        QTest::newRow("digits before letters") << "9 Level" << "Last Level";
        QTest::newRow("prefix first") << "a" << "ab";
        QTest::newRow("capitals first") << "B" << "a";
    }

    void sortOrdersNumbersByValue()
    {
        QFETCH(QString, earlier);
        QFETCH(QString, later);
        Grid g(0);
        // The rows go in the wrong way round, so a sort that did nothing would fail the first
        // comparison.
        for (const QString &text : {later, earlier})
            g.grid.SetItemText(g.grid.InsertRow(), 0, text);
        g.grid.SortTextItems(0);
        QCOMPARE(g.column(0), (QStringList{earlier, later}));
        g.grid.SortTextItems(0, false);
        QCOMPARE(g.column(0), (QStringList{later, earlier}));
    }

    void coloursFallBackToTheGridsDefault()
    {
        Grid g;
        CGridCtrl &grid = g.grid;
        const QColor paleYellow(255, 255, 224), grey(128, 128, 128);
        grid.SetTextBkColor(paleYellow);
        grid.SetItemBkColour(1, 1, grey);
        grid.SetItemFgColour(1, 1, Qt::white);
        // Takes a grid row and asks the model, which is what the view paints from.
        const auto background = [&](int row, int col) {
            return grid.model()->index(row - 1, col).data(Qt::BackgroundRole).value<QColor>();
        };
        QCOMPARE(background(1, 1), grey);
        QCOMPARE(background(1, 2), paleYellow);
        QCOMPARE(grid.model()->index(0, 1).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::white));
        // Without a colour argument the call removes the cell's own colour. The model then answers
        // with the grid's default, while GetItemBkColour() reports the cell's own colour alone and
        // so returns an invalid one.
        grid.SetItemBkColour(1, 1);
        QCOMPARE(background(1, 1), paleYellow);
        QVERIFY(!grid.GetItemBkColour(1, 1).isValid());
    }

    void widthsAndTheHeaderHeight()
    {
        Grid g;
        CGridCtrl &grid = g.grid;
        QVERIFY(grid.SetColumnWidth(0, 120));
        QVERIFY(grid.SetColumnWidth(2, 150));
        QVERIFY(!grid.SetColumnWidth(3, 10));
        // Grid row 0 is the header, so its height shows up on the horizontal header, and that of
        // grid row 1 on the table's row 0.
        QVERIFY(grid.SetRowHeight(0, 20));
        QVERIFY(grid.SetRowHeight(1, 33));
        QCOMPARE(grid.columnWidth(0), 120);
        QCOMPARE(grid.columnWidth(2), 150);
        QCOMPARE(grid.horizontalHeader()->height(), 20);
        QCOMPARE(grid.rowHeight(0), 33);
    }

    void listModeSelectsWholeRows()
    {
        Grid g;
        g.grid.SetListMode(true);
        QTest::mouseClick(g.grid.viewport(), Qt::LeftButton, {}, g.grid.viewport()->mapFrom(&g.grid, g.centreOf(2, 1)));
        // One click selects the three cells of the row, yet the focus cell remains the one clicked
        // and not the first of the row.
        QCOMPARE(g.grid.selectionModel()->selectedIndexes().size(), 3);
        QCOMPARE(g.grid.GetFocusCell(), CCellID(2, 1));
    }

    void rightClickNamesTheCell()
    {
        Grid g;
        CGridCtrl &grid = g.grid;
        QSignalSpy clicked(&grid, &CGridCtrl::rightClicked);
        const QPoint onCell = grid.viewport()->mapFrom(&grid, g.centreOf(3, 2));
        QContextMenuEvent mouse(QContextMenuEvent::Mouse, onCell, grid.viewport()->mapToGlobal(onCell));
        QApplication::sendEvent(grid.viewport(), &mouse);
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(cellIn(clicked), CCellID(3, 2));
        // The second argument is the position on the screen, ready for placing a menu.
        QCOMPARE(clicked.at(0).at(1).toPoint(), grid.viewport()->mapToGlobal(onCell));

        // A click below the last row is announced too, with an invalid address. If it were not,
        // the last recorded cell would still be (3, 2) and the check would fail.
        const QPoint belowRows(5, grid.viewport()->height() - 5);
        QContextMenuEvent empty(QContextMenuEvent::Mouse, belowRows, grid.viewport()->mapToGlobal(belowRows));
        QApplication::sendEvent(grid.viewport(), &empty);
        QVERIFY(!cellIn(clicked).IsValid());

        grid.SetFocusCell({2, 0});
        // A menu asked for by keyboard belongs to the focus cell; the event's position (1, 1) has
        // no say in which cell is named.
        QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(1, 1), grid.mapToGlobal(QPoint(1, 1)));
        QApplication::sendEvent(&grid, &key);
        QCOMPARE(cellIn(clicked), CCellID(2, 0));

        // The header has its own context menu signal. A point 3 pixels into section 1 must come
        // out as grid row 0, column 1.
        emit grid.horizontalHeader()->customContextMenuRequested(QPoint(grid.columnViewportPosition(1) + 3, 3));
        QCOMPARE(cellIn(clicked), CCellID(0, 1));
    }

    void copiesTheSelectedBlockAsTabSeparatedText()
    {
        Grid g;
        CGridCtrl &grid = g.grid;
        QItemSelectionModel *selection = grid.selectionModel();
        const auto select = [&](int row, int col) {
            selection->select(grid.model()->index(row - 1, col), QItemSelectionModel::Select);
        };
        // The selected cells span rows 1 to 2 and columns 0 to 1. The unselected (2, 0) leaves an
        // empty field, so the second line starts with a tab and "2,1" keeps its column.
        select(1, 0);
        select(1, 1);
        select(2, 1);
        QTest::keyClick(&grid, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("1,0\t1,1\n\t2,1"));
    }

    // Pasted text goes only where a user's edit could go; the rest keeps its text.
    void pasteFillsOnlyCellsThatTakeTheText()
    {
        Grid g;
        CGridCtrl &grid = g.grid;
        grid.SetItemState(2, 1, GridCellStateFlag::ReadOnly);
        grid.SetComboCell(3, 0, {"Element", "Attribute"});
        grid.SetComboCell(3, 1, {"Element", "Attribute"});
        QSignalSpy ended(&grid, &CGridCtrl::editEnded);
        // From (1, 0) the first line fills a, b and c, and "beyond" finds no fourth column. In the
        // second line "d" is taken and "e" meets the read-only cell. In the third "Element" is an
        // option, "not offered" is not.
        QApplication::clipboard()->setText("a\tb\tc\tbeyond\r\nd\te\nElement\tnot offered\n");
        grid.SetFocusCell({1, 0});
        QVERIFY(grid.onCommand(fw::cmd::EditPaste));
        QCOMPARE(g.column(0), (QStringList{"a", "d", "Element"}));
        QCOMPARE(g.column(1), (QStringList{"b", "2,1", "3,1"}));
        QCOMPARE(g.column(2), (QStringList{"c", "2,2", "3,2"}));
        // One end is announced for each cell written: a, b, c, d and Element. Skipped cells
        // announce nothing, so the last address is (3, 0).
        QCOMPARE(ended.size(), 5);
        QCOMPARE(cellIn(ended), CCellID(3, 0));
    }

    void cutClearsTheWritableCellsItCopied()
    {
        Grid g;
        CGridCtrl &grid = g.grid;
        grid.SetItemState(1, 1, GridCellStateFlag::ReadOnly);
        grid.selectionModel()->select(QItemSelection(grid.model()->index(0, 0), grid.model()->index(0, 2)),
                                      QItemSelectionModel::Select);
        QTest::keyClick(&grid, Qt::Key_X, Qt::ControlModifier);
        // The read-only cell is copied with the others but keeps its text, since the clearing is
        // bound by the same rule as an edit.
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("1,0\t1,1\t1,2"));
        QCOMPARE(grid.GetItemText(1, 0), QString());
        QCOMPARE(grid.GetItemText(1, 1), QStringLiteral("1,1"));
        QCOMPARE(grid.GetItemText(1, 2), QString());
    }

    // While a cell is being edited the clipboard commands work on the editor's text.
    void clipboardCommandsReachAnOpenEditor()
    {
        Grid g;
        CGridCtrl &grid = g.grid;
        QApplication::clipboard()->setText("pasted");
        grid.SetFocusCell({2, 2});
        QTest::keyClick(&grid, Qt::Key_F2);
        g.lineEdit()->selectAll();
        fw::CommandState state;
        QVERIFY(grid.onUpdateCommand(fw::cmd::EditPaste, state));
        QVERIFY(state.enabled);
        grid.onCommand(fw::cmd::EditPaste);
        // The paste replaces the selected text in the editor. The cell keeps "2,2" until the edit
        // ends, just as with typed text.
        QCOMPARE(g.lineEdit()->text(), QStringLiteral("pasted"));
        QCOMPARE(grid.GetItemText(2, 2), QStringLiteral("2,2"));
        grid.EndEditing();
        QCOMPARE(grid.GetItemText(2, 2), QStringLiteral("pasted"));
    }

    void clipboardCommandsNeedSomethingToWorkOn()
    {
        Grid g;
        CGridCtrl &grid = g.grid;
        fw::CommandState copy, paste;
        // Nothing is selected in a fresh grid and init() emptied the clipboard, so neither command
        // has anything to act on.
        grid.onUpdateCommand(fw::cmd::EditCopy, copy);
        grid.onUpdateCommand(fw::cmd::EditPaste, paste);
        QVERIFY(!copy.enabled);
        QVERIFY(!paste.enabled);
        QApplication::clipboard()->setText("x");
        // With text on the clipboard the missing focus cell is now the sole obstacle: a paste has
        // no cell to start from.
        grid.SetFocusCell(CCellID());
        grid.onUpdateCommand(fw::cmd::EditPaste, paste);
        QVERIFY(!paste.enabled);
        // Called directly, past the command's enabled state, the paste must still leave the cells
        // alone.
        grid.PasteCells();
        QCOMPARE(g.column(0), (QStringList{"1,0", "2,0", "3,0"}));
    }
};

LEXARA_TEST(TestGrid);

#include "tst_grid.moc"
