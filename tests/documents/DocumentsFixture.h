/*
 * Gives document tests a working manager and a folder to keep files in: a test writes a file,
 * opens it through the manager, reaches its view, and reads the file back to see what was saved.
 */
#pragma once

#include "app/documents/CCSSView.h"
#include "app/documents/CMainDTDView.h"
#include "app/documents/TextDocTemplates.h"

#include "platform/framework/DocManager.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

// A document manager with the CSS and DTD templates; files live in a temporary folder.
struct DocumentsFixture {
    QTemporaryDir dir;
    std::unique_ptr<fw::DocManager> manager = std::make_unique<fw::DocManager>();

    DocumentsFixture() { registerTextDocTemplates(*manager); }

    ~DocumentsFixture()
    {
        // Objects given up with deleteLater wait for an event loop that is not running here, so
        // the posted deletions are carried out by hand, while dir still exists.
        manager.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QString write(const QString& name, const QByteArray& bytes) const
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
        return path;
    }

    static QByteArray read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    template <class Document = TextFileDocument>
    Document* open(const QString& path)
    {
        // Null when no document opened or it is of another class.
        return qobject_cast<Document*>(manager->openDocumentFile(path));
    }

    // The document's one view.
    template <class View>
    static View* viewOf(fw::Document* document)
    {
        return document && !document->views().isEmpty() ? dynamic_cast<View*>(document->views().first()) : nullptr;
    }
};
