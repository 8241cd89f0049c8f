#pragma once

#include "platform/framework/CommandRouter.h"
#include "platform/framework/DocManager.h"

#include <QMainWindow>
#include <QPointer>

#include <QMdiArea>

#include <functional>
class QMdiSubWindow;
class QTimer;

namespace fw {

class ChildFrame;
class CommandRegistry;
class Document;
class View;

// The application window: an MDI area of document windows, the command actions and the
// route every command takes. Handles File Open, Close, Save, Save As, the recent files and
// Exit; closing it asks every document's questions before anything closes.
class MainFrame : public QMainWindow, public CommandTarget, public CommandRouter
{
    Q_OBJECT

public:
    explicit MainFrame(DocManager &docManager, QWidget *parent = nullptr);
    ~MainFrame() override;

    DocManager &docManager() const { return *m_docManager; }
    QMdiArea *mdiArea() const { return m_mdiArea; }
    CommandRegistry &commands() const { return *m_commands; }

    ChildFrame *activeChildFrame() const;
    Document *activeDocument() const;
    View *activeView() const;

    // View, its document, its frame, this frame, the application target.
    QList<CommandTarget *> commandChain() const override;
    // The last target in the chain; by default the QApplication when it is a CommandTarget.
    void setApplicationTarget(CommandTarget *target);

    // The application title, and " - " with the active document's title when there is one.
    virtual void onUpdateFrameTitle();

    // While it answers true (clients hold the program's objects), closing this window asks the
    // documents' questions and then only hides it; the program ends when it is closed again.
    void setExitHeld(std::function<bool()> held) { m_exitHeld = std::move(held); }
    // The user asked to close while the exit was held; showing the window again takes it back.
    bool isExitDeferred() const { return m_exitDeferred; }
    // The window was on the screen at some time: what it holds may be the user's.
    bool hasBeenShown() const { return m_hasBeenShown; }

signals:
    void activeFrameChanged(fw::ChildFrame *frame);

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

    // File Open's dialog, then DocManager::openDocumentFile.
    virtual void onFileOpen();
    // Where StatusText goes while this frame lives; by default the status bar's message.
    virtual void setStatusText(const QString &text);

private:
    void registerCommands();
    void onSubWindowActivated(QMdiSubWindow *window);
    // Asks about another program's change to the document's file, once the event is done.
    void checkFileOnDisk(Document *document);
    void updateRecentFileCommand(CommandId id, CommandState &state);

    // Guarded: the program may end the manager's life before this window's.
    QPointer<DocManager> m_docManager;
    QMdiArea *m_mdiArea;
    CommandRegistry *m_commands;
    QTimer *m_idleUpdate;
    CommandTarget *m_applicationTarget = nullptr;
    QPointer<ChildFrame> m_activeFrame;
    std::function<bool()> m_exitHeld;
    bool m_exitDeferred = false;
    bool m_hasBeenShown = false;
};

} // namespace fw
