/*
 * Turns the names found in a document and its companion files into paths relative to the
 * document's folder, and tells whether each may be read. The work is first textual, on separators,
 * colons and "..", and then asks the file system about symbolic links. Paths are kept relative to
 * the canonical root, and absolutePath joins the two when a file is opened.
 */
#include "views/preview/DocumentFolderFiles.h"

#include "documents/CompanionPath.h"

#include <QDir>
#include <QFileInfo>

// canonicalFilePath gives an empty string for a folder that does not exist, which then confines
// nothing, just like an empty folder.
DocumentFolderFiles::DocumentFolderFiles(const QString &documentFolder)
    : m_root(documentFolder.isEmpty() ? QString() : QFileInfo(documentFolder).canonicalFilePath())
{}

bool DocumentFolderFiles::isConfinedName(const QString &name)
{
    QString path = name;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // A colon would bring a scheme or a drive.
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')) || path.contains(QLatin1Char(':')))
        return false;
    const QStringList segments = path.split(QLatin1Char('/'));
    // Stricter than resolve: "a/../b" is rejected although it stays inside. The test of the last
    // segment rejects "a/" and "a/.", which name no file.
    return !segments.contains(QStringLiteral("..")) && segments.last() != QLatin1String(".")
           && !segments.last().isEmpty();
}

QString DocumentFolderFiles::folderOf(const QString &relative)
{
    const qsizetype slash = relative.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : relative.left(slash);
}

DocumentFolderFiles::Resolved DocumentFolderFiles::resolve(const QString &name, const QString &fromFolder) const
{
    QString path = name;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('/'))
        || path.contains(QLatin1Char(':')))
        return {};
    // ".." may climb back from a sub-folder, never above the document's folder.
    const QString relative = QDir::cleanPath(fromFolder.isEmpty() ? path : fromFolder + QLatin1Char('/') + path);
    // From the folder "dtd", "../ents/a.ent" becomes "ents/a.ent" and passes, while "../../a.ent"
    // becomes "../a.ent" and is turned down.
    if (relative == QLatin1String("..") || relative.startsWith(QLatin1String("../")) || relative == QLatin1String("."))
        return {};
    // A path with a link on the way is still returned, with confined false, so the caller can
    // record which file was meant.
    return {relative, !m_root.isEmpty() && !hasLinkOnTheWay(relative)};
}

bool DocumentFolderFiles::hasLinkOnTheWay(const QString &relative) const
{
    // The file and every folder between it and the document's folder.
    for (QString part = relative; !part.isEmpty(); part = folderOf(part)) {
        // For "a/b/c.ent" this tests "a/b/c.ent", "a/b" and "a". The root is not tested, since it
        // is canonical already.
        if (QFileInfo(absolutePath(part)).isSymLink())
            return true;
    }
    return false;
}

QString DocumentFolderFiles::refusal(const QString &name, const QString &namedIn) const
{
    if (name.isEmpty() || isAddress(name) || m_root.isEmpty())
        return {};
    return namedIn.isEmpty() ? name : QStringLiteral("%1 (named in %2)").arg(name, namedIn);
}
