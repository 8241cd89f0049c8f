/*
 * Serves the name and value of one grid row from the copy taken at construction, so a read gives
 * what was copied or last set here, even after the grid has changed.
 */
#include "automation/AutoListItem.h"

#include "automation/listitem_adaptor.h"

AutoListItem::AutoListItem(ObjectModel &model, const QString &path, QObject *parent, const CGridRowItem &row)
    : AutoObject(model, path, parent)
    , m_row(row)
{
    new ListItemAdaptor(this);
}

QString AutoListItem::get_Name()
{
    return serve([this] { return m_row.GetName(); });
}

void AutoListItem::put_Name(const QString &newVal)
{
    serve([&] { m_row.SetName(newVal); });
}

QString AutoListItem::get_Value()
{
    return serve([this] { return m_row.GetValue(); });
}

void AutoListItem::put_Value(const QString &newVal)
{
    serve([&] { m_row.SetValue(newVal); });
}
