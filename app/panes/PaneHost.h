#pragma once

#include "platform/dom/Handles.h"

#include <QString>

namespace fw {
class Document;
}

// A delimited text file to turn into a new XML document, with the text import preferences.
struct TextFileImport
{
    QString folder;
    QString name;
    QString delimiter;
    bool headerInFirstRow = true;
    QString rootName;
    QString recordName;
    bool fieldsAsElements = false;
};

// The generation workers the project folder tree hands a file to.
class ProjectFileGenerators
{
public:
    virtual void CreateXmlFromDtd(const QString &path) = 0;
    virtual void CreateXmlFromXsd(const QString &path) = 0;
    virtual void CreateXmlFromTextFile(const TextFileImport &import) = 0;
    virtual void GenerateSchemaFromFile(const dom::DocumentPtr &document, const QString &path) = 0;
    virtual void GenerateDtdFromFile(const dom::DocumentPtr &document, const QString &path) = 0;
    virtual void ConvertDtdToW3cSchema(const QString &path) = 0;

protected:
    ~ProjectFileGenerators() = default;
};

// What the folder panes and the FTP client ask of the main window.
class PaneHost
{
public:
    // Opens the file with the document kind of its extension; an open file is activated.
    virtual fw::Document *OpenDocumentByExtension(const QString &path) = 0;
    // A file or a folder was renamed from a pane: open documents of it follow.
    virtual void FileRenamed(const QString &from, const QString &to) = 0;
    // The folder picker, then the project folder tree rooted in the chosen folder.
    virtual void ChangeProjectFolder() = 0;
    virtual bool DownloadFtpFile(const QString &remotePath, const QString &remoteFolder, const QString &fileName) = 0;
    virtual bool UploadFtpFile(const QString &remotePath, const QString &remoteFolder, const QString &fileName) = 0;
    // None while the program has no generation workers: the Generate commands stay disabled.
    virtual ProjectFileGenerators *projectFileGenerators() { return nullptr; }

protected:
    ~PaneHost() = default;
};
