#pragma once

#include "automation/AutoObject.h"

class AutoDocument;
class AutoListItems;

// The property grid of a document, through its rows object.
class AutoListView : public AutoObject
{
    Q_OBJECT

public:
    AutoListView(ObjectModel &model, const QString &path, AutoDocument *document);

    QDBusObjectPath get_ListItems();

private:
    AutoDocument *m_document;
    AutoListItems *m_items;
};
