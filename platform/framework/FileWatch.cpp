/*
 * Compares a file's present stamp with the one remembered at the last read or write, and asks the
 * user when they differ. m_known is the state the document agrees with, m_asked the changed state
 * already asked about. check may lead to a reload, mayOverwrite guards a save, and remembering or
 * forgetting a stamp clears the earlier question.
 */
#include "platform/framework/FileWatch.h"

#include "platform/files/SavedCopy.h"
#include "platform/framework/Document.h"
#include "platform/framework/Prompt.h"

#include <QCoreApplication>
#include <QPointer>

namespace fw {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("fw::FileWatch", text);
}

} // namespace

void FileWatch::remember(const files::FileStamp &stamp)
{
    m_known = stamp;
    m_asked.reset();
}

void FileWatch::rememberNow()
{
    remember(files::FileStamp::of(m_document.pathName()));
}

void FileWatch::forget()
{
    m_known.reset();
    m_asked.reset();
}

bool FileWatch::changedOnDisk(const files::FileStamp &now) const
{
    // Without a remembered stamp, or when the file did not exist then, nothing counts as changed.
    return m_known && m_known->exists && now != *m_known;
}

void FileWatch::check()
{
    // m_asked stops a repeat for the same stamp; this stops a second box when the file changes
    // again while the first is open.
    if (m_asking)
        return;
    const files::FileStamp now = files::FileStamp::of(m_document.pathName());
    if (!changedOnDisk(now) || now == m_asked)
        return;
    // A question shown makes the window inactive and active again: it is asked once.
    m_asked = now;
    const QString path = m_document.pathName();
    if (!now.exists) {
        ask(tr("The file %1 was deleted or moved by another program.\nSave the document to keep its content.")
                .arg(path),
            Prompt::Buttons::Ok);
        return;
    }
    const QString question = m_document.isModified()
                                 ? tr("The file %1 was changed by another program.\nReload it and lose your changes "
                                      "here?")
                                 : tr("The file %1 was changed by another program.\nReload it?");
    // The stamp from before the reload is remembered, so a later write still shows as a change.
    // After No, m_known stays and a save asks again.
    if (ask(question.arg(path), Prompt::Buttons::YesNo) == Prompt::Answer::Yes && m_document.doReload())
        remember(now);
}

Prompt::Answer FileWatch::ask(const QString &text, Prompt::Buttons buttons)
{
    // A client on the bus may close the document while the question waits.
    const QPointer<Document> document(&m_document);
    m_asking = true;
    const Prompt::Answer answer = Prompt::show(text, buttons, Prompt::Icon::Warning);
    // This object is a member of the document and is gone with it, so m_asking must not be written
    // then.
    if (!document)
        return Prompt::Answer::Cancel;
    m_asking = false;
    return answer;
}

bool FileWatch::mayOverwrite()
{
    const files::FileStamp now = files::FileStamp::of(m_document.pathName());
    // A missing file holds no changes to lose, so the save goes ahead unasked.
    if (!changedOnDisk(now) || !now.exists)
        return true;
    const QString question = tr("The file %1 was changed by another program after it was opened or saved here.\n"
                                "Save over it and lose that program's changes?");
    if (ask(question.arg(m_document.pathName()), Prompt::Buttons::YesNo) != Prompt::Answer::Yes)
        return false;
    // The file no longer holds what the window shows, so a save must write even when nothing
    // was edited here.
    if (!m_document.isModified())
        m_document.setModifiedFlag(true);
    return true;
}

void FileWatch::tellOfUnfinishedSaves(const QString &path)
{
    for (const QString &copy : files::takeUnfinishedSaveCopies(path))
        Prompt::show(tr("The last save of %1 did not finish.\nThe file as it was before that save is kept in %2.")
                         .arg(path, copy),
                     Prompt::Buttons::Ok, Prompt::Icon::Warning);
}

} // namespace fw
