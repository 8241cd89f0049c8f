#pragma once

#include <QByteArray>

#include <functional>

namespace files {

// The hidden files a save writes its new text into, beside the file it replaces, where the file
// system has no unnamed files: ".doc.xml.lexara-k3x9a1". A save holds a lock on its own
// temporary while it lives, so a temporary that nobody holds was left by a save that never
// ended (the program was killed), and goes at the next save of that file.
namespace saveTemporaries {

// The start of every temporary's path for the file (its folder, a dot, its name, the mark).
QByteArray prefixFor(const QByteArray &target);

// Tries fresh temporary names for the file until `make` makes one (true) or fails for another
// reason than a name that is taken. The name made, or empty with errno set.
QByteArray takeName(const QByteArray &target, const std::function<bool(const QByteArray &)> &make);

// Makes a new temporary for the file, locked for this save; -1 with errno set when none can be
// made. The path goes to `path`.
int create(const QByteArray &target, unsigned mode, QByteArray &path);

// Removes the file's temporaries that no save holds: regular files of this user with one name
// only. Anything else by that name stays.
void removeStale(const QByteArray &target);

} // namespace saveTemporaries

} // namespace files
