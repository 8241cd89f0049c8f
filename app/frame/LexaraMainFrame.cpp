/*
 * Puts the main window together and runs its shared services: bars and panes, status text, help
 * pages, FTP transfers and the control of closing. The constructor sets the order: menus come
 * first, then status bar, tool bars and panes, then the saved layout, and last the command
 * handlers with a first update of all command states. Tool-bar buttons take their actions from the
 * same command registry that the menus are built with. The layout applied at the start is the one
 * closeEvent stored under barStateKey.
 */
#include "app/frame/LexaraMainFrame.h"

#include "app/PrivateTempFolder.h"
#include "app/frame/CommandIds.h"
#include "app/frame/FrameFileGenerators.h"
#include "app/frame/MainMenu.h"
#include "app/frame/ToolBars.h"
#include "app/look/ButtonIcons.h"
#include "app/look/MDIWindowTabs.h"
#include "app/look/MessagePane.h"
#include "app/look/StatusBarXP.h"
#include "app/look/ToolBarXP.h"
#include "app/panes/ABSSelectDirectoryDlg.h"
#include "app/panes/CFtpFolderBar.h"
#include "app/panes/CProjectFolderBar.h"
#include "app/panes/CProjectFolderTree.h"
#include "documents/CLexaraDoc.h"
#include "platform/framework/CommandRegistry.h"
#include "platform/framework/DesktopHelper.h"
#include "platform/framework/Document.h"
#include "platform/framework/LongWork.h"
#include "platform/framework/ProfileSettings.h"
#include "platform/framework/Prompt.h"
#include "platform/framework/StringTable.h"
#include "preferences/LexaraPreferences.h"

#include <QAction>
#include <QCloseEvent>
#include <QDockWidget>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>

namespace {

constexpr int StringHelpMenu = 110;
constexpr int StringTipOfTheDay = 106;
constexpr int StringProjectFiles = 61482;
constexpr int StringFtpFolder = 61481;
constexpr int StringDtdElements = 61480;
constexpr int StringSpecialCharacters = 61523;

// Status bar panes after the message: the cursor position, then CAP, NUM and SCRL.
const QString PositionPaneWidthText = QStringLiteral("Ln 99999, Col 9999");
const QStringList LockPanes = {QStringLiteral("CAP"), QStringLiteral("NUM"), QStringLiteral("SCRL")};
// The left panes' first width: room for file names in the folder trees.
constexpr int PaneWidth = 240;

// The width of a sample text plus 8 pixels becomes the minimum, so a sample 120 pixels wide gives
// a pane of at least 128 and shorter texts do not make it shrink.
QLabel *fixedPane(QWidget *parent, const QString &widthText)
{
    auto *pane = new QLabel(parent);
    pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(widthText) + 8);
    return pane;
}

} // namespace

// The preferences are kept by reference and must outlive the window. The FTP client gets a
// function instead of a path, so the temporary folder is ensured when that function is called, not
// here.
CMainFrame::CMainFrame(fw::DocManager &docManager, const CLexaraPreferences &preferences, QWidget *parent)
    : fw::MainFrame(docManager, parent)
    , m_preferences(preferences)
    , m_generators(std::make_unique<FrameFileGenerators>(*this))
    , m_ftpClient([] { return PrivateTempFolder::ensure(PrivateTempFolder::location()); }, this)
{
    setObjectName(QStringLiteral("MainFrame"));
    m_documentIcon = look::documentIcon();
    mainmenu::build(menuBar(), commands(), mdiArea());
    mainmenu::installAccelerators(this, commands());
    addTipOfTheDayItem();
    createStatusBar();
    createToolBars();
    createPanes(preferences);
    // Has to follow the creation of the tool bars and panes: restoreState finds them by object
    // name and can only place those that exist.
    restoreBarState(preferences);
    m_wndMdiTabs = new CMDIWindowTabs(this);
    m_wndMdiTabs->Create(this, 0);
    registerFrameCommands();
    // QMdiArea makes its document windows children of the viewport, so the viewport's ChildAdded
    // events announce them to eventFilter.
    mdiArea()->viewport()->installEventFilter(this);
    onUpdateFrameTitle();
    commands().updateAll();
}

void CMainFrame::onUpdateFrameTitle()
{
    const QString title = fw::StringTable::text(fw::str::AppTitle);
    const fw::Document *document = activeDocument();
    setWindowTitle(document ? title + QStringLiteral(" - ") + document->title() : title);
    // Null while the constructor has not yet made the tabs; a title update that early skips them.
    if (m_wndMdiTabs)
        m_wndMdiTabs->Update();
}

// Works in two stages: a document window added to the area gets this filter too, and its first
// Show event then sets its size. Events are passed on to the base class in every case, so nothing
// is swallowed here.
bool CMainFrame::eventFilter(QObject *watched, QEvent *event)
{
    // A document window starts filling the area, not at its view's small size hint: sized
    // when it first shows, when the area has its real size.
    if (event->type() == QEvent::ChildAdded && watched == mdiArea()->viewport()) {
        if (auto *window = qobject_cast<QMdiSubWindow *>(static_cast<QChildEvent *>(event)->child())) {
            window->setWindowIcon(m_documentIcon);
            window->installEventFilter(this);
        }
    } else if (event->type() == QEvent::Show) {
        if (auto *window = qobject_cast<QMdiSubWindow *>(watched)) {
            // Taken off at the first show, so hiding and showing the window later keeps the size
            // the user gave it.
            window->removeEventFilter(this);
            const QSize area = mdiArea()->viewport()->size();
            if (!area.isEmpty() && !window->isMaximized())
                window->setGeometry(QRect(QPoint(), area));
        }
    }
    return fw::MainFrame::eventFilter(watched, event);
}

// Defined here because the header only declares FrameFileGenerators, and the unique_ptr needs the
// complete type to delete it.
CMainFrame::~CMainFrame() = default;

void CMainFrame::createStatusBar()
{
    auto *bar = new CStatusBarXP(this);
    setStatusBar(bar);
    m_messagePane = new MessagePane(fw::StringTable::text(fw::str::Ready), this);
    m_messagePane->setObjectName(QStringLiteral("MessagePane"));
    QLabel *position = fixedPane(this, PositionPaneWidthText);
    position->setObjectName(QStringLiteral("PositionPane"));
    QList<QWidget *> panes = {m_messagePane, position};
    // Qt cannot read the lock keys' state; the panes stay blank as they do while a lock is off.
    for (const QString &lock : LockPanes)
        panes.append(fixedPane(this, lock));
    bar->SetIndicators(panes);
}

void CMainFrame::createToolBars()
{
    for (const toolbars::Bar &bar : toolbars::bars()) {
        // A break before the very first bar would serve nothing, so its startsRow mark has no
        // effect.
        if (bar.startsRow && !m_toolBars.isEmpty())
            addToolBarBreak(Qt::TopToolBarArea);
        auto *toolBar = new CToolBarXP(bar.title, this);
        // saveState and restoreState know a bar by this name; a changed title therefore loses the
        // bar's saved place.
        toolBar->setObjectName(bar.title + QStringLiteral("ToolBar"));
        for (const toolbars::Button &button : bar.buttons) {
            // An id of 0 marks a separator and never reaches the command registry.
            if (button.id == 0) {
                toolBar->addSeparator();
                continue;
            }
            QAction *action = commands().action(button.id);
            // A label may hold "&" ("&lt;"): it is shown, not taken as a mnemonic.
            action->setIconText(QString(button.label).replace(QLatin1Char('&'), QStringLiteral("&&")));
            action->setToolTip(button.label);
            // An action that already has an icon keeps it.
            if (action->icon().isNull())
                action->setIcon(look::buttonIcon(button.themeIcon, button.ownIcon));
            toolBar->addAction(action);
        }
        // Ties the bar to the command that toggles it; toolBar() and registerFrameCommands() read
        // it back.
        toolBar->setProperty("barId", bar.barId);
        addToolBar(Qt::TopToolBarArea, toolBar);
        m_toolBars.append(toolBar);
    }
}

// Null for an id that belongs to no bar, so callers must test the result.
QToolBar *CMainFrame::toolBar(fw::CommandId barId) const
{
    for (QToolBar *bar : m_toolBars) {
        if (bar->property("barId").toInt() == barId)
            return bar;
    }
    return nullptr;
}

QDockWidget *CMainFrame::placePane(QDockWidget *pane, const QString &objectName)
{
    // The name is the pane's key in the saved layout, so it must be unique and stay the same
    // between runs.
    pane->setObjectName(objectName);
    pane->setAllowedAreas(Qt::AllDockWidgetAreas);
    return pane;
}

void CMainFrame::createPanes(const CLexaraPreferences &preferences)
{
    m_wndProjectFolderBar = new CProjectFolderBar(fw::StringTable::text(StringProjectFiles), &preferences, this, this);
    placePane(m_wndProjectFolderBar, QStringLiteral("ProjectFolderPane"));
    m_wndFtpBar = new CFtpFolderBar(fw::StringTable::text(StringFtpFolder), &preferences, this, this);
    placePane(m_wndFtpBar, QStringLiteral("FtpPane"));
    m_wndDtdElementBar = new CDTDElementBar(fw::StringTable::text(StringDtdElements), this);
    placePane(m_wndDtdElementBar, QStringLiteral("DtdElementsPane"));
    // The function looks up the active document at each call, so the pane follows window switches.
    // It gives null when the active document is not an XML document.
    m_wndEntityBar = new CEntityBar(
        fw::StringTable::text(StringSpecialCharacters), [this] { return qobject_cast<CLexaraDoc *>(activeDocument()); },
        this);
    placePane(m_wndEntityBar, QStringLiteral("SpecialCharactersPane"));

    addDockWidget(Qt::LeftDockWidgetArea, m_wndProjectFolderBar);
    addDockWidget(Qt::LeftDockWidgetArea, m_wndFtpBar);
    // Each split divides the place of the project pane, so the order counts. The FTP pane goes to
    // its right, the DTD pane below it, and the special characters then between the project and
    // DTD panes. The left column reads project, special characters, DTD from top to bottom.
    splitDockWidget(m_wndProjectFolderBar, m_wndFtpBar, Qt::Horizontal);
    splitDockWidget(m_wndProjectFolderBar, m_wndDtdElementBar, Qt::Vertical);
    splitDockWidget(m_wndProjectFolderBar, m_wndEntityBar, Qt::Vertical);
    resizeDocks({m_wndProjectFolderBar}, {PaneWidth}, Qt::Horizontal);
}

// Without a saved value the byte array is empty; restoreState then fails and the layout from
// createPanes stays.
void CMainFrame::restoreBarState(const CLexaraPreferences &preferences)
{
    // The bars and panes stand where the user left them at the last close; which panes show
    // at the start is the preferences' choice, and the FTP and special-character panes start
    // hidden.
    restoreState(fw::profileSettings()->value(barStateKey()).toByteArray());
    // These calls must follow restoreState, which also brings back whether each pane was visible
    // and would undo them.
    m_wndFtpBar->hide();
    m_wndEntityBar->hide();
    ShowProjectFolderBar(preferences.m_bShowProjectFolder);
    ShowDtdElementBar(preferences.m_bShowDTDElements);
}

void CMainFrame::showCentredMaximized()
{
    // The size the window returns to when the user restores it.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        // Three quarters of the free screen area, centred: 1920 by 1080 gives a window of 1440 by
        // 810 at 240, 135.
        QRect frame(QPoint(), screen->availableGeometry().size() * 3 / 4);
        frame.moveCenter(screen->availableGeometry().center());
        setGeometry(frame);
    }
    showMaximized();
    repaint();
}

void CMainFrame::ShowProjectFolderBar(bool show)
{
    m_wndProjectFolderBar->setVisible(show);
}

void CMainFrame::ShowDtdElementBar(bool show)
{
    m_wndDtdElementBar->setVisible(show);
}

void CMainFrame::togglePane(QDockWidget *pane)
{
    // isHidden asks about the pane's own state. isVisible would also be false for a shown pane
    // while the main window is hidden, and the toggle would then go the wrong way.
    pane->setVisible(pane->isHidden());
}

void CMainFrame::registerFrameCommands()
{
    // The handlers keep the bar's pointer, so the bars must stay alive as long as the commands can
    // run. Check mark and toggle both use isHidden and so agree.
    for (QToolBar *bar : std::as_const(m_toolBars)) {
        const fw::CommandId id = bar->property("barId").toInt();
        addCommand(id, [bar] { bar->setVisible(bar->isHidden()); });
        addUpdate(id, [bar](fw::CommandState &state) {
            state.enable();
            state.setChecked(!bar->isHidden());
        });
    }
    addCommand(app::cmd::ChangeProjectFolder, [this] { ChangeProjectFolder(); });
    addCommand(app::cmd::SaveAll, [this] { SaveAllDocuments(); });
    for (const fw::CommandId id : {fw::cmd::Help, app::cmd::HelpContents})
        addCommand(id, [this] { WinHelp(0); });
    registerDocumentCommands();
    registerPaneCommands();
    registerHelpCommands();
    registerFindCommands();
}

// A failed connection returns before the refill, so the pane keeps the list it had.
bool CMainFrame::ConnectFtp(const QString &site, const QString &userName, const QString &password)
{
    if (!m_ftpClient.Connect(site, userName, password))
        return false;
    m_wndFtpBar->RefillTree(&m_ftpClient, m_ftpClient.GetUrlPath());
    return true;
}

bool CMainFrame::DownloadFtpFile(const QString &remotePath, const QString &remoteFolder, const QString &fileName)
{
    return m_ftpClient.Download(remotePath, remoteFolder, fileName);
}

bool CMainFrame::UploadFtpFile(const QString &remotePath, const QString &remoteFolder, const QString &fileName)
{
    return m_ftpClient.Upload(remotePath, remoteFolder, fileName);
}

// The picker opens at the present root folder, and cancelling leaves that folder unchanged.
void CMainFrame::ChangeProjectFolder()
{
    ABSSelectDirectoryDlg picker(this);
    picker.setDirectory(m_wndProjectFolderBar->GetFolderTree()->GetRootFolder());
    if (picker.DoModal() == QDialog::Accepted)
        m_wndProjectFolderBar->GetFolderTree()->SetRootFolder(picker.GetSelectedPath());
}

// Context 12 gives context-12.html when that file exists. Context 0 and a context without a page
// give index.html, whose existence is not tested.
QUrl CMainFrame::helpPage(int contextId) const
{
    const QString page = m_helpFolder + QStringLiteral("/context-%1.html").arg(contextId);
    return QUrl::fromLocalFile(
        contextId != 0 && QFileInfo::exists(page) ? page : m_helpFolder + QStringLiteral("/index.html"));
}

// The text for a failure is prepared before the start because the helper takes it as an argument;
// the message appears only when the start returns false.
void CMainFrame::WinHelp(int contextId)
{
    const QUrl page = helpPage(contextId);
    const QString failure = tr("The help page %1 could not be shown: no web browser is set up on this system, or "
                               "the page is missing.")
                                .arg(page.toLocalFile());
    if (!fw::DesktopHelper::start(QStringLiteral("xdg-open"), {page.toString()}, failure))
        fw::Prompt::show(failure, fw::Prompt::Buttons::Ok, fw::Prompt::Icon::Error);
}

void CMainFrame::SetStatusText(unsigned int stringId)
{
    setStatusText(fw::StringTable::text(static_cast<int>(stringId)));
}

void CMainFrame::setStatusText(const QString &text)
{
    // The text goes straight to the pane and does not pass through QStatusBar's temporary
    // messages.
    m_messagePane->setText(text);
    // Shown before the long work that follows starts.
    m_messagePane->repaint();
}

QStatusBar *CMainFrame::GetStatusBar() const
{
    return statusBar();
}

// The Help menu is recognised by its text alone, so its title in the menu bar must equal the
// string-table text; otherwise a second menu is appended. With several matches the last one is
// used.
void CMainFrame::addTipOfTheDayItem()
{
    const QString helpText = fw::StringTable::text(StringHelpMenu);
    const QString tipText = fw::StringTable::text(StringTipOfTheDay);
    QMenu *help = nullptr;
    for (QAction *top : menuBar()->actions()) {
        if (top->menu() && top->text() == helpText)
            help = top->menu();
    }
    if (!help)
        help = menuBar()->addMenu(helpText);
    const QList<QAction *> items = help->actions();
    // This test is what makes a repeated call harmless: the item is already on top, so nothing is
    // inserted.
    if (!items.isEmpty() && items.first()->text() == tipText)
        return;
    // In an empty menu there is no item to insert before: a null position makes insertAction
    // append, and the separator is left out.
    QAction *first = items.isEmpty() ? nullptr : items.first();
    help->insertAction(first, commands().action(app::cmd::TipOfTheDay, tipText));
    if (first)
        help->insertSeparator(first);
}

// Shared by restoreBarState and closeEvent, which must use the same key for the layout to come
// back.
QString CMainFrame::barStateKey()
{
    return QStringLiteral("BarState/State");
}

void CMainFrame::closeEvent(QCloseEvent *event)
{
    // Only a close that comes from the window system is spontaneous. A close() call made by the
    // program still gets through after Exit was replaced, so the program can end.
    if (m_closeDisabled && event->spontaneous()) {
        event->ignore();
        return;
    }
    // Nothing closes under a document that is being loaded, saved or shown: the close comes
    // once the work has ended.
    if (fw::LongWork::closeWhenIdle(this, event))
        return;
    // Saved before the base class handles the close, while the bars and panes still stand as the
    // user left them. The value is written whatever the base class then decides about the event.
    fw::profileSettings()->setValue(barStateKey(), saveState());
    fw::MainFrame::closeEvent(event);
}
