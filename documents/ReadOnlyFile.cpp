/*
 * Tells whether an existing file is closed to writing, from the user's access and the permission
 * bits.
 */
#include "documents/ReadOnlyFile.h"

#include <QFileInfo>

bool isReadOnlyFile(const QString &path)
{
    const QFileInfo file(path);
    constexpr QFile::Permissions anyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    return file.exists() && (!file.isWritable() || !(file.permissions() & anyWrite));
}
