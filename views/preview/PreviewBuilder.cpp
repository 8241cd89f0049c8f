#include "views/preview/PreviewBuilder.h"

#include "app/documents/CompanionPath.h"
#include "platform/dom/Document.h"
#include "platform/dom/NodeType.h"
#include "views/preview/EntityExpansion.h"
#include "xmlutil/dom/HVXmlDom.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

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
    QSaveFile file(target);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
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

bool PreviewBuilder::isConfinedName(const QString &name)
{
    QString path = name;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // A colon would bring a scheme or a drive.
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')) || path.contains(QLatin1Char(':')))
        return false;
    const QStringList segments = path.split(QLatin1Char('/'));
    return !segments.contains(QStringLiteral("..")) && segments.last() != QLatin1String(".")
           && !segments.last().isEmpty();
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
    if (!isConfinedName(name))
        name = QStringLiteral("preview");
    if (QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".xml");
    return name;
}

QString PreviewBuilder::targetFor(const QString &name) const
{
    QString relative = name;
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString target = QDir::cleanPath(m_folder + QLatin1Char('/') + relative);
    // Every folder on the way must be a real one inside: a link there would lead elsewhere.
    const QString parent = QFileInfo(target).absolutePath();
    const QString canonicalParent = QFileInfo(parent).canonicalFilePath();
    if (canonicalParent != parent || (parent != m_folder && !isInsideFolder(parent, m_folder)))
        return {};
    return target;
}

bool PreviewBuilder::copyInto(const QString &sourcePath, const QString &name, const QString &sourceFolder)
{
    // An address is never fetched, and a missing source has nothing to copy.
    if (sourcePath.isEmpty() || name.isEmpty() || isAddress(name) || isAddress(sourcePath))
        return false;
    if (!isConfinedName(name)) {
        m_refused.append(name);
        return false;
    }
    const QString target = targetFor(name);
    if (target.isEmpty())
        return false; // a sub-folder the temporary folder does not have
    if (!removeStale(target)) {
        m_refused.append(name);
        return false;
    }
    const QFileInfo source(sourcePath);
    if (!source.exists())
        return false;
    if (!isInsideFolder(source.canonicalFilePath(), QFileInfo(sourceFolder).canonicalFilePath())) {
        m_refused.append(name);
        return false;
    }
    QFile input(source.canonicalFilePath());
    if (!input.open(QIODevice::ReadOnly) || !writeFile(target, input.readAll()))
        return false;
    m_copied.insert(name);
    return true;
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
    if (!source.dtdFile.isEmpty())
        copyInto(source.dtdPath, source.dtdFile, source.documentFolder);
    if (!source.documentFolder.isEmpty()) {
        QStringList entities;
        HVXmlDom::GetEntityFiles(source.dom, entities);
        for (const QString &name : entities)
            copyInto(source.documentFolder + name, name, source.documentFolder);
    }
    // Only what was read from files copied here: the DTD beside the document, entity files
    // inside its folder. The internal subset's own entities the browser expands itself.
    const bool dtdCopied = m_copied.contains(source.dtdFile);
    const auto expandable = [&](const dom::EntityPtr &entity, bool inInternalSubset) {
        const QString file = entity->systemId();
        if (!inInternalSubset && !dtdCopied)
            return false;
        return file.isEmpty() ? !inInternalSubset : m_copied.contains(file);
    };
    if (!writeFile(target, withEntitiesExpanded(source.dom, expandable)->saveBytes()))
        return {};
    if (!source.path.isEmpty())
        copyStylesheets(source);
    return target;
}

void PreviewBuilder::copyStylesheets(const PreviewSource &source)
{
    // The prolog's instructions; the names are case-sensitive.
    for (dom::NodePtr node = source.dom->firstChild(); node; node = node->nextSibling()) {
        if (node->nodeType() != dom::NODE_PROCESSING_INSTRUCTION
            || (node->nodeName() != QLatin1String("xml-stylesheet")
                && node->nodeName() != QLatin1String("xml:stylesheet")))
            continue;
        for (const QString &name : stylesheetNames(node->nodeValue()))
            copyInto(source.documentFolder + name, name, source.documentFolder);
    }
}
