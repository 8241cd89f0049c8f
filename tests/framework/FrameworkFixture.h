/*
 * Builds a small running application for a test: a document manager with two templates, a visible
 * main frame, an application target and a temporary folder. Opening a file goes through the
 * manager to a template, whose factories make a TextDocument, a TestFrame and a TextView. The
 * views share one list in which they log their activations. The frame is built on the manager, so
 * the manager is made first and destroyed after it.
 */
#pragma once

#include "tests/framework/TextDocument.h"

#include "platform/framework/DocManager.h"
#include "platform/framework/DocTemplate.h"
#include "platform/framework/MainFrame.h"

#include <QCoreApplication>
#include <QFile>
#include <QMdiArea>
#include <QTemporaryDir>
#include <memory>

// A main frame with two templates: "Lexara" for .xml (the first, so also the fallback) and
// "Style" for .css, both plain-text documents; files go to a temporary folder.
struct FrameworkFixture
{
    QTemporaryDir dir;
    // Held by pointer, like the frame, so that a test can end either one early; the destructor
    // then resets an empty pointer.
    std::unique_ptr<fw::DocManager> manager = std::make_unique<fw::DocManager>();
    fw::DocTemplate *xml = nullptr;
    fw::DocTemplate *css = nullptr;
    std::unique_ptr<TestMainFrame> frame;
    TestAppTarget app;
    QStringList activations;

    FrameworkFixture()
    {
        xml = addTemplate({QStringLiteral("Lexara"),
                           QStringLiteral("XML File"),
                           QStringLiteral("XML Files (*.xml)"),
                           QStringLiteral(".xml"),
                           {},
                           {}});
        css = addTemplate({QStringLiteral("Style"),
                           QStringLiteral("CSS File"),
                           QStringLiteral("CSS Files (*.css)"),
                           QStringLiteral(".css"),
                           {},
                           {}});
        frame = std::make_unique<TestMainFrame>(*manager);
        frame->setApplicationTarget(&app);
        frame->resize(800, 600);
        frame->show();
    }

    ~FrameworkFixture()
    {
        // The explicit order matters: app is declared after frame and would otherwise be destroyed
        // before the frame that points to it.
        frame.reset();
        manager.reset();
        // Runs the pending deletions now, while the activation list that the views point to still
        // exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    fw::DocTemplate *addTemplate(fw::DocTemplate::Strings strings)
    {
        auto *docTemplate = new fw::DocTemplate(
            std::move(strings), [] { return new TextDocument; }, [] { return new TestFrame; },
            [this](fw::Document *) {
                auto *view = new TextView;
                // Set before the view is handed over, so its first activation is logged too.
                view->log = &activations;
                return view;
            });
        manager->addTemplate(docTemplate);
        return docTemplate;
    }

    // Called again with the same name it replaces the content, which tests use to change a file
    // behind an open document.
    QString file(const QString &name, const QByteArray &content = "text") const
    {
        const QString path = dir.filePath(name);
        QFile out(path);
        if (out.open(QIODevice::WriteOnly))
            out.write(content);
        return path;
    }

    // A missing file and an empty one both give an empty array.
    QByteArray contentOf(const QString &path) const
    {
        QFile in(path);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }

    // The cast holds because both templates make a TextDocument; a failed open stays null.
    TextDocument *open(const QString &path) { return static_cast<TextDocument *>(manager->openDocumentFile(path)); }
    // An empty path asks the template for a new, untitled document.
    TextDocument *newDocument() { return static_cast<TextDocument *>(xml->openDocumentFile(QString())); }

    int frameCount() const
    {
        // Closed frames linger until deferred deletion; count the ones still listed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return int(frame->mdiArea()->subWindowList().size());
    }
};
