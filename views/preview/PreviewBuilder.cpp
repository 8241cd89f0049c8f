#include "views/preview/PreviewBuilder.h"

#include "platform/dom/Document.h"
#include "platform/dom/DocumentType.h"
#include "platform/dom/NodeType.h"
#include "platform/files/FileSave.h"
#include "views/preview/DtdWalk.h"
#include "views/preview/EntityExpansion.h"
#include "views/preview/StylesheetImports.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

bool isInsideFolder(const QString &canonicalPath, const QString &canonicalFolder)
{
    return !canonicalFolder.isEmpty() && canonicalPath.startsWith(canonicalFolder + QLatin1Char('/'));
}

// Removes what an earlier preview left under that name; a symbolic link goes itself, what it
// points to stays.
bool removeStale(const QString &target)
{
    const QFileInfo info(target);
    if (!info.exists() && !info.isSymLink())
        return true;
    return (info.isSymLink() || info.isFile()) && QFile::remove(target);
}

bool writeFile(const QString &target, const QByteArray &bytes)
{
    // The new file is renamed into place: a link put there meanwhile is replaced, not followed.
    return files::saveWhole(target, bytes, 0666, files::FileSave::Links::Replaced).isEmpty();
}

} // namespace

PreviewBuilder::PreviewBuilder(QString folder) : m_folder(QFileInfo(folder).canonicalFilePath()) {}

bool PreviewBuilder::mayLoad(const QUrl &url, const QString &folder)
{
    if (!url.isLocalFile() || folder.isEmpty())
        return false;
    const QString root = QFileInfo(folder).canonicalFilePath();
    const QFileInfo file(url.toLocalFile());
    // A file that does not exist has no canonical path: its cleaned one must lie inside too.
    const QString path = file.exists() ? file.canonicalFilePath() : QDir::cleanPath(file.absoluteFilePath());
    return isInsideFolder(path, root);
}

QStringList PreviewBuilder::stylesheetNames(const QString &data)
{
    static const QRegularExpression separators(QStringLiteral("[ ,\\t\\r\\n\"'=]"));
    QStringList names;
    for (const QString &token : data.split(separators, Qt::SkipEmptyParts)) {
        if (token.contains(QLatin1String(".xsl")) || token.contains(QLatin1String(".css")))
            names.append(token);
    }
    return names;
}

QString PreviewBuilder::copyName(const QString &title)
{
    QString name = title;
    if (name.endsWith(QLatin1String(" *")))
        name.chop(2);
    name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    name = name.mid(name.lastIndexOf(QLatin1Char('\\')) + 1);
    if (!DocumentFolderFiles::isConfinedName(name))
        name = QStringLiteral("preview");
    if (QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".xml");
    return name;
}

QString PreviewBuilder::targetFor(const QString &relative) const
{
    const QString target = QDir::cleanPath(m_folder + QLatin1Char('/') + relative);
    // Every folder on the way must be a real one inside: a link there would lead elsewhere.
    const QString parent = QFileInfo(target).absolutePath();
    const QString canonicalParent = QFileInfo(parent).canonicalFilePath();
    if (canonicalParent != parent || (parent != m_folder && !isInsideFolder(parent, m_folder)))
        return {};
    return target;
}

void PreviewBuilder::refuse(const QString &entry)
{
    if (!entry.isEmpty() && !m_refused.contains(entry))
        m_refused.append(entry);
}

bool PreviewBuilder::copyFile(const DocumentFolderFiles &files, const DocumentFolderFiles::Resolved &file,
                              QByteArray *bytes)
{
    if (file.relative.isEmpty() || m_copied.contains(file.relative))
        return false;
    m_copied.insert(file.relative);
    const QString target = targetFor(file.relative);
    if (target.isEmpty())
        return false; // a sub-folder the temporary folder does not have
    if (!removeStale(target)) {
        refuse(file.relative);
        return false;
    }
    QFile input(files.absolutePath(file.relative));
    if (!file.confined || !input.open(QIODevice::ReadOnly))
        return false;
    const QByteArray read = input.readAll();
    if (bytes)
        *bytes = read;
    return writeFile(target, read);
}

QString PreviewBuilder::build(const PreviewSource &source)
{
    m_refused.clear();
    m_copied.clear();
    if (m_folder.isEmpty() || !source.dom)
        return {};
    const QString target = targetFor(copyName(source.title));
    if (target.isEmpty() || !removeStale(target))
        return {};
    const DocumentFolderFiles files(source.documentFolder);
    DtdWalk dtd(files);
    const dom::DocumentTypePtr doctype = source.dom->doctype();
    if (doctype)
        dtd.walkInternalSubset(doctype->internalSubset());
    // The DTD as the document's window knows it, else as the DOCTYPE names it.
    const QString dtdFile = !source.dtdFile.isEmpty() ? source.dtdFile : doctype ? doctype->systemId() : QString();
    if (!dtdFile.isEmpty() && !source.documentFolder.isEmpty())
        dtd.walkDtd(dtdFile, doctype ? doctype->publicId() : QString());
    for (const QString &entry : dtd.refused())
        refuse(entry);
    for (const DocumentFolderFiles::Resolved &file : dtd.named())
        copyFile(files, file);
    // Written out: what came only from files inside the document's folder tree or from the
    // installed DTDs the catalogs name. The internal subset's own entities the browser expands
    // itself.
    const auto expandable = [&dtd](const dom::EntityPtr &entity) {
        const DtdWalk::Entity *declared = dtd.entity(entity->nodeName());
        return declared && declared->vouched && declared->systemId == entity->systemId()
               && (!declared->inDocument || !declared->file.isEmpty());
    };
    if (!writeFile(target, withEntitiesExpanded(source.dom, expandable)->saveBytes()))
        return {};
    if (!source.path.isEmpty())
        copyStylesheets(source, files);
    return target;
}

void PreviewBuilder::copyStylesheets(const PreviewSource &source, const DocumentFolderFiles &files)
{
    // The prolog's instructions; the names are case-sensitive.
    for (dom::NodePtr node = source.dom->firstChild(); node; node = node->nextSibling()) {
        if (node->nodeType() != dom::NODE_PROCESSING_INSTRUCTION
            || (node->nodeName() != QLatin1String("xml-stylesheet")
                && node->nodeName() != QLatin1String("xml:stylesheet")))
            continue;
        for (const QString &name : stylesheetNames(node->nodeValue()))
            copyStylesheet(files, name, {}, 0);
    }
}

void PreviewBuilder::copyStylesheet(const DocumentFolderFiles &files, const QString &name, const QString &namedIn,
                                    int depth)
{
    const DocumentFolderFiles::Resolved file = files.resolve(name, DocumentFolderFiles::folderOf(namedIn));
    if (!file.confined)
        refuse(files.refusal(name, namedIn));
    if (depth > MaxImportDepth) {
        refuse(files.refusal(name, namedIn));
        return;
    }
    QByteArray bytes;
    if (!copyFile(files, file, &bytes))
        return; // refused, missing, or copied already (an import loop)
    for (const QString &import : stylesheetImports(bytes))
        copyStylesheet(files, import, file.relative, depth + 1);
}
