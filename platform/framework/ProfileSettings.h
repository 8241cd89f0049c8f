#pragma once

#include <QSettings>
#include <memory>

namespace fw {

// The program's profile: INI format, user scope, organisation "Halvery", the application's
// name as the product.
std::unique_ptr<QSettings> profileSettings();

} // namespace fw
