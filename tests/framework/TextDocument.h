/*
 * Supplies a document, a view, two frames and an application target with just enough behaviour to
 * run the framework. The document loads and saves one string as UTF-8 and keeps its modified flag
 * in step; the view writes its activations to a list given from outside. The using declarations
 * make the registration of commands public, so that a test can put a handler on any of these
 * classes.
 */
#pragma once

#include "platform/framework/ChildFrame.h"
#include "platform/framework/Document.h"
#include "platform/framework/MainFrame.h"
#include "platform/framework/View.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QSaveFile>

// A plain-text document and view: the smallest real client of the framework.
class TextDocument : public fw::Document
{
    Q_OBJECT

public:
    using fw::CommandTarget::addCommand;
    using fw::CommandTarget::addUpdate;

    QString text;
    // Makes a save fail before anything is written, so the file keeps its old content.
    bool failSave = false;
    // Holds the path of each attempt, failed ones included.
    QStringList savedTo;

    // A new document counts as modified from the start, so its title carries the marker and
    // closing it asks.
    bool onNewDocument() override
    {
        if (!fw::Document::onNewDocument())
            return false;
        setModifiedFlag(true);
        return true;
    }

    // The text is replaced only once the file is open; a failed open leaves it as it was.
    bool onOpenDocument(const QString &path) override
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        text = QString::fromUtf8(file.readAll());
        return true;
    }

    bool onSaveDocument(const QString &path) override
    {
        savedTo.append(path);
        // QSaveFile replaces the target in commit, so an error before that leaves the old file
        // whole.
        QSaveFile file(path);
        if (failSave || !file.open(QIODevice::WriteOnly))
            return false;
        file.write(text.toUtf8());
        if (!file.commit())
            return false;
        // Cleared only after the commit, so a failed save leaves the document modified.
        setModifiedFlag(false);
        return true;
    }

    void edit(const QString &newText)
    {
        text = newText;
        setModifiedFlag(true);
    }
};

// Commands can be given to these from outside in tests.
class TestMainFrame : public fw::MainFrame
{
public:
    using fw::CommandTarget::addCommand;
    using fw::CommandTarget::addUpdate;
    using fw::MainFrame::MainFrame;
};

class TestFrame : public fw::ChildFrame
{
public:
    using fw::CommandTarget::addCommand;
    using fw::CommandTarget::addUpdate;
};

struct TestAppTarget : fw::CommandTarget
{
    using fw::CommandTarget::addCommand;
    using fw::CommandTarget::addUpdate;
};

// Records its activations as "+name/active/other" or "-name/...".
class TextView : public QPlainTextEdit, public fw::View
{
    Q_OBJECT

public:
    using fw::CommandTarget::addCommand;
    using fw::CommandTarget::addUpdate;

    // Null switches the log off. The list is not owned and must outlive the view.
    QStringList *log = nullptr;

    void onActivateView(bool activate, fw::View *activated, fw::View *deactivated) override
    {
        // The names are this view, the one activated and the one deactivated, parted by blanks:
        // "+a.xml a.xml a.xml".
        if (log)
            log->append(QStringLiteral("%1%2 %3 %4")
                            .arg(activate ? '+' : '-')
                            .arg(name(this), name(activated), name(deactivated)));
        fw::View::onActivateView(activate, activated, deactivated);
    }

private:
    static QString name(fw::View *view)
    {
        if (!view)
            return QStringLiteral("none");
        return view->document() ? view->document()->displayName() : QStringLiteral("?");
    }
};
