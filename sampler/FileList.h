#pragma once

#include <QListWidget>
#include <QStringList>

namespace sampler {

// The files of one folder that match the list's patterns, read when the path is set.
class FileList : public QListWidget
{
    Q_OBJECT

public:
    // patterns: separated by ";", as "*.db;*.sqlite".
    explicit FileList(const QString &patterns, QWidget *parent = nullptr);

    QString path() const { return m_path; }
    // Lists the folder's files; CallFailed when it is no folder.
    void setPath(const QString &path);
    // The file chosen in the list; empty when none is.
    QString fileName() const;

private:
    QStringList m_patterns;
    QString m_path;
};

} // namespace sampler
