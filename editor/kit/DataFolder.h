#pragma once

#include <QString>

namespace tc {

// The read-only program data folder (keyword lists, templates, samples): $LEXARA_DATA_DIR,
// else the installed share/lexara, else the source tree's resources/data.
QString dataFolder();

} // namespace tc
