#pragma once

#include "automation/AutoObject.h"
#include "views/tree/CGridRowItem.h"

// A copy of one property grid row, held by the clients it was handed to. Setting its name or
// value changes this copy only.
class AutoListItem : public AutoObject
{
    Q_OBJECT

public:
    AutoListItem(ObjectModel &model, const QString &path, QObject *parent, const CGridRowItem &row);

    bool isPinned() const override { return false; }

    QString get_Name();
    void put_Name(const QString &newVal);
    QString get_Value();
    void put_Value(const QString &newVal);

private:
    CGridRowItem m_row;
};
