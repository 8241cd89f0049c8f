#include "ProfileSettings.h"

#include <QCoreApplication>

namespace fw {

std::unique_ptr<QSettings> profileSettings()
{
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Halvery"),
                                       QCoreApplication::applicationName());
}

} // namespace fw
