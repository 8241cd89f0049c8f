/*
 * The recording overrides append one formatted string, or bump a counter, before they answer, so
 * tests compare whole lists, order included. What they answer is steered by fields a test sets
 * beforehand. With a client set, a transfer goes from pane to host to client, and a finished
 * download comes back through OpenDocumentByExtension().
 */
#pragma once

#include "app/panes/CFtpClient.h"
#include "app/panes/PaneHost.h"

#include <QStringList>
#include <functional>

// The main window as the panes see it: records what they ask for. Transfers go to a client
// when one is given.
class FakeHost : public PaneHost, public ProjectFileGenerators
{
public:
    QStringList opened;
    int folderChanges = 0;
    QStringList transfers;
    QStringList renames;
    QStringList generated;
    QList<TextFileImport> imports;
    // Not owned. While it is null, both transfer calls still record the request and then return
    // false.
    CFtpClient *client = nullptr;
    // Set to false, projectFileGenerators() returns null, as from a host that cannot generate
    // files.
    bool offerGenerators = true;

    // What an open answers; none when it is not set.
    std::function<fw::Document *(const QString &)> openDocument;

    fw::Document *OpenDocumentByExtension(const QString &path) override
    {
        opened << path;
        return openDocument ? openDocument(path) : nullptr;
    }
    void FileRenamed(const QString &from, const QString &to) override { renames << from + QStringLiteral(" -> ") + to; }
    void ChangeProjectFolder() override { ++folderChanges; }
    bool DownloadFtpFile(const QString &remotePath, const QString &remoteFolder, const QString &fileName) override
    {
        // Recorded before the client is asked, so a failed transfer shows up too. An empty part
        // stays visible between the bars: a file at the site's top gives "download
        // //a.xml||a.xml".
        transfers << QStringLiteral("download %1|%2|%3").arg(remotePath, remoteFolder, fileName);
        return client && client->Download(remotePath, remoteFolder, fileName);
    }
    bool UploadFtpFile(const QString &remotePath, const QString &remoteFolder, const QString &fileName) override
    {
        transfers << QStringLiteral("upload %1|%2|%3").arg(remotePath, remoteFolder, fileName);
        return client && client->Upload(remotePath, remoteFolder, fileName);
    }
    ProjectFileGenerators *projectFileGenerators() override { return offerGenerators ? this : nullptr; }

    void CreateXmlFromDtd(const QString &path) override { generated << QStringLiteral("xml from dtd ") + path; }
    void CreateXmlFromXsd(const QString &path) override { generated << QStringLiteral("xml from schema ") + path; }
    void CreateXmlFromTextFile(const TextFileImport &import) override
    {
        generated << QStringLiteral("xml from text ") + import.folder + import.name;
        imports << import;
    }
    void GenerateSchemaFromFile(const dom::DocumentPtr &, const QString &path) override
    {
        generated << QStringLiteral("schema from ") + path;
    }
    void GenerateDtdFromFile(const dom::DocumentPtr &, const QString &path) override
    {
        generated << QStringLiteral("dtd from ") + path;
    }
    void ConvertDtdToW3cSchema(const QString &path) override { generated << QStringLiteral("convert ") + path; }
};
