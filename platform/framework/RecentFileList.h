#pragma once

#include <QObject>
#include <QStringList>

class QSettings;

namespace fw {

// The most recently opened files, newest first, kept in the profile under
// "Recent File List" as File1..FileN.
class RecentFileList : public QObject
{
    Q_OBJECT

public:
    static constexpr int DefaultSize = 4;

    explicit RecentFileList(int size = DefaultSize, QObject *parent = nullptr);

    QStringList files() const { return m_files; }
    int size() const { return m_size; }

    // Puts the path first; an entry already listed moves up, the oldest falls off.
    void add(const QString &path);
    void remove(int index);
    void remove(const QString &path);

    void load(QSettings &settings);
    void save(QSettings &settings) const;

signals:
    void changed();

private:
    int indexOf(const QString &path) const;

    int m_size;
    QStringList m_files;
};

} // namespace fw
