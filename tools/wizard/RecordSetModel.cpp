/*
 * Presents a record set to Qt views without a cell cache: each display request reads one value and
 * turns it into text through cellText. A null m_records stands for empty, and setRecords reduces a
 * record set without fields to it.
 */
#include "tools/wizard/RecordSetModel.h"

#include "tools/wizard/RecordSetLists.h"

RecordSetModel::RecordSetModel(QObject *parent) : QAbstractTableModel(parent) {}

void RecordSetModel::setRecords(const db::RecordSetPtr &records)
{
    // The swap happens inside a model reset so that views drop indexes and sizes taken from the
    // old records.
    beginResetModel();
    m_records = records && records->fieldCount() > 0 ? records : nullptr;
    endResetModel();
}

int RecordSetModel::rowCount(const QModelIndex &parent) const
{
    return m_records && !parent.isValid() ? int(m_records->recordCount()) : 0;
}

int RecordSetModel::columnCount(const QModelIndex &parent) const
{
    return m_records && !parent.isValid() ? m_records->fieldCount() : 0;
}

QVariant RecordSetModel::data(const QModelIndex &index, int role) const
{
    // Without records the model has no valid index, so m_records cannot be null once checkIndex
    // has passed.
    if (role != Qt::DisplayRole || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    return cellText(m_records->value(index.row(), index.column()));
}

QVariant RecordSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && m_records && section < m_records->fieldCount()) {
        if (role == Qt::DisplayRole)
            return m_records->fields().at(section).name;
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}
