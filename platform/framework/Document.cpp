/*
 * Keeps a file's content, title, path and views in step from creation to close. A save goes
 * through doSave, which settles the target, lets the file watch stop an overwrite, calls the
 * subclass's onSaveDocument and only then adopts the path and remembers the file's stamp. Closing
 * has two stages: queryClose may refuse, while onCloseDocument asks nothing and ends by scheduling
 * the deletion.
 */
#include "platform/framework/Document.h"

#include "platform/framework/ChildFrame.h"
#include "platform/framework/DocManager.h"
#include "platform/framework/DocTemplate.h"
#include "platform/framework/FileDialogs.h"
#include "platform/framework/LongWork.h"
#include "platform/framework/Mail.h"
#include "platform/framework/OpenGate.h"
#include "platform/framework/Prompt.h"
#include "platform/framework/StringTable.h"
#include "platform/framework/View.h"

#include <QDir>
#include <QFileInfo>

namespace fw {

namespace {

// Characters that cannot stand in a proposed file name.
QString fileNameFromTitle(const QString &title)
{
    // The name is cut at the first forbidden character, not cleaned of them: "Report: May" gives
    // "Report". A title that starts with one gives an empty name, which callers have to handle.
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    QString name = title;
    const auto bad = std::find_if(name.begin(), name.end(), [](QChar c) { return forbidden.contains(c); });
    name.truncate(int(bad - name.begin()));
    return name.trimmed();
}

// Read-only as the user sees it: not writable for us, or no write permission for anyone
// (which the administrator could still write through).
bool isReadOnlyFile(const QFileInfo &file)
{
    constexpr QFile::Permissions anyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    return !file.isWritable() || !(file.permissions() & anyWrite);
}

} // namespace

Document::Document(QObject *parent) : QObject(parent)
{
    // The virtual methods are called when a command runs, not here, so overrides in subclasses are
    // reached although the base constructor registers the commands.
    addCommand(cmd::FileClose, [this] { onFileClose(); });
    addCommand(cmd::FileSave, [this] { doFileSave(); });
    addCommand(cmd::FileSaveAs, [this] { doSave(QString()); });
    addCommand(cmd::FileSendMail, [this] { sendMail(); });
}

Document::~Document()
{
    // Views are detached, not deleted. A view that outlives the document would otherwise keep a
    // dangling pointer.
    for (View *view : std::as_const(m_views))
        view->m_document = nullptr;
}

void Document::setTitle(const QString &title)
{
    if (title == m_title)
        return;
    m_title = title;
    emit titleChanged(m_title);
}

QString Document::displayName() const
{
    return m_title.endsWith(ModifiedMarker) ? m_title.chopped(ModifiedMarker.size()) : m_title;
}

void Document::setPathName(const QString &path, bool addToRecent)
{
    const QFileInfo info(path);
    // Stored as an absolute path because doSave compares the absolute form of its target with it
    // to recognise the document's own file.
    m_pathName = info.absoluteFilePath();
    m_pathProposed = false;
    // The new name carries the marker while the document stays modified.
    setTitle(m_modified ? info.fileName() + ModifiedMarker : info.fileName());
    emit pathNameChanged(m_pathName);
    if (addToRecent) {
        if (DocManager *manager = docManager())
            manager->addToRecentFiles(m_pathName);
    }
}

void Document::setModifiedFlag(bool modified)
{
    // The old flag is compared with the new one, so a repeated call cannot add a second marker.
    // The title changes before m_modified does: a listener to titleChanged still reads the old
    // flag.
    if (!m_modified && modified)
        setTitle(m_title + ModifiedMarker);
    else if (m_modified && !modified && m_title.endsWith(ModifiedMarker))
        setTitle(m_title.chopped(ModifiedMarker.size()));
    if (m_modified == modified)
        return;
    m_modified = modified;
    emit modifiedChanged(m_modified);
}

void Document::addView(View *view)
{
    if (!view || m_views.contains(view))
        return;
    // A view belongs to one document at a time. The previous one lets go first, because its
    // removeView clears the pointer that is set below.
    if (Document *previous = view->m_document; previous && previous != this)
        previous->removeView(view);
    m_views.append(view);
    view->m_document = this;
}

void Document::removeView(View *view)
{
    if (m_views.removeOne(view))
        view->m_document = nullptr;
}

DocManager *Document::docManager() const
{
    // m_template is a QPointer, so a document whose template has been deleted also falls back to
    // the application's manager.
    return m_template ? m_template->docManager() : DocManager::instance();
}

QList<ChildFrame *> Document::frames() const
{
    // Views may share a frame; it is listed once, at the place of its first view, and views
    // without a frame are skipped.
    QList<ChildFrame *> result;
    for (View *view : m_views) {
        ChildFrame *frame = view->frame();
        if (frame && !result.contains(frame))
            result.append(frame);
    }
    return result;
}

void Document::updateAllViews(View *sender, long hint, QObject *hintObject)
{
    // A copy: a view may close while it updates.
    const QList<View *> views = m_views;
    // The contains test only compares pointers, so a view that left during an earlier update is
    // skipped without being touched.
    for (View *view : views) {
        if (view != sender && m_views.contains(view))
            view->onUpdate(sender, hint, hintObject);
    }
}

bool Document::onNewDocument()
{
    deleteContents();
    m_pathName.clear();
    // Otherwise the stamp of the earlier file would still be compared, now against an empty path.
    m_fileWatch.forget();
    setModifiedFlag(false);
    return true;
}

void Document::onCloseDocument()
{
    // Closing frames or listeners to closing() can lead back here; the flag makes the teardown run
    // once. It is set only after the wait for long work, or the postponed call would return at
    // once.
    if (m_closing)
        return;
    // Long work under way may be using the document or its windows: they go once it has ended.
    if (LongWork::isRunning()) {
        LongWork::whenIdle(this, [this] { onCloseDocument(); });
        return;
    }
    m_closing = true;
    emit closing();
    for (ChildFrame *frame : frames())
        frame->closeWithoutQuestions();
    // Frames that are already closing keep their views until they are deleted.
    for (View *view : std::as_const(m_views))
        view->m_document = nullptr;
    m_views.clear();
    deleteContents();
    if (m_template)
        m_template->removeDocument(this);
    // Deletion waits for the event loop because this call may be running inside one of the
    // document's own commands.
    deleteLater();
}

void Document::deleteContents() {}

bool Document::doReload()
{
    // The gate is asked before deleteContents, so a refusal leaves the present content untouched.
    if (m_pathName.isEmpty() || !OpenGate::mayOpen(*this, m_pathName))
        return false;
    deleteContents();
    if (!onOpenDocument(m_pathName))
        return false;
    setModifiedFlag(false);
    updateAllViews(nullptr);
    return true;
}

bool Document::doFileSave()
{
    const QFileInfo file(m_pathName);
    if (m_pathName.isEmpty() || m_pathProposed || !file.exists() || isReadOnlyFile(file))
        return doSave(QString());
    // The path is already the document's own, so it is not adopted again; doSave still renews the
    // stamp because the target is the own file.
    return doSave(m_pathName, false);
}

bool Document::doSave(const QString &path, bool replace)
{
    QString target = path;
    if (target.isEmpty()) {
        const QString filter = m_template ? m_template->fileFilter() : QString();
        target = FileDialogs::saveFile(QString(), proposedSaveName(), filter);
        if (target.isEmpty())
            return false;
    }
    // The dialog has asked before replacing a file; a plain Save asks here.
    const bool ownFile = QFileInfo(target).absoluteFilePath() == m_pathName;
    if (ownFile && !path.isEmpty() && !m_fileWatch.mayOverwrite())
        return false;
    if (!onSaveDocument(target))
        return false;
    // Adopted only after the write succeeded, so a failed Save As keeps the old path. It must
    // precede rememberNow, which reads pathName(). A copy saved elsewhere without replace leaves
    // the stamp alone.
    if (replace)
        setPathName(target);
    if (replace || ownFile)
        m_fileWatch.rememberNow();
    emit saved(target);
    return true;
}

QString Document::proposedSaveName() const
{
    if (!m_pathName.isEmpty())
        return m_pathName;
    // With the extension ".xml", the title "Note1 *" is offered as "Note1.xml", and "Note1.XML"
    // stays as it is. An empty name gets no extension, so sendMail can still tell that there is no
    // name.
    QString name = fileNameFromTitle(displayName());
    if (m_template) {
        const QStringList extensions = m_template->extensions();
        if (!extensions.isEmpty() && !name.isEmpty() && !name.endsWith(extensions.first(), Qt::CaseInsensitive))
            name += extensions.first();
    }
    return name;
}

bool Document::saveModified()
{
    if (!isModified())
        return true;
    const QString name = m_pathName.isEmpty() ? displayName() : m_pathName;
    switch (Prompt::show(StringTable::format(str::AskToSave, {name}), Prompt::Buttons::YesNoCancel)) {
    case Prompt::Answer::Yes: return doFileSave();
    case Prompt::Answer::No: return true;
    default: return false;
    }
}

bool Document::queryClose()
{
    return saveModified();
}

bool Document::canCloseFrame(ChildFrame *frame)
{
    // Another frame keeps the document open, so this one may go without questions.
    const QList<ChildFrame *> others = frames();
    for (ChildFrame *other : others) {
        if (other != frame)
            return true;
    }
    return queryClose();
}

bool Document::sendMail()
{
    QString attachment = m_pathName;
    if (m_modified || m_pathName.isEmpty()) {
        const QString name = QFileInfo(proposedSaveName()).fileName();
        const QString folder = Mail::copyFolder();
        if (folder.isEmpty())
            Prompt::show(tr("There is no private temporary folder to write the copy to attach."), Prompt::Buttons::Ok,
                         Prompt::Icon::Error);
        if (name.isEmpty() || folder.isEmpty())
            return false;
        attachment = QDir(folder).filePath(name);
        // Writing the copy must not count as saving the document.
        const bool wasModified = m_modified;
        // The title is kept besides the flag because onSaveDocument may change either. Both are
        // put back before the result is looked at, so a failed copy restores them too.
        const QString title = m_title;
        const bool saved = writeCopy(attachment);
        setModifiedFlag(wasModified);
        setTitle(title);
        if (!saved)
            return false;
    }
    if (Mail::sendAttachment(attachment))
        return true;
    Prompt::show(tr("The mail program could not be started."), Prompt::Buttons::Ok, Prompt::Icon::Error);
    return false;
}

bool Document::writeCopy(const QString &path)
{
    // Calling onSaveDocument directly skips what doSave adds: adopting the path, renewing the
    // stamp and emitting saved.
    return onSaveDocument(path);
}

void Document::onFileClose()
{
    if (!queryClose())
        return;
    onCloseDocument();
}

} // namespace fw
