/*
 * Hands out the one rows object of a document's property grid, which is made together with this
 * view and refused once the document has closed.
 */
#include "automation/AutoListView.h"

#include "automation/AutoDocument.h"
#include "automation/AutoListItems.h"
#include "automation/ObjectModel.h"
#include "automation/listview_adaptor.h"

AutoListView::AutoListView(ObjectModel &model, const QString &path, AutoDocument *document)
    : AutoObject(model, path, document)
    , m_document(document)
    , m_items(model.make<AutoListItems>(path + QStringLiteral("/ListItems"), this, document))
{
    new ListViewAdaptor(this);
}

QDBusObjectPath AutoListView::get_ListItems()
{
    return withDocument(m_document->document(), [this](CLexaraDoc &) { return hand(m_items); });
}
