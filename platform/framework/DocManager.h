#pragma once

#include "platform/framework/RecentFileList.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <QMdiArea>

namespace fw {

class DocTemplate;
class Document;

// The templates in registration order, the open documents, the recent-file list and the
// close-everything questions. One per application; instance() reaches it.
class DocManager : public QObject
{
    Q_OBJECT

public:
    explicit DocManager(QObject *parent = nullptr);
    ~DocManager() override;

    static DocManager *instance();

    // Takes ownership; the first template added is the fallback unless another is set.
    void addTemplate(DocTemplate *docTemplate);
    QList<DocTemplate *> templates() const { return m_templates; }
    void setFallbackTemplate(DocTemplate *docTemplate);
    DocTemplate *fallbackTemplate() const;
    // The first template whose extension matches the file's, ignoring case; null if none.
    DocTemplate *templateForExtension(const QString &path) const;
    // As above, falling back for unknown extensions.
    DocTemplate *templateForPath(const QString &path) const;

    // Opens the file with the template of its extension; a file already open is activated
    // instead and its document returned. Null when the file could not be opened.
    Document *openDocumentFile(const QString &path, bool makeVisible = true);
    // The open document of the file; with a template, only one of that template counts.
    Document *findOpenDocument(const QString &path, const DocTemplate *ofTemplate = nullptr) const;
    void activate(Document *document) const;
    QList<Document *> documents() const;

    // Every close question of every document, asked before anything closes; false when the
    // user cancelled one (then nothing closes).
    bool queryCloseAll();
    // Closes every document without a question.
    void closeAllDocuments();
    // queryCloseAll, then closeAllDocuments; false when cancelled.
    bool closeAll();

    // Where frames go; null leaves them as top-level windows.
    void setMdiArea(QMdiArea *area);
    QMdiArea *mdiArea() const { return m_mdiArea; }

    // Read from the profile on first use, so an entry added first cannot wipe the stored list.
    RecentFileList &recentFiles();
    void addToRecentFiles(const QString &path);
    // Opens a recent entry; an entry that cannot be opened leaves the list.
    Document *openRecentFile(int index);
    // Reads and writes the list in the profile (organisation "Halvery", the application name).
    void loadRecentFiles();
    void saveRecentFiles() const;

    // This program renamed a file or a folder: the documents of that file, or of files inside
    // that folder, take their new paths. What they know of the file stays, since it is the same file.
    void followRename(const QString &from, const QString &to);

    // A document wrote a file that other windows may show (its own, or one it keeps beside it
    // such as a DTD): documentSaved tells whoever listens, who decides what to read again.
    void notifyDocumentSaved(Document *savedBy, const QString &path);

signals:
    void documentSaved(fw::Document *savedBy, const QString &path);

private:
    QList<DocTemplate *> m_templates;
    QPointer<DocTemplate> m_fallback;
    QPointer<QMdiArea> m_mdiArea;
    RecentFileList m_recentFiles;
    bool m_recentFilesLoaded = false;
};

} // namespace fw
