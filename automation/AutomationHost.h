#pragma once

#include "platform/db/Connection.h"

#include <QList>
#include <QString>

class CLexaraDoc;
class QWidget;

// What the automation objects reach of the program above them: the main window, its menus,
// panes and status bar, and the paths that make, open and close documents. The shell
// implements it; the objects hold no editor state of their own.
class AutomationHost
{
public:
    enum class Pane { ProjectFolder, DtdElements };

    virtual ~AutomationHost() = default;

    // The main window; null when there is none.
    virtual QWidget *mainWindow() const = 0;
    // The first pane of the status bar, where the program shows its progress and idle texts.
    virtual QString statusText() const = 0;
    virtual void setStatusText(const QString &text) = 0;
    // Exit's menu item gives way to one with the text, which hides the main window; the window
    // can no longer be closed. False without a main window.
    virtual bool replaceExitMenu(const QString &text) = 0;
    // Puts Exit back where it was replaced, then starts the program's exit once the caller has
    // its answer. False without a main window.
    virtual bool exit() = 0;

    // The database import wizard from the page, with the connection (null: none usable).
    virtual void importDatabase(int startPage, const db::ConnectionPtr &connection) = 0;
    // Start the wizards once the caller has its answer.
    virtual void importExcel() = 0;
    virtual void importText() = 0;

    // The open XML documents in the order they were opened.
    virtual QList<CLexaraDoc *> xmlDocuments() const = 0;
    // The document of the active window when that shows an XML document; anyWindow says
    // whether a document window is active at all.
    virtual CLexaraDoc *activeXmlDocument(bool *anyWindow) const = 0;
    // Opens the file as an XML document whatever its name; null when it did not open.
    virtual CLexaraDoc *openXmlDocument(const QString &path) = 0;
    // An untitled document holding the element "Root", or the starting W3C schema; null when
    // nothing was made.
    virtual CLexaraDoc *newXmlDocument() = 0;
    virtual CLexaraDoc *newSchemaDocument() = 0;
    virtual CLexaraDoc *newXmlFromSchema(const QString &schemaPath) = 0;
    // Every document gets the File Close command, with its questions. False without a main
    // window.
    virtual bool closeAllDocuments() = 0;

    virtual bool isPaneVisible(Pane pane) const = 0;
    virtual void showPane(Pane pane, bool show) = 0;
    // The project folder tree's root, without a trailing separator.
    virtual QString projectRoot() const = 0;
    virtual void setProjectRoot(const QString &path) = 0;
    // An item under the tree's root whose text and path are both the text given.
    virtual void addProjectItem(const QString &path) = 0;
};
