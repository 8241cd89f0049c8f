#pragma once

#include "automation/AutoObject.h"

#include <QDBusVariant>
#include <QList>
#include <QPointer>

class AutoDocument;
class AutoListItem;

// The rows of a document's property grid, read anew at every Item, Count and _NewEnum: each
// read makes new row objects, the grid's last row first. Add makes nothing.
class AutoListItems : public AutoObject
{
    Q_OBJECT

public:
    AutoListItems(ObjectModel &model, const QString &path, QObject *parent, AutoDocument *document);

    QDBusObjectPath Add();
    QDBusObjectPath Item(const QDBusVariant &index);
    int get_Count();
    QList<QDBusObjectPath> get__NewEnum();

private:
    // False when the document closed (the call then failed).
    bool rebuild();

    AutoDocument *m_document;
    QList<QPointer<AutoListItem>> m_list;
};
