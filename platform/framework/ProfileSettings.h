#pragma once

#include <QSettings>
#include <memory>

namespace fw {

// The program's profile in the user's settings store: the key "Software\Halvery\" followed by
// the application title (string 57344), opened as its group.
std::unique_ptr<QSettings> profileSettings();

} // namespace fw
