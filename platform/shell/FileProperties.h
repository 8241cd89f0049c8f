#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace shell {

// What a properties sheet shows of a file or folder, as (label, value) rows in reading order:
// name, kind, location, size, modified, accessed, permissions, owner, group, and the target
// of a symbolic link. Empty for a path that does not exist.
QList<QPair<QString, QString>> fileProperties(const QString &path);

} // namespace shell
