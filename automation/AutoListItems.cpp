/*
 * Presents the property grid's rows as a list that is read from the grid at each call, with no row
 * kept here. Item and _NewEnum copy rows through row() and wrap each copy in a new object made by
 * makeItem(). The document is looked up for each call, so a closed one is not read.
 */
#include "automation/AutoListItems.h"

#include "automation/AutoDocument.h"
#include "automation/AutoListItem.h"
#include "automation/DocumentView.h"
#include "automation/ObjectModel.h"
#include "automation/VariantIndex.h"
#include "automation/listitems_adaptor.h"
#include "documents/CLexaraDoc.h"
#include "views/tree/CLexaraGridView.h"

AutoListItems::AutoListItems(ObjectModel &model, const QString &path, QObject *parent, AutoDocument *document)
    : AutoObject(model, path, parent)
    , m_document(document)
{
    new ListItemsAdaptor(this);
}

// Without a grid the list is empty, so each index is refused and _NewEnum gives an empty list.
int AutoListItems::rowCount(CLexaraDoc &document)
{
    const CLexaraGridView *grid = viewOf<CLexaraGridView>(document);
    return grid ? grid->GetNodeRowCount() : 0;
}

CGridRowItem AutoListItems::row(CLexaraDoc &document, int index)
{
    // The list runs from the grid's last row to its first.
    CGridRowItem copy;
    // With five rows, index 0 reads grid row 4 and index 4 reads grid row 0. The index is not
    // checked here; callers keep it between 0 and rowCount() - 1. Without a grid the copy stays as
    // default constructed.
    if (const CLexaraGridView *grid = viewOf<CLexaraGridView>(document))
        grid->GetNodeRow(grid->GetNodeRowCount() - 1 - index, copy);
    return copy;
}

AutoListItem *AutoListItems::makeItem(const CGridRowItem &row)
{
    return model().make<AutoListItem>(model().serialPath(path(), QStringLiteral("Item"), ObjectModel::ManyWidth), this,
                                      row);
}

QDBusObjectPath AutoListItems::Add()
{
    // The reply is the path "/", without an error.
    return serve([this] { return hand(nullptr); });
}

QDBusObjectPath AutoListItems::Item(const QDBusVariant &index)
{
    return withDocument(m_document->document(), [&](CLexaraDoc &document) {
        const std::optional<int> position = variantIndex(index.variant());
        if (!position || *position < 0 || *position >= rowCount(document)) {
            failArgument(QStringLiteral("Invalid index"));
            return QDBusObjectPath(QStringLiteral("/"));
        }
        return hand(makeItem(row(document, *position)));
    });
}

int AutoListItems::get_Count()
{
    return withDocument(m_document->document(), [](CLexaraDoc &document) { return rowCount(document); });
}

QList<QDBusObjectPath> AutoListItems::get__NewEnum()
{
    return withDocument(m_document->document(), [this](CLexaraDoc &document) {
        QList<QDBusObjectPath> snapshot;
        // The count is read once before the loop, which relies on the grid keeping its rows until
        // the loop ends.
        for (int i = 0, count = rowCount(document); i < count; ++i)
            snapshot.append(hand(makeItem(row(document, i))));
        return snapshot;
    });
}
