#pragma once

#include "documents/TextDocTemplates.h"
#include "tests/views/TestFolder.h"
#include "views/CCSSView.h"
#include "views/CMainDTDView.h"

#include "platform/framework/ChildFrame.h"
#include "platform/framework/DocManager.h"
#include "platform/framework/View.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>

#include <memory>

// A document manager with the CSS and DTD templates and their views, as the application
// registers them; files live in a temporary folder.
struct DocumentsFixture : TestFolder
{
    std::unique_ptr<fw::DocManager> manager = std::make_unique<fw::DocManager>();

    DocumentsFixture()
    {
        manager->addTemplate(createTextDocTemplate(IDR_CSSTYPE, fw::DocTemplate::viewFactory<CCSSView>()));
        manager->addTemplate(createTextDocTemplate(IDR_DTDTYPE, fw::DocTemplate::viewFactory<CMainDTDView>()));
    }

    ~DocumentsFixture()
    {
        // The windows go with their documents, as closing them would.
        QList<QPointer<fw::ChildFrame>> frames;
        for (fw::Document *document : manager->documents())
            for (fw::View *view : document->views())
                frames << view->frame();
        manager.reset();
        for (const QPointer<fw::ChildFrame> &frame : frames)
            delete frame.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    template <class Document = TextFileDocument>
    Document *open(const QString &path)
    {
        return qobject_cast<Document *>(manager->openDocumentFile(path));
    }

    // The document's one view.
    template <class View>
    static View *viewOf(fw::Document *document)
    {
        return document && !document->views().isEmpty() ? dynamic_cast<View *>(document->views().first()) : nullptr;
    }
};
