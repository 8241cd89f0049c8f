#pragma once

#include <QIcon>
#include <QList>
#include <QTreeView>

class QStandardItemModel;

// Column format and mask bits of a report-view column.
enum ListColumnMask : unsigned {
    LVCF_FMT = 0x1,
    LVCF_WIDTH = 0x2,
    LVCF_TEXT = 0x4,
    LVCF_SUBITEM = 0x8,
};

enum ListColumnFormat : int {
    LVCFMT_LEFT = 0,
    LVCFMT_RIGHT = 1,
    LVCFMT_CENTER = 2,
};

// A list in report view with two conveniences: columns sized to their titles, and rows
// filled one cell at a time.
class CListCtrlEx : public QTreeView
{
    Q_OBJECT

public:
    explicit CListCtrlEx(QWidget *parent = nullptr);

    // subItem -1: the column index. Returns the column's index.
    int AddColumn(const QString &text, int column, int subItem = -1,
                  unsigned mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM, int format = LVCFMT_LEFT);
    // Sub-item 0 inserts a row; any other sets that cell of the row. image -1: none.
    bool AddItem(int row, int subItem, const QString &text, int image = -1);
    QList<QIcon> SetImageList(const QList<QIcon> &images);

    // The sub-item index a column shows (-1 when none was set).
    int GetColumnSubItem(int column) const;
    QStandardItemModel *itemModel() const { return m_model; }

private:
    QStandardItemModel *m_model;
    QList<QIcon> m_images;
};
