/*
 * Keeps the templates and reaches the open documents through them, since each template holds the
 * list of its own. Opening a path first looks for a document that already shows the file and
 * activates it; otherwise the template chosen by extension, or the fallback, does the opening.
 * Closing everything runs in two passes, questions first and closing after, so a cancel leaves all
 * documents open. The recent-file list is loaded on first use and written back after each change
 * made here.
 */
#include "platform/framework/DocManager.h"

#include "platform/framework/ChildFrame.h"
#include "platform/framework/DocTemplate.h"
#include "platform/framework/Document.h"
#include "platform/framework/ProfileSettings.h"

#include <QFileInfo>
#include <QMdiArea>

namespace fw {

namespace {
DocManager *s_instance = nullptr;

// Two spellings of one file compare equal once both are resolved.
QString comparablePath(const QString &path)
{
    const QFileInfo info(path);
    // Empty for a file that does not exist; such a path is compared in its absolute form, with
    // links left unresolved.
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}
} // namespace

DocManager::DocManager(QObject *parent) : QObject(parent)
{
    // The manager made last is the one instance() returns.
    s_instance = this;
}

DocManager::~DocManager()
{
    // Templates delete their documents; the documents must not reach a half-gone manager.
    qDeleteAll(m_templates);
    m_templates.clear();
    // A manager made later may have taken the slot, and its pointer must stay.
    if (s_instance == this)
        s_instance = nullptr;
}

DocManager *DocManager::instance()
{
    return s_instance;
}

void DocManager::addTemplate(DocTemplate *docTemplate)
{
    // A template listed twice would be deleted twice by the destructor.
    if (!docTemplate || m_templates.contains(docTemplate))
        return;
    docTemplate->setParent(this);
    m_templates.append(docTemplate);
}

void DocManager::setFallbackTemplate(DocTemplate *docTemplate)
{
    m_fallback = docTemplate;
}

DocTemplate *DocManager::fallbackTemplate() const
{
    if (m_fallback)
        return m_fallback;
    return m_templates.isEmpty() ? nullptr : m_templates.first();
}

DocTemplate *DocManager::templateForExtension(const QString &path) const
{
    for (DocTemplate *docTemplate : m_templates) {
        if (docTemplate->matchesExtension(path))
            return docTemplate;
    }
    return nullptr;
}

DocTemplate *DocManager::templateForPath(const QString &path) const
{
    DocTemplate *docTemplate = templateForExtension(path);
    return docTemplate ? docTemplate : fallbackTemplate();
}

QList<Document *> DocManager::documents() const
{
    QList<Document *> result;
    for (DocTemplate *docTemplate : m_templates)
        result += docTemplate->documents();
    return result;
}

Document *DocManager::findOpenDocument(const QString &path, const DocTemplate *ofTemplate) const
{
    const QString wanted = comparablePath(path);
    for (Document *document : documents()) {
        if (ofTemplate && document->docTemplate() != ofTemplate)
            continue;
        // A document without a path, such as a new one, matches no file.
        if (!document->pathName().isEmpty() && comparablePath(document->pathName()) == wanted)
            return document;
    }
    return nullptr;
}

void DocManager::activate(Document *document) const
{
    const QList<ChildFrame *> frames = document->frames();
    if (frames.isEmpty())
        return;
    ChildFrame *frame = frames.first();
    // A frame that is not in this area, as when none is set, is only shown and raised.
    if (m_mdiArea && frame->mdiArea() == m_mdiArea)
        m_mdiArea->setActiveSubWindow(frame);
    frame->show();
    frame->raise();
}

Document *DocManager::openDocumentFile(const QString &path, bool makeVisible)
{
    if (path.isEmpty())
        return nullptr;
    if (Document *open = findOpenDocument(path)) {
        activate(open);
        return open;
    }
    DocTemplate *docTemplate = templateForPath(path);
    return docTemplate ? docTemplate->openDocumentFile(path, makeVisible) : nullptr;
}

bool DocManager::queryCloseAll()
{
    for (Document *document : documents()) {
        if (!document->queryClose())
            return false;
    }
    return true;
}

void DocManager::closeAllDocuments()
{
    // documents() builds a fresh list, so the loop holds while closing documents drop out of their
    // templates' lists.
    for (Document *document : documents())
        document->onCloseDocument();
}

bool DocManager::closeAll()
{
    if (!queryCloseAll())
        return false;
    closeAllDocuments();
    return true;
}

void DocManager::setMdiArea(QMdiArea *area)
{
    m_mdiArea = area;
}

RecentFileList &DocManager::recentFiles()
{
    if (!m_recentFilesLoaded)
        loadRecentFiles();
    return m_recentFiles;
}

void DocManager::addToRecentFiles(const QString &path)
{
    recentFiles().add(path);
    saveRecentFiles();
}

Document *DocManager::openRecentFile(int index)
{
    // A copy of the entries: files.at(index) still names the same file below, even if opening it
    // reorders the recent list.
    const QStringList files = recentFiles().files();
    if (index < 0 || index >= files.size())
        return nullptr;
    Document *document = openDocumentFile(files.at(index));
    if (!document) {
        m_recentFiles.remove(files.at(index));
        saveRecentFiles();
    }
    return document;
}

void DocManager::loadRecentFiles()
{
    m_recentFilesLoaded = true;
    m_recentFiles.load(*profileSettings());
}

void DocManager::saveRecentFiles() const
{
    // Before the first load the list in memory is empty, and saving it would wipe the stored one.
    if (m_recentFilesLoaded)
        m_recentFiles.save(*profileSettings());
}

void DocManager::followRename(const QString &from, const QString &to)
{
    // Made absolute but not canonical, because after the rename the old path no longer exists to
    // be resolved.
    const QString source = QFileInfo(from).absoluteFilePath();
    const QString target = QFileInfo(to).absoluteFilePath();
    for (Document *document : documents()) {
        const QString path = document->pathName();
        // Renaming /a/doc to /a/new turns /a/doc/x.xml into /a/new/x.xml. The slash in the prefix
        // test keeps /a/docs/x.xml out of it.
        if (path == source)
            document->setPathName(target, false);
        else if (path.startsWith(source + QLatin1Char('/')))
            document->setPathName(target + path.mid(source.size()), false);
    }
}

void DocManager::notifyDocumentSaved(Document *savedBy, const QString &path)
{
    emit documentSaved(savedBy, path);
}

} // namespace fw
