#pragma once

#include "platform/db/RecordSet.h"

#include <QAbstractTableModel>

// A record set that holds its rows, as a table for a view: one column per field, headed by its
// name, and one row per record. A view asks only for the cells it shows, so a preview of many
// records costs no more than one of a few.
class RecordSetModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit RecordSetModel(QObject *parent = nullptr);

    // Shows these records (none when empty).
    void setRecords(const db::RecordSetPtr &records);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    db::RecordSetPtr m_records;
};
