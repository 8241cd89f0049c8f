/*
 * Shows the directories of the file system in a tree and keeps the chosen path in a string of its
 * own, which clicks, activation and setPath write.
 */
#include "sampler/FolderList.h"

#include "sampler/AutomationCall.h"

#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>

namespace sampler {

FolderList::FolderList(QWidget *parent) : QTreeView(parent), m_folders(new QFileSystemModel(this))
{
    m_folders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    m_folders->setRootPath(QStringLiteral("/"));
    setModel(m_folders);
    setHeaderHidden(true);
    // Column 0 holds the folder's name; the model's further columns, such as size and date, are
    // hidden.
    for (int column = 1; column < m_folders->columnCount(); ++column)
        hideColumn(column);
    const auto choose = [this](const QModelIndex &index) { m_path = m_folders->filePath(index); };
    connect(this, &QAbstractItemView::clicked, this, choose);
    connect(this, &QAbstractItemView::activated, this, choose);
}

QString FolderList::path() const
{
    return m_path;
}

void FolderList::setPath(const QString &path)
{
    const QFileInfo folder(path);
    if (!folder.isDir())
        throw CallFailed{QStringLiteral("Path not found")};
    // Stored as an absolute path, so a relative argument stays valid if the working directory
    // changes.
    m_path = folder.absoluteFilePath();
    const QModelIndex index = m_folders->index(m_path);
    setCurrentIndex(index);
    expand(index);
    scrollTo(index);
}

} // namespace sampler
