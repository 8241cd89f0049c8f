/*
 * Opens the current user's settings already inside the program's own group, so callers use keys
 * relative to it.
 */
#include "platform/framework/ProfileSettings.h"

#include "platform/framework/StringTable.h"
#include "platform/settings/RegistryKey.h"

namespace fw {

std::unique_ptr<QSettings> profileSettings()
{
    std::unique_ptr<QSettings> store = settings::openStore(HKEY_CURRENT_USER);
    store->beginGroup(QStringLiteral("Software/Halvery/") + StringTable::text(str::AppTitle));
    return store;
}

} // namespace fw
