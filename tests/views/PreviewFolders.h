#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

// A document folder and a preview folder side by side, with a folder outside both.
struct PreviewFolders
{
    PreviewFolders()
    {
        QDir(root.path()).mkpath("doc/sub");
        QDir(root.path()).mkpath("temp");
        QDir(root.path()).mkpath("outside");
    }
    QString doc(const QString &name = {}) const { return root.filePath("doc/" + name); }
    QString temp(const QString &name = {}) const { return root.filePath("temp/" + name); }
    QString outside(const QString &name = {}) const { return root.filePath("outside/" + name); }
    static void write(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }
    // One-line fixtures, paths from the root: "doc/a.ent=<text>" writes a file,
    // "doc/a.ent->outside/a.ent" makes a symbolic link. "%OUT%" stands for the outside folder.
    void lay(const QStringList &files) const
    {
        for (QString line : files) {
            line.replace("%OUT%", outside().chopped(1));
            const qsizetype link = line.indexOf("->");
            const qsizetype equals = line.indexOf('=');
            if (link > 0 && (equals < 0 || link < equals))
                QFile::link(root.filePath(line.mid(link + 2)), root.filePath(line.left(link)));
            else
                write(root.filePath(line.left(equals)), line.mid(equals + 1).toUtf8());
        }
    }

    QTemporaryDir root;
};
