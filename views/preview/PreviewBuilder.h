#pragma once

#include "platform/dom/Dom.h"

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
    QString dtdPath;        // where that DTD is
};

// Writes the preview copy of a document into a folder (the private temporary folder) with
// what the browser needs beside it: the DTD, the external entity files and the stylesheets
// the stylesheet instructions name. Documents name those files themselves, so every name is
// kept inside the folder: no "..", no absolute name, no address, no symbolic link followed on
// either side; a source is read only from the document's own folder. A file of the same name
// left by an earlier preview goes before anything is copied, so it can never stand in for a
// missing one. The browser reads no external DTD or entity: the copy carries the content of
// the entities that came from the files copied beside it instead of references to them.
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
    // A relative name without "..", scheme or address.
    static bool isConfinedName(const QString &name);
    // The tokens of a stylesheet instruction's data that name a stylesheet file.
    static QStringList stylesheetNames(const QString &data);
    // The name the copy takes: the title without its modified marker and folders.
    static QString copyName(const QString &title);

    // Copies the file at sourcePath to `name` inside the folder, replacing a stale one; a
    // missing source leaves nothing there. False when nothing was copied.
    bool copyInto(const QString &sourcePath, const QString &name, const QString &sourceFolder);

private:
    QString targetFor(const QString &name) const;
    void copyStylesheets(const PreviewSource &source);

    QString m_folder;
    QStringList m_refused;
    QSet<QString> m_copied; // the names copied by the last build
};
