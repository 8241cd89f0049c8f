#pragma once

#include <QString>

// A file that exists and that the user may not write: no write permission for anyone counts
// even for root, who could write it anyway.
bool isReadOnlyFile(const QString &path);
