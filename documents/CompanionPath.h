#pragma once

#include <QString>

// The path with the extension of its file-name part replaced (a dot in a folder name is no
// extension), or appended when the name has none; empty for an empty path.
QString companionPath(const QString &path, const QString &extension);

// A name with a scheme ("http://...", "file://..."), not a path.
bool isAddress(const QString &name);
