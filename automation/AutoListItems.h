#pragma once

#include "automation/AutoObject.h"

#include <QDBusVariant>
#include <QList>

class AutoDocument;
class AutoListItem;
class CGridRowItem;
class CLexaraDoc;

// The rows of a document's property grid, the grid's last row first. Every Item and _NewEnum
// makes new row objects, each with a copy of its row as the grid shows it then; Add makes
// nothing.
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
    static int rowCount(CLexaraDoc &document);
    // A copy of the row at the index of the list (the grid's last row first).
    static CGridRowItem row(CLexaraDoc &document, int index);
    AutoListItem *makeItem(const CGridRowItem &row);

    AutoDocument *m_document;
};
