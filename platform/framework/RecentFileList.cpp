/*
 * Keeps a bounded list of absolute paths without duplicates and moves it to and from the settings.
 * Changes are announced by changed(), which a call that alters nothing in add() or remove() does
 * not emit.
 */
#include "platform/framework/RecentFileList.h"

#include <QFileInfo>
#include <QSettings>

namespace fw {

namespace {
const QString Section = QStringLiteral("Recent File List");

QString entryKey(int index)
{
    return QStringLiteral("File%1").arg(index + 1);
}
} // namespace

RecentFileList::RecentFileList(int size, QObject *parent) : QObject(parent), m_size(size) {}

int RecentFileList::indexOf(const QString &path) const
{
    return m_files.indexOf(QFileInfo(path).absoluteFilePath());
}

void RecentFileList::add(const QString &path)
{
    if (path.isEmpty())
        return;
    // Stored paths are absolute, so two spellings relative to different folders still match one
    // entry.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (!m_files.isEmpty() && m_files.first() == absolute)
        return;
    m_files.removeAll(absolute);
    m_files.prepend(absolute);
    while (m_files.size() > m_size)
        m_files.removeLast();
    emit changed();
}

void RecentFileList::remove(int index)
{
    if (index < 0 || index >= m_files.size())
        return;
    m_files.removeAt(index);
    emit changed();
}

void RecentFileList::remove(const QString &path)
{
    // An unlisted path gives index -1, which the range check in the other remove() ignores.
    remove(indexOf(path));
}

void RecentFileList::load(QSettings &settings)
{
    settings.beginGroup(Section);
    m_files.clear();
    for (int i = 0; i < m_size; ++i) {
        const QString path = settings.value(entryKey(i)).toString();
        // Gaps and repeated entries are dropped, so the entries after them move up.
        if (!path.isEmpty() && !m_files.contains(path))
            m_files.append(path);
    }
    settings.endGroup();
    emit changed();
}

void RecentFileList::save(QSettings &settings) const
{
    settings.beginGroup(Section);
    for (int i = 0; i < m_size; ++i) {
        // Keys past the end are removed, or old entries would return at the next load: with size 4
        // and 2 files, File3 and File4 go.
        if (i < m_files.size())
            settings.setValue(entryKey(i), m_files.at(i));
        else
            settings.remove(entryKey(i));
    }
    settings.endGroup();
}

} // namespace fw
