/*
 * Fills a list widget with the names of one folder's files that match its patterns, sorted without
 * regard to case.
 */
#include "sampler/FileList.h"

#include "sampler/AutomationCall.h"

#include <QDir>
#include <QFileInfo>

namespace sampler {

FileList::FileList(const QString &patterns, QWidget *parent)
    : QListWidget(parent)
    , m_patterns(patterns.split(QLatin1Char(';')))
{}

void FileList::setPath(const QString &path)
{
    // Tested before anything changes, so a bad path leaves the old path and entries in place.
    if (!QFileInfo(path).isDir())
        throw CallFailed{QStringLiteral("Path not found")};
    m_path = path;
    clear();
    addItems(QDir(path).entryList(m_patterns, QDir::Files, QDir::Name | QDir::IgnoreCase));
}

QString FileList::fileName() const
{
    const QList<QListWidgetItem *> chosen = selectedItems();
    return chosen.isEmpty() ? QString() : chosen.first()->text();
}

} // namespace sampler
