#include "ProfileSettings.h"

#include "RegistryKey.h"
#include "StringTable.h"

namespace fw {

std::unique_ptr<QSettings> profileSettings()
{
    std::unique_ptr<QSettings> store = settings::openStore(HKEY_CURRENT_USER);
    store->beginGroup(QStringLiteral("Software/Halvery/") + StringTable::text(str::AppTitle));
    return store;
}

} // namespace fw
