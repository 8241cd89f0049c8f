#pragma once

#include "platform/dom/Dom.h"
#include "views/preview/DocumentFolderFiles.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

// What a preview is made of: the document's current DOM and where its files are.
struct PreviewSource
{
    dom::DocumentPtr dom;
    QString title;          // the file name, with " *" while modified
    QString path;           // empty for an untitled document
    QString documentFolder; // with its trailing "/"
    QString dtdFile;        // the DTD as the document names it
};

// Writes the preview copy of a document into a folder (the private temporary folder) with
// what the browser needs beside it: the DTD and the parameter-entity files it pulls in, the
// external entity files, the stylesheets the stylesheet instructions name and what those
// import. Documents name those files themselves, so every file is read only from inside the
// document's folder tree (DocumentFolderFiles) and written only inside the preview folder, no
// symbolic link followed on either side; what is refused is neither copied nor written out. A
// file of the same name left by an earlier preview goes before anything is copied, so it can
// never stand in for a missing one. The browser reads no external DTD or entity: the copy
// carries the content of the entities that came only from files inside the folder tree
// instead of references to them.
class PreviewBuilder
{
public:
    explicit PreviewBuilder(QString folder);

    // The copy's path; empty when nothing was built (no folder, or the copy was not written).
    QString build(const PreviewSource &source);
    // The names refused by the last build, as the document gives them.
    const QStringList &refused() const { return m_refused; }

    // What the browser showing a preview in that folder may load: local files inside it.
    static bool mayLoad(const QUrl &url, const QString &folder);
    // The tokens of a stylesheet instruction's data that name a stylesheet file.
    static QStringList stylesheetNames(const QString &data);
    // The name the copy takes: the title without its modified marker and folders.
    static QString copyName(const QString &title);

    // Stylesheets importing one another.
    static constexpr int MaxImportDepth = 16;

private:
    QString targetFor(const QString &relative) const;
    void refuse(const QString &entry);
    // Copies the file to the same relative path inside the folder, replacing a stale one
    // (also when the file itself is refused or missing); each file once a build. False when
    // nothing was copied; `bytes` gets what was.
    bool copyFile(const DocumentFolderFiles &files, const DocumentFolderFiles::Resolved &file,
                  QByteArray *bytes = nullptr);
    void copyStylesheets(const PreviewSource &source, const DocumentFolderFiles &files);
    void copyStylesheet(const DocumentFolderFiles &files, const QString &name, const QString &namedIn, int depth);

    QString m_folder;
    QStringList m_refused;
    QSet<QString> m_copied; // the files the last build copied or tried to
};
