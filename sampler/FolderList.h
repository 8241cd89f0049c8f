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

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    QFileSystemModel *m_folders;
    // Kept apart from the current index, which the model's background scan may move or drop.
    QString m_path;
};

} // namespace sampler
