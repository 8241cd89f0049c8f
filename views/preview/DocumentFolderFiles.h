#pragma once

#include <QString>

// The files a document names for its preview, read only from inside the document's folder
// tree. Names come from the document and from the files it pulls in (a DTD, an entity file, a
// stylesheet), so each is taken relative to the folder of the file that gives it and must stay
// inside the tree: no absolute name, no ".." above it, no address, no symbolic link on the way.
class DocumentFolderFiles
{
public:
    struct Resolved
    {
        // The file's path relative to the document's folder; empty when the name itself leads
        // out (absolute, "..", an address).
        QString relative;
        // Readable from here: the name stays inside and no link is on the way.
        bool confined = false;
    };

    // An empty folder (an untitled document) confines nothing.
    explicit DocumentFolderFiles(const QString &documentFolder);

    // A relative name without "..", scheme or address: one that stays inside any folder.
    static bool isConfinedName(const QString &name);

    // `name` as given in a file of the folder `fromFolder` (relative to the document's folder,
    // empty for the document's own).
    Resolved resolve(const QString &name, const QString &fromFolder = {}) const;
    QString absolutePath(const QString &relative) const { return m_root + QLatin1Char('/') + relative; }
    // What a refusal of the name says, and where it was named (empty: by the document); empty
    // when there is nothing to say: an address, or a public identifier alone that only the
    // catalogs resolve, is simply not read, and without a folder (an untitled document)
    // nothing is read at all.
    QString refusal(const QString &name, const QString &namedIn) const;
    // The folder of a relative path, as `fromFolder` takes it.
    static QString folderOf(const QString &relative);

private:
    bool hasLinkOnTheWay(const QString &relative) const;

    QString m_root; // canonical
};
