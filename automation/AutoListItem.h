#pragma once

#include "automation/AutoObject.h"
#include "views/tree/CGridRowItem.h"

// A copy of one property grid row. Setting its name or value changes this copy only.
class AutoListItem : public AutoObject
{
    Q_OBJECT

public:
    AutoListItem(ObjectModel &model, const QString &path, QObject *parent, const CGridRowItem &row);

    bool isPinned() const override { return m_listed; }
    void setListed(bool listed) { m_listed = listed; }

    QString get_Name();
    void put_Name(const QString &newVal);
    QString get_Value();
    void put_Value(const QString &newVal);

private:
    CGridRowItem m_row;
    bool m_listed = true;
};
