#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace files {

// The old content of a file that is about to be written over in place, kept in a folder of
// the user's own until the write is done. When the write fails the copy is put back; when the
// program ends in the middle of it the copy stays whole, and takeUnfinishedSaveCopies finds it.
class SavedCopy
{
public:
    // Copies the first `size` bytes of the open file that `origin` names. Empty, with the
    // reason in `error`, when no whole copy could be made.
    static std::optional<SavedCopy> make(const QString &origin, int fd, qint64 size, QString &error);

    QString path() const { return m_path; }
    // Writes the copy back over the file and cuts the file to the copy's length; false with
    // errno set when that failed.
    bool restoreInto(int fd) const;
    // The write went through: the copy goes.
    void discard() const;

private:
    SavedCopy(QString folder, QString path, qint64 size);

    QString m_folder;
    QString m_path;
    qint64 m_size;
};

// Where the copies are kept: "save-copies" in the program's data folder of the user. It
// outlives the session and a restart, unlike the temporary folders.
QString savedCopiesFolder();

// The copies of the file left by saves that never ended, each handed out once: the copy stays
// where it is, only its tie to the file is dropped.
QStringList takeUnfinishedSaveCopies(const QString &path);

} // namespace files
