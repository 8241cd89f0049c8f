#pragma once

#include "platform/files/FileDescriptor.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace files {

// Writes a whole file so that neither a failure nor the end of the program in the middle of
// it leaves a torn one. The new text goes to a new file beside the old one, which takes the
// old one's place once all of it is on the disk. That new file has no name until then where
// the file system allows it, so a program killed in the middle leaves nothing behind; elsewhere
// it is a hidden temporary, which the next save of the file removes (SaveTemporaries). A folder that takes no new file
// (no write permission, no free entries) while the file itself may be written has the file written over in place: only
// when the disk has room for the new text, and with the old text first copied to the user's folder of copies
// (SavedCopy), which is put back when the write fails.
//
// A failure is told with the system's own reason ("No space left on device"), and with where
// the old text is kept when it could not be put back.
class FileSave
{
public:
    // What a symbolic link at the path does: it keeps leading to the file, which changes (a
    // user's file), or the new file takes the link's place (a file of the program's own folder,
    // which must never lead outside it).
    enum class Links { Followed, Replaced };

    // A file that does not exist yet is made with newFileMode, less the user's umask.
    explicit FileSave(const QString &path, unsigned newFileMode = 0666, Links links = Links::Followed);
    // A save that was not committed is abandoned: the old file stays as it was.
    ~FileSave();
    FileSave(const FileSave &) = delete;
    FileSave &operator=(const FileSave &) = delete;

    bool open();
    bool write(QByteArrayView bytes);
    // Puts the new text in place; false when it could not be, the old text whole.
    bool commit();
    // Why the save failed; empty while nothing failed.
    QString errorString() const { return m_error; }

private:
    bool createTemporary();
    bool commitTemporary();
    bool commitInPlace();
    void abandonTemporary();
    bool fail(int error);
    bool fail(const QString &reason);

    QString m_path;
    Links m_links;
    QByteArray m_target;    // the file the path leads to
    QByteArray m_temporary; // the new file's name beside it, until it takes the old one's place
    bool m_unnamed = false; // the new file has no name before the commit
    FileDescriptor m_fd;    // the new file, or the old one when it is written in place
    bool m_existing = false;
    unsigned m_newFileMode;
    unsigned m_mode = 0;
    bool m_inPlace = false;
    QByteArray m_pending; // the text of an in-place save, written at commit
    qint64 m_written = 0;
    QString m_error;
};

// Saves the bytes as the whole file; the reason when that failed, else empty.
QString saveWhole(const QString &path, QByteArrayView bytes, unsigned newFileMode = 0666,
                  FileSave::Links links = FileSave::Links::Followed);

} // namespace files
