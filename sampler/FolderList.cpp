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
    for (int column = 1; column < m_folders->columnCount(); ++column)
        hideColumn(column);
}

QString FolderList::path() const
{
    return m_folders->filePath(currentIndex());
}

void FolderList::setPath(const QString &path)
{
    const QFileInfo folder(path);
    if (!folder.isDir())
        throw CallFailed{QStringLiteral("Path not found")};
    const QModelIndex index = m_folders->index(folder.absoluteFilePath());
    setCurrentIndex(index);
    expand(index);
    scrollTo(index);
}

} // namespace sampler
