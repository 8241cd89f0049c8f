#pragma once

#include "platform/files/FileStamp.h"
#include "platform/framework/Prompt.h"

#include <optional>

namespace fw {

class Document;

// What other programs do to a document's file. The file is remembered as the document last
// read or wrote it; a change seen since is asked about once, when a window of the document
// becomes active (reload it?), and again before a save writes over it.
class FileWatch
{
public:
    explicit FileWatch(Document &document) : m_document(document) {}

    // The document read or wrote its file, which looked as the stamp says.
    void remember(const files::FileStamp &stamp);
    void rememberNow();
    // The document has no file of its own any more (a new one, or none yet).
    void forget();

    // A window of the document became active: a change not asked about yet is asked about:
    // another program changed the file (reload it?), or removed it (told).
    void check();
    // Before a save writes over the file: true when nothing changed it since, or the user
    // agrees to write over another program's change (the document then counts as modified,
    // so that the save writes what its windows show).
    bool mayOverwrite();

    // Copies that saves of the file which never ended left behind are named to the user.
    static void tellOfUnfinishedSaves(const QString &path);

private:
    bool changedOnDisk(const files::FileStamp &now) const;
    // Cancel when the document went while the question waited.
    Prompt::Answer ask(const QString &text, Prompt::Buttons buttons);

    Document &m_document;
    std::optional<files::FileStamp> m_known;
    std::optional<files::FileStamp> m_asked;
    bool m_asking = false;
};

} // namespace fw
