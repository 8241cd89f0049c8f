#pragma once

#include "platform/framework/CommandTarget.h"
#include "platform/framework/DocTemplate.h"
#include "platform/framework/FileWatch.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <limits>

namespace fw {

class ChildFrame;
class DocManager;
class View;

// One open file (or an untitled one) with its views. The title carries the marker " *"
// while the document is modified.
class Document : public QObject, public CommandTarget
{
    Q_OBJECT

public:
    static inline const QString ModifiedMarker = QStringLiteral(" *");

    explicit Document(QObject *parent = nullptr);
    ~Document() override;

    QString title() const { return m_title; }
    virtual void setTitle(const QString &title);
    // The title without a trailing modified marker: what questions name the document by.
    QString displayName() const;

    QString pathName() const { return m_pathName; }
    // Takes the absolute path, names the document after the file and, when asked, puts the
    // path at the top of the recent-file list. Clears the proposed-path flag.
    virtual void setPathName(const QString &path, bool addToRecent = true);
    // A path that was suggested (a document generated from another file) but never saved
    // to: the first Save goes through Save As so an existing file is not replaced unasked.
    bool isPathProposed() const { return m_pathProposed; }
    void setPathProposed(bool proposed) { m_pathProposed = proposed; }

    DocTemplate *docTemplate() const { return m_template; }
    // The manager of the document's template; the application's for a document of no template.
    DocManager *docManager() const;

    bool isModified() const { return m_modified; }
    // Appends the marker when the document becomes modified; removes it when the document
    // stops being modified, but only when the title ends with it.
    virtual void setModifiedFlag(bool modified = true);

    // Views register themselves when they are created and leave when they are destroyed.
    void addView(View *view);
    void removeView(View *view);
    QList<View *> views() const { return m_views; }
    QList<ChildFrame *> frames() const;
    void updateAllViews(View *sender, long hint = 0, QObject *hintObject = nullptr);

    // What reading a file of that many bytes into the document takes of memory, about; and
    // the largest file it can hold at all. Asked before a file is read (OpenGate).
    virtual qint64 memoryToOpen(qint64 fileBytes) const { return 4 * fileBytes; }
    virtual qint64 largestFile() const { return std::numeric_limits<qint64>::max(); }

    // Life cycle. onNewDocument and onOpenDocument run after the frame and views exist;
    // onSaveDocument writes the file and clears the modified flag when it succeeded.
    virtual bool onNewDocument();
    virtual bool onOpenDocument(const QString &path) = 0;
    virtual bool onSaveDocument(const QString &path) = 0;
    // Closes every frame of the document without questions, then deletes the document.
    virtual void onCloseDocument();
    virtual void deleteContents();
    // Reads the file again after an outside change (deleteContents, onOpenDocument) and
    // updates the views; false when the file could not be read.
    virtual bool doReload();
    // The file as the document last read or wrote it, and the questions about what other
    // programs did to it since.
    FileWatch &fileWatch() { return m_fileWatch; }

    // Save: untitled, proposed, missing or read-only files go through Save As.
    virtual bool doFileSave();
    // Saves to the path; an empty path asks for one. When replace is set the document adopts
    // the new path. A save to the document's own file that another program changed since asks
    // first. False when the user cancelled or the save failed.
    virtual bool doSave(const QString &path, bool replace = true);
    // "Save changes to %1?" with Yes, No and Cancel; false on Cancel or a failed save.
    virtual bool saveModified();
    // Every question to ask before the document closes (subclasses add their own); false
    // keeps it open.
    virtual bool queryClose();
    // Asked when one of its frames closes: only the last frame asks the questions.
    virtual bool canCloseFrame(ChildFrame *frame);

    // File Close: queryClose, then onCloseDocument. The document also handles Save
    // (doFileSave), Save As (doSave with no path) and Send Email (sendMail).
    void onFileClose();
    // Attaches the file to a new mail; a modified or untitled document is attached as a
    // copy written to Mail::copyFolder(), and stays as modified as it was. False when no
    // copy could be written or the mail program did not start.
    virtual bool sendMail();

signals:
    void modifiedChanged(bool modified);
    void titleChanged(const QString &title);
    void pathNameChanged(const QString &path);
    // The document was written to the path (its own file, or the one Save As chose).
    void saved(const QString &path);
    void closing();

protected:
    // The name offered by Save As: the path, else the title with the template's extension.
    virtual QString proposedSaveName() const;
    // Writes a copy of the content (the mail attachment); the document keeps its path and
    // its modified state. By default a save to that path, whose state sendMail puts back.
    virtual bool writeCopy(const QString &path);

private:
    friend class DocTemplate;
    void setDocTemplate(DocTemplate *docTemplate) { m_template = docTemplate; }

    QString m_title;
    QString m_pathName;
    bool m_modified = false;
    bool m_pathProposed = false;
    bool m_closing = false;
    QList<View *> m_views;
    QPointer<DocTemplate> m_template;
    FileWatch m_fileWatch{*this};
};

} // namespace fw
