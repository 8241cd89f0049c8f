/*
 * Runs a tree view without branches over a standard item model, so it looks like a flat list with
 * columns. Sub-item 0 makes a row and higher sub-items fill its cells, which works only for
 * columns that already exist. Icons are looked up in the current image list while a cell is set,
 * so SetImageList has to run first, and a later list leaves existing rows as they are.
 */
#include "xmlutil/controls/CListCtrlEx.h"

#include <QHeaderView>
#include <QStandardItemModel>

namespace {

constexpr int SubItemRole = Qt::UserRole + 1;
// Room for the column's margins around its title.
constexpr int TitlePadding = 15;

Qt::Alignment alignmentOf(int format)
{
    switch (format & 3) {
    case LVCFMT_RIGHT: return Qt::AlignRight | Qt::AlignVCenter;
    case LVCFMT_CENTER: return Qt::AlignCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

} // namespace

CListCtrlEx::CListCtrlEx(QWidget *parent) : QTreeView(parent), m_model(new QStandardItemModel(this))
{
    setModel(m_model);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
}

int CListCtrlEx::AddColumn(const QString &text, int column, int subItem, unsigned mask, int format)
{
    // The returned index can differ from the one asked for: with 2 columns, 9 becomes 2 and
    // appends, and -4 becomes 0.
    column = qBound(0, column, m_model->columnCount());
    m_model->insertColumn(column);
    if (mask & LVCF_TEXT)
        m_model->setHeaderData(column, Qt::Horizontal, text);
    if (mask & LVCF_FMT)
        m_model->setHeaderData(column, Qt::Horizontal, QVariant::fromValue(alignmentOf(format)), Qt::TextAlignmentRole);
    if (mask & LVCF_SUBITEM)
        m_model->setHeaderData(column, Qt::Horizontal, subItem == -1 ? column : subItem, SubItemRole);
    if (mask & LVCF_WIDTH)
        setColumnWidth(column, fontMetrics().horizontalAdvance(text) + TitlePadding);
    return column;
}

bool CListCtrlEx::AddItem(int row, int subItem, const QString &text, int image)
{
    if (row < 0 || subItem < 0)
        return false;
    if (subItem == 0) {
        // Without a column the new row has no valid index, and its text would be lost.
        if (m_model->columnCount() == 0)
            m_model->setColumnCount(1);
        row = qMin(row, m_model->rowCount());
        m_model->insertRow(row);
    } else if (row >= m_model->rowCount() || subItem >= m_model->columnCount()) {
        return false;
    }
    m_model->setData(m_model->index(row, subItem), text);
    // The icon goes to the row's first column whichever cell is set; an index outside the list
    // leaves the old icon.
    if (image >= 0 && image < m_images.size())
        m_model->setData(m_model->index(row, 0), m_images.at(image), Qt::DecorationRole);
    return true;
}

QList<QIcon> CListCtrlEx::SetImageList(const QList<QIcon> &images)
{
    QList<QIcon> previous = m_images;
    m_images = images;
    return previous;
}

int CListCtrlEx::GetColumnSubItem(int column) const
{
    const QVariant subItem = m_model->headerData(column, Qt::Horizontal, SubItemRole);
    return subItem.isValid() ? subItem.toInt() : -1;
}
