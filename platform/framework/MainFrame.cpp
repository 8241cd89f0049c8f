/*
 * Ties the main window to the document manager: menu commands, recent files, dropped files and the
 * close button end as calls on it. The active child frame decides which view and document a
 * command reaches, through the chain built on each request. Activation of another child moves the
 * title connection to its document, then refreshes the title and the command states. The manager
 * is not owned; it is lent the MDI area on construction.
 */
#include "platform/framework/MainFrame.h"

#include "platform/framework/ChildFrame.h"
#include "platform/framework/CommandRegistry.h"
#include "platform/framework/DocManager.h"
#include "platform/framework/DocTemplate.h"
#include "platform/framework/Document.h"
#include "platform/framework/FileDialogs.h"
#include "platform/framework/Guarded.h"
#include "platform/framework/StatusText.h"
#include "platform/framework/View.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMimeData>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>

namespace fw {

namespace {
// Tool-bar buttons have no aboutToShow: their state is refreshed while the program idles.
constexpr int IdleUpdateMs = 250;

// The position becomes the mnemonic digit: index 0 with "/home/a/R&D.xml" gives "&1
// /home/a/R&&D.xml", which a menu shows as "1 /home/a/R&D.xml".
QString recentFileLabel(int index, const QString &path)
{
    // A "&" in a file name is shown, not taken as the item's mnemonic.
    QString shown = QDir::toNativeSeparators(path);
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return QStringLiteral("&%1 %2").arg(index + 1).arg(shown);
}
} // namespace

MainFrame::MainFrame(DocManager &docManager, QWidget *parent)
    : QMainWindow(parent)
    , m_docManager(&docManager)
    , m_mdiArea(new QMdiArea(this))
    , m_commands(new CommandRegistry(this, this))
    , m_idleUpdate(new QTimer(this))
    , m_applicationTarget(dynamic_cast<CommandTarget *>(QCoreApplication::instance()))
{
    setCentralWidget(m_mdiArea);
    setAcceptDrops(true);
    m_docManager->setMdiArea(m_mdiArea);
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, &MainFrame::onSubWindowActivated);
    m_idleUpdate->setInterval(IdleUpdateMs);
    // Only connected here; the timer starts when the window is shown.
    connect(m_idleUpdate, &QTimer::timeout, m_commands, &CommandRegistry::updateAll);
    registerCommands();
    onUpdateFrameTitle();
    // The handler captures this frame, so the destructor has to clear it.
    StatusText::setHandler([this](const QString &text) { setStatusText(text); });
}

MainFrame::~MainFrame()
{
    // The area outlives this part of the object and still reports window changes.
    disconnect(m_mdiArea, nullptr, this, nullptr);
    StatusText::setHandler({});
    // The manager may already be gone, or may hold another area by now: only the area this frame
    // lent is withdrawn.
    if (m_docManager && m_docManager->mdiArea() == m_mdiArea)
        m_docManager->setMdiArea(nullptr);
}

void MainFrame::registerCommands()
{
    addCommand(cmd::FileOpen, [this] { onFileOpen(); });
    addCommand(cmd::AppExit, [this] { close(); });
    // The distance from the first id is the index in the list, so the ids must be consecutive:
    // FileMru1 + 2 opens the third file.
    addCommandRange(cmd::FileMru1, cmd::FileMru4,
                    [this](CommandId id) { m_docManager->openRecentFile(id - cmd::FileMru1); });
    addUpdateRange(cmd::FileMru1, cmd::FileMru4,
                   [this](CommandId id, CommandState &state) { updateRecentFileCommand(id, state); });

    addCommand(cmd::WindowCascade, [this] { m_mdiArea->cascadeSubWindows(); });
    addCommand(cmd::WindowTile, [this] { m_mdiArea->tileSubWindows(); });
    for (CommandId id : {cmd::WindowCascade, cmd::WindowTile})
        addUpdate(id, [this](CommandState &state) { state.enable(activeChildFrame() != nullptr); });

    addCommand(cmd::ViewStatusBar, [this] { statusBar()->setVisible(!statusBar()->isVisible()); });
    addUpdate(cmd::ViewStatusBar, [this](CommandState &state) { state.setChecked(statusBar()->isVisible()); });
}

void MainFrame::setStatusText(const QString &text)
{
    // Shown without a timeout, so the text stays until another message replaces or clears it.
    statusBar()->showMessage(text);
}

// With two recent files, entries 0 and 1 show their paths and the later ones are hidden; with
// none, entry 0 alone stays visible, greyed.
void MainFrame::updateRecentFileCommand(CommandId id, CommandState &state)
{
    const QStringList files = m_docManager->recentFiles().files();
    const int index = id - cmd::FileMru1;
    if (index < files.size()) {
        state.setText(recentFileLabel(index, files.at(index)));
        state.setVisible(true);
        state.enable();
        return;
    }
    // An empty list keeps one disabled placeholder entry.
    const bool placeholder = index == 0;
    state.setVisible(placeholder);
    state.enable(false);
    if (placeholder)
        state.setText(tr("Recent File"));
}

ChildFrame *MainFrame::activeChildFrame() const
{
    // The area reports no active child while a widget outside it is the active window. The frame
    // last activated then stands in, so that commands still find their document.
    if (auto *frame = qobject_cast<ChildFrame *>(m_mdiArea->activeSubWindow()))
        return frame;
    if (m_activeFrame)
        return m_activeFrame;
    return qobject_cast<ChildFrame *>(m_mdiArea->currentSubWindow());
}

Document *MainFrame::activeDocument() const
{
    ChildFrame *frame = activeChildFrame();
    return frame ? frame->document() : nullptr;
}

View *MainFrame::activeView() const
{
    ChildFrame *frame = activeChildFrame();
    return frame ? frame->activeView() : nullptr;
}

// Innermost target first. Links that do not exist are left out, while this frame is in the chain
// even when no document is open.
QList<CommandTarget *> MainFrame::commandChain() const
{
    QList<CommandTarget *> chain;
    if (ChildFrame *frame = activeChildFrame()) {
        if (View *view = frame->activeView())
            chain.append(view);
        if (Document *document = frame->document())
            chain.append(document);
        chain.append(frame);
    }
    chain.append(const_cast<MainFrame *>(this));
    if (m_applicationTarget)
        chain.append(m_applicationTarget);
    return chain;
}

void MainFrame::setApplicationTarget(CommandTarget *target)
{
    // Only the pointer is kept: the target must live as long as commands are routed here. Null
    // ends the chain at this frame.
    m_applicationTarget = target;
}

void MainFrame::onUpdateFrameTitle()
{
    const QString appTitle = QGuiApplication::applicationDisplayName();
    const Document *document = activeDocument();
    // This sends a title change event, which comes back here through changeEvent. Setting the same
    // title again sends no further event, and that ends the loop.
    setWindowTitle(document ? appTitle + QStringLiteral(" - ") + document->title() : appTitle);
}

void MainFrame::onSubWindowActivated(QMdiSubWindow *window)
{
    auto *frame = qobject_cast<ChildFrame *>(window);
    // A null window, or one that is no ChildFrame, counts as no active frame; a repeated
    // activation changes nothing.
    if (frame == m_activeFrame)
        return;
    if (m_activeFrame)
        m_activeFrame->onActivateFrame(false);
    // Must come before m_activeFrame moves on, else the old document's title changes would go on
    // reaching this window.
    if (m_activeFrame && m_activeFrame->document())
        disconnect(m_activeFrame->document(), &Document::titleChanged, this, &MainFrame::onUpdateFrameTitle);
    m_activeFrame = frame;
    if (frame) {
        frame->onActivateFrame(true);
        if (frame->document()) {
            connect(frame->document(), &Document::titleChanged, this, &MainFrame::onUpdateFrameTitle);
            checkFileOnDisk(frame->document());
        }
    }
    // After m_activeFrame is set, since the title and the command states may be worked out from
    // it.
    onUpdateFrameTitle();
    m_commands->updateAll();
    emit activeFrameChanged(frame);
}

void MainFrame::onFileOpen()
{
    QStringList filters;
    for (DocTemplate *docTemplate : m_docManager->templates())
        filters.append(docTemplate->fileFilter());
    // The filters are joined with nothing between them, so each template's filter has to end with
    // its own "|", as this last one does.
    filters.append(tr("All Files (*.*)") + QStringLiteral("|*|"));
    const QString path = FileDialogs::openFile(tr("Open"), QString(), filters.join(QString()));
    if (!path.isEmpty())
        m_docManager->openDocumentFile(path);
}

// The document is the timer's context: if it is destroyed before the event loop comes round, the
// call is dropped and the captured pointer is not used.
void MainFrame::checkFileOnDisk(Document *document)
{
    // After the activation has settled: the question takes the focus.
    QTimer::singleShot(0, document, [document] { document->fileWatch().check(); });
}

void MainFrame::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // Back from another program, which may have changed the file shown.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && activeDocument())
        checkFileOnDisk(activeDocument());
    // A maximised QMdiSubWindow writes its own title into this one ("App - doc - [doc]") and
    // puts back a stale one when restored: the title is always the frame's own.
    if (event->type() == QEvent::WindowTitleChange)
        onUpdateFrameTitle();
}

void MainFrame::closeEvent(QCloseEvent *event)
{
    // The questions were answered when the exit was deferred: the answers stand.
    if (!m_exitDeferred && !m_docManager->queryCloseAll()) {
        event->ignore();
        return;
    }
    // An empty function means nothing holds the exit; calling it would throw, hence the test
    // first. A held exit leaves the documents open behind the hidden window, and the next close
    // passes over the questions.
    if (m_exitHeld && m_exitHeld()) {
        event->ignore();
        m_exitDeferred = true;
        hide();
        return;
    }
    m_docManager->closeAllDocuments();
    event->accept();
    // Other top-level windows (dialogs, the splash) do not keep the program alive.
    QCoreApplication::quit();
}

void MainFrame::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Documents may be edited again once the window is back, so the earlier answers lapse and the
    // next close asks anew.
    m_exitDeferred = false;
    m_hasBeenShown = true;
    m_idleUpdate->start();
}

void MainFrame::hideEvent(QHideEvent *event)
{
    m_idleUpdate->stop();
    QMainWindow::hideEvent(event);
}

void MainFrame::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void MainFrame::dropEvent(QDropEvent *event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    for (const QUrl &url : urls) {
        // Each file has its own guard: when the second of three throws, its message is shown and
        // the third is still opened. URLs that are not local files are skipped.
        if (url.isLocalFile())
            guarded([&] { m_docManager->openDocumentFile(url.toLocalFile()); });
    }
    event->acceptProposedAction();
}

} // namespace fw
