/*
 * Tries three places in turn; only the installed folder is tested for existence, so callers must
 * check the path themselves.
 */
#include "editor/kit/DataFolder.h"

#include <QDir>

namespace tc {

QString dataFolder()
{
    const QString fromEnvironment = qEnvironmentVariable("LEXARA_DATA_DIR");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    const QString installed = QStringLiteral(LEXARA_INSTALLED_DATA_DIR);
    if (QDir(installed).exists())
        return installed;
    return QStringLiteral(LEXARA_BUILD_DATA_DIR);
}

} // namespace tc
