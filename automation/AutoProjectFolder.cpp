/*
 * Passes the calls on the project folder pane to the automation host and keeps no state of its
 * own. Each call runs inside serve, so admission, waiting for long work and exceptions are dealt
 * with there.
 */
#include "automation/AutoProjectFolder.h"

#include "automation/AutomationHost.h"
#include "automation/ObjectModel.h"
#include "automation/VariantBool.h"
#include "automation/projectfolder_adaptor.h"

AutoProjectFolder::AutoProjectFolder(ObjectModel &model, const QString &path, QObject *parent)
    : AutoObject(model, path, parent)
{
    // Qt finds an adaptor among the object's children and deletes it with the object.
    new ProjectFolderAdaptor(this);
}

QString AutoProjectFolder::get_RootPath()
{
    return serve([this] { return model().host().projectRoot(); });
}

void AutoProjectFolder::put_RootPath(const QString &newVal)
{
    serve([&] { model().host().setProjectRoot(newVal); });
}

void AutoProjectFolder::AddFileItem(const QString &URL)
{
    serve([&] { model().host().addProjectItem(URL); });
}

short AutoProjectFolder::get_Visible()
{
    return serve([this] { return toVariantBool(model().host().isPaneVisible(AutomationHost::Pane::ProjectFolder)); });
}

void AutoProjectFolder::put_Visible(short newVal)
{
    // Only VariantTrue itself shows the pane; any other number hides it.
    serve([&] { model().host().showPane(AutomationHost::Pane::ProjectFolder, newVal == VariantTrue); });
}
