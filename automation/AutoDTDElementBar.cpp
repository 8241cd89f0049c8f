/*
 * Shows, hides and reports the DTD element pane through the host, keeping no state of its own, so
 * a read gives what the host reports at that moment.
 */
#include "automation/AutoDTDElementBar.h"

#include "automation/AutomationHost.h"
#include "automation/ObjectModel.h"
#include "automation/VariantBool.h"
#include "automation/dtdelementbar_adaptor.h"

AutoDTDElementBar::AutoDTDElementBar(ObjectModel &model, const QString &path, QObject *parent)
    : AutoObject(model, path, parent)
{
    new DTDElementBarAdaptor(this);
}

short AutoDTDElementBar::get_Visible()
{
    return serve([this] { return toVariantBool(model().host().isPaneVisible(AutomationHost::Pane::DtdElements)); });
}

void AutoDTDElementBar::put_Visible(short newVal)
{
    // Any value other than VariantTrue hides the pane.
    serve([&] { model().host().showPane(AutomationHost::Pane::DtdElements, newVal == VariantTrue); });
}
