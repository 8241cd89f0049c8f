#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

// A folder of files made from a list of relative paths: "a/" is a folder, anything else a
// file with the given bytes.
class ProjectFolder
{
public:
    explicit ProjectFolder(const QStringList &entries = {})
    {
        for (const QString &entry : entries)
            add(entry);
    }

    QString path() const { return m_folder.path(); }
    QString path(const QString &relative) const { return m_folder.path() + QLatin1Char('/') + relative; }

    void add(const QString &relative, const QByteArray &bytes = "<x/>") const
    {
        if (relative.endsWith(QLatin1Char('/'))) {
            QDir().mkpath(path(relative));
            return;
        }
        QDir().mkpath(QFileInfo(path(relative)).path());
        QFile file(path(relative));
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }

private:
    QTemporaryDir m_folder;
};

inline QStringList childLabels(const QTreeWidgetItem *item)
{
    QStringList labels;
    for (int i = 0; item && i < item->childCount(); ++i)
        labels << item->child(i)->text(0);
    return labels;
}

// A user's double click: QTest's own sends no first press, which item views need to toggle.
inline void doubleClick(QTreeWidget &tree, QTreeWidgetItem *item)
{
    const QPoint centre = tree.visualItemRect(item).center();
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, centre);
}

inline QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}
