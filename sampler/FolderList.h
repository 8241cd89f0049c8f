#pragma once

#include <QTreeView>

class QFileSystemModel;

namespace sampler {

// The folders of the machine as a tree; its path is the folder chosen in it.
class FolderList : public QTreeView
{
    Q_OBJECT

public:
    explicit FolderList(QWidget *parent = nullptr);

    QString path() const;
    // Chooses the folder and shows it opened; CallFailed when it is no folder.
    void setPath(const QString &path);

private:
    QFileSystemModel *m_folders;
    // Set by setPath and by the user's click or Enter only: the model's background scan moves and
    // drops the current index.
    QString m_path;
};

} // namespace sampler
