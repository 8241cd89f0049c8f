#include "automation/AutoListItems.h"

#include "documents/CLexaraDoc.h"
#include "automation/AutoDocument.h"
#include "automation/AutoListItem.h"
#include "automation/ObjectModel.h"
#include "automation/VariantIndex.h"
#include "automation/listitems_adaptor.h"
#include "views/tree/CLexaraGridView.h"

namespace {

CLexaraGridView *gridOf(CLexaraDoc &document)
{
    for (fw::View *view : document.views()) {
        if (auto *grid = dynamic_cast<CLexaraGridView *>(view))
            return grid;
    }
    return nullptr;
}

} // namespace

AutoListItems::AutoListItems(ObjectModel &model, const QString &path, QObject *parent, AutoDocument *document)
    : AutoObject(model, path, parent)
    , m_document(document)
{
    new ListItemsAdaptor(this);
}

bool AutoListItems::rebuild()
{
    return withDocument(m_document->document(), [this](CLexaraDoc &document) {
        for (const QPointer<AutoListItem> &item : std::as_const(m_list)) {
            if (item)
                item->setListed(false);
        }
        m_list.clear();
        if (CLexaraGridView *grid = gridOf(document)) {
            for (int row = 0; row < grid->GetNodeRowCount(); ++row) {
                CGridRowItem copy;
                grid->GetNodeRow(row, copy);
                m_list.prepend(
                    model().make<AutoListItem>(model().serialPath(path(), QStringLiteral("Item")), this, copy));
            }
        }
        model().sweep();
        return true;
    });
}

QDBusObjectPath AutoListItems::Add()
{
    return serve([this] { return hand(nullptr); });
}

QDBusObjectPath AutoListItems::Item(const QDBusVariant &index)
{
    if (!rebuild())
        return {};
    return serve([&] {
        const std::optional<int> position = variantIndex(index.variant());
        if (!position || *position < 0 || *position >= m_list.size()) {
            failArgument(QStringLiteral("Invalid index"));
            return QDBusObjectPath(QStringLiteral("/"));
        }
        return hand(m_list.at(*position));
    });
}

int AutoListItems::get_Count()
{
    if (!rebuild())
        return 0;
    return serve([this] { return int(m_list.size()); });
}

QList<QDBusObjectPath> AutoListItems::get__NewEnum()
{
    if (!rebuild())
        return {};
    return serve([this] {
        QList<QDBusObjectPath> snapshot;
        for (const QPointer<AutoListItem> &item : std::as_const(m_list))
            snapshot.append(hand(item));
        return snapshot;
    });
}
