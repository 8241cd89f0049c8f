/*
 * Gives a test a folder that is deleted with the object; write returns the full path for a later
 * open, and read yields empty bytes when a file cannot be opened.
 */
#pragma once

#include <QFile>
#include <QTemporaryDir>

// A temporary folder for a test's files.
struct TestFolder
{
    QTemporaryDir dir;

    QString write(const QString &name, const QByteArray &bytes) const
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
        return path;
    }

    static QByteArray read(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};
