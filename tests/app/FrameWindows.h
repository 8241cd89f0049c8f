/*
 * Gives a test a complete main frame that is driven by command ids instead of a user. The
 * constructor registers the templates and publishes the preferences before it builds the frame
 * over both, and the destructor closes the documents before it takes the frame away. A test writes
 * files into the folder, queues answers in the prompts, runs commands and then looks at the
 * documents.
 */
#pragma once

#include "documents/CLexaraDoc.h"
#include "documents/TextDocTemplates.h"
#include "documents/XmlDocTemplate.h"
#include "documents/XmlDocumentServices.h"
#include "app/frame/CChildFrame.h"
#include "app/frame/FrameDocumentServices.h"
#include "app/frame/LexaraMainFrame.h"
#include "app/frame/XmlFrameViews.h"
#include "preferences/CurrentPreferences.h"
#include "preferences/LexaraPreferences.h"
#include "platform/framework/CommandRegistry.h"
#include "platform/framework/DocManager.h"
#include "platform/framework/PromptScript.h"
#include "views/CCSSView.h"
#include "views/CMainDTDView.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// The main frame, shown, with the program's three document templates (the XML windows with
// the stand-in views), scripted messages and files in a private folder.
struct FrameWindows
{
    FrameWindows()
    {
        manager.addTemplate(createXmlDocTemplate([] { return new CChildFrame(XmlFrameViews::standard()); }));
        manager.addTemplate(createTextDocTemplate(IDR_CSSTYPE, fw::DocTemplate::viewFactory<CCSSView>()));
        manager.addTemplate(createTextDocTemplate(IDR_DTDTYPE, fw::DocTemplate::viewFactory<CMainDTDView>()));
        setCurrentPreferences(&preferences);
        frame = std::make_unique<CMainFrame>(manager, preferences);
        XmlDocumentServices::install(std::make_unique<FrameDocumentServices>(frame.get()));
        frame->resize(1000, 700);
        frame->show();
    }
    ~FrameWindows()
    {
        // The documents go first, while the frame, the document services and the prompts still
        // exist to serve their closing.
        manager.closeAllDocuments();
        XmlDocumentServices::install(nullptr);
        frame.reset();
        // Carries out pending deleteLater calls at once, before the preferences that those objects
        // may use are withdrawn.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        setCurrentPreferences(nullptr);
    }

    QString write(const QString &name, const QByteArray &bytes) const
    {
        const QString path = QDir(folder.path()).filePath(name);
        QFile file(path);
        // A short write counts as a failure too, so callers can use the returned path unchecked.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }
    static QByteArray read(const QString &path)
    {
        // A file that cannot be opened reads as empty, just as an empty file does.
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    bool enabled(fw::CommandId id) const
    {
        // The action's state is only as fresh as the last update, so updateAll comes before
        // isEnabled.
        QAction *action = frame->commands().action(id);
        frame->commands().updateAll();
        return action->isEnabled();
    }
    // Runs the command as its menu item would: only while it is enabled.
    bool run(fw::CommandId id) const
    {
        if (!enabled(id))
            return false;
        frame->commands().action(id)->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return true;
    }
    QList<fw::Document *> documents() const { return manager.documents(); }

    CLexaraPreferences preferences;
    fw::DocManager manager;
    std::unique_ptr<CMainFrame> frame;
    QTemporaryDir folder;
    fw::PromptScript prompts;
};
