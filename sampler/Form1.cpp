/*
 * Builds the window from the layout table and drives the editor over D-Bus through one Application
 * object, oApp. Form_Load has to run before the buttons are of use, since it obtains oApp and
 * fills the folder and file lists. A click runs its procedure as a sequence of awaited calls
 * inside trapped or untrapped, which turn an exception into a message. Documents and project
 * folders are fetched anew for each procedure and held only until its block ends. Closing the
 * window tells the editor to exit and then releases oApp.
 */
#include "sampler/Form1.h"

#include "sampler/DatabaseCheck.h"
#include "sampler/FileList.h"
#include "sampler/FolderList.h"
#include "sampler/FormLayout.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>
#include <map>

#include "classfactory_proxy.h"
#include "idocuments_proxy.h"
#include "iprojectfolder_proxy.h"

namespace sampler {

namespace {

using Documents = LexaraAutoIDocumentsInterface;
using Document = LexaraAutoIDocumentInterface;
using ProjectFolder = LexaraAutoIProjectFolderInterface;

const QString MessageTitle = QStringLiteral("Sampler");
const int DoctypeXml = 1;
const int SourceView = 1;
// All bits of -1 are set, so the bitwise Not in VisibleBtn_Click turns it into exactly 0.
const short True = -1;

// The editor's class factory gives this client an Application object of its own; the call
// starts the editor when it is not running.
QDBusObjectPath createApplication(const QDBusConnection &bus)
{
    LexaraAutoClassFactoryInterface factory(QLatin1String(ServiceName), QStringLiteral("/Lexara"), bus);
    // The call may have to start the editor first, which could outlast the usual D-Bus timeout, so
    // the wait is made as long as an int allows.
    factory.setTimeout(std::numeric_limits<int>::max());
    return await(factory.CreateInstance());
}

// The message box blocks until it is answered, so a failure is read before end is called.
// QCoreApplication::exit only asks the event loop to stop with code 1; the code after it still
// runs.
Form1::Runtime defaultRuntime(QWidget *form)
{
    return {[form](const QString &text) {
                QMessageBox box(QMessageBox::NoIcon, MessageTitle, text, QMessageBox::Ok, form);
                box.exec();
            },
            [] { QCoreApplication::exit(1); }};
}

} // namespace

Form1::Form1(const QDBusConnection &bus, QWidget *parent) : QWidget(parent), m_bus(bus), m_runtime(defaultRuntime(this))
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(formCaption());
    buildControls();
}

Form1::~Form1() = default;

// Works in two passes: the first creates the widgets and collects what each button needs, the
// second places them, because the common scale is known only when every button has been measured.
void Form1::buildControls()
{
    const std::map<QString, void (Form1::*)()> clicks = {
        {QStringLiteral("VisibleBtn"), &Form1::VisibleBtn_Click},
        {QStringLiteral("Maximize"), &Form1::Maximize_Click},
        {QStringLiteral("Restore"), &Form1::Restore_Click},
        {QStringLiteral("ImportExcel"), &Form1::ImportExcel_Click},
        {QStringLiteral("ImportText"), &Form1::ImportText_Click},
        {QStringLiteral("ImportDB"), &Form1::ImportDB_Click},
        {QStringLiteral("OpenBtn"), &Form1::OpenBtn_Click},
        {QStringLiteral("CreateXML"), &Form1::CreateXML_Click},
        {QStringLiteral("CloseBtn"), &Form1::CloseBtn_Click},
        {QStringLiteral("MaximizeDoc"), &Form1::MaximizeDoc_Click},
        {QStringLiteral("RestoreDoc"), &Form1::RestoreDoc_Click},
        {QStringLiteral("ChangeFolder"), &Form1::ChangeFolder_Click},
    };
    std::vector<std::pair<int, QWidget *>> tabOrder;
    std::vector<std::pair<QWidget *, QRect>> placed;
    std::vector<ButtonFit> fits;
    for (const ControlPlacement &entry : formControls()) {
        // The lookup finds only widgets already created and named, so a frame must stand before
        // its contents in the table. With a null parent the control would become a window of its
        // own.
        QWidget *parent = entry.frame ? findChild<QWidget *>(QLatin1String(entry.frame)) : this;
        QWidget *control = nullptr;
        switch (entry.kind) {
        case ControlKind::Button: {
            auto *button = new QPushButton(entry.caption, parent);
            // A button name in the table without an entry in the map makes at() throw, so the two
            // must be kept in step.
            connect(button, &QPushButton::clicked, this, clicks.at(QLatin1String(entry.name)));
            control = button;
            break;
        }
        case ControlKind::Frame: control = new QGroupBox(entry.caption, parent); break;
        case ControlKind::Label: control = new QLabel(entry.caption, parent); break;
        case ControlKind::FolderList: control = m_dir1 = new FolderList(parent); break;
        case ControlKind::FileList:
            // For a file list the caption column carries the patterns, and the name decides which
            // of the two members points to it.
            auto *list = new FileList(entry.caption, parent);
            (entry.name == QLatin1String("File1") ? m_file1 : m_dbList) = list;
            control = list;
            break;
        }
        control->setObjectName(QLatin1String(entry.name));
        placed.emplace_back(control, entry.twips);
        if (entry.kind == ControlKind::Button)
            fits.push_back({control->sizeHint(), entry.twips.size()});
        tabOrder.emplace_back(entry.tabIndex, control);
    }
    // The form keeps its drawing, grown as a whole until every caption fits its button.
    const double scale = scaleToFit(fits);
    for (const auto &[control, twips] : placed)
        control->setGeometry(pixels(twips, scale));
    setFixedSize(pixels(formArea(), scale).size());
    // The buttons lie over the frames' areas.
    for (QPushButton *button : findChildren<QPushButton *>())
        button->raise();
    // Pairs compare by tab index first, so the chain starts with ChangeFolder (0), CloseBtn (1),
    // VisibleBtn (2), whatever the order of creation.
    std::sort(tabOrder.begin(), tabOrder.end());
    for (std::size_t i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1].second, tabOrder[i].second);
}

// Shows a failure and returns normally, so the window stays in use. The steps of the procedure
// after the throwing call are skipped, and those before it are not undone.
void Form1::trapped(const std::function<void()> &procedure)
{
    try {
        procedure();
    } catch (const CallFailed &failure) {
        m_runtime.message(failure.description);
    } catch (const std::exception &failure) {
        m_runtime.message(QString::fromLocal8Bit(failure.what()));
    }
}

// Success returns from inside the try, so the code below the handlers is reached only after a
// failure. The description is copied out first, which lets the message box run after the exception
// has been disposed of.
void Form1::untrapped(const std::function<void()> &procedure)
{
    QString description;
    try {
        procedure();
        return;
    } catch (const CallFailed &failure) {
        description = failure.description;
    } catch (const std::exception &failure) {
        description = QString::fromLocal8Bit(failure.what());
    }
    m_runtime.message(QStringLiteral("Run-time error\n\n") + description);
    m_runtime.end();
}

// A path that is no folder makes the first call throw, so neither list changes.
void Form1::showFileLists(const QString &path)
{
    m_file1->setPath(path);
    m_dbList->setPath(path);
}

void Form1::Form_Load()
{
    trapped([this] {
        // Assigned before any other call because the rest go through oApp; if the creation fails,
        // the remaining steps are skipped and the lists stay empty.
        oApp = HeldObject<Application>(m_bus, createApplication(m_bus));
        await(oApp->put_Visible(True));
        await(oApp->Maximize());
        {
            const HeldObject<ProjectFolder> folder(m_bus, await(oApp->get_ProjectFolder()));
            m_dir1->setPath(await(folder->get_RootPath()));
        }
        // Uses the path as the folder tree stored it, absolute, instead of the text the editor
        // returned.
        showFileLists(m_dir1->path());
    });
}

void Form1::closeEvent(QCloseEvent *event)
{
    Form_Unload();
    // untrapped has already dealt with a failed call, so the window closes even when the editor
    // could not be told to exit.
    event->accept();
}

void Form1::Form_Unload()
{
    untrapped([this] {
        // Exit goes through oApp, so it must be answered before the release.
        await(oApp->Exit());
        oApp.release();
    });
}

// Asks the editor for its present state at each click instead of keeping a copy: -1 gives 0 and 0
// gives -1. The Not works on an int, hence the cast back to short.
void Form1::VisibleBtn_Click()
{
    // The bitwise Not of a -1/0 truth value.
    untrapped([this] { await(oApp->put_Visible(short(~await(oApp->get_Visible())))); });
}

void Form1::Maximize_Click()
{
    untrapped([this] { await(oApp->Maximize()); });
}

void Form1::Restore_Click()
{
    untrapped([this] { await(oApp->Restore()); });
}

void Form1::ImportExcel_Click()
{
    untrapped([this] { await(oApp->ImportExcel()); });
}

void Form1::ImportText_Click()
{
    untrapped([this] { await(oApp->ImportText()); });
}

void Form1::ImportDB_Click()
{
    trapped([this] {
        // The sample tests the file itself first; if that throws, the editor is never asked to
        // import.
        const QVariantMap connection =
            openDatabaseConnection(m_dbList->path() + QLatin1Char('/') + m_dbList->fileName());
        await(oApp->ImportDatabase(1, connection));
    });
}

void Form1::OpenBtn_Click()
{
    trapped([this] {
        if (m_file1->fileName().isEmpty()) {
            m_runtime.message(QStringLiteral("Select an xml document to open"));
            // Leaves only the lambda, with no call made to the editor.
            return;
        }
        const HeldObject<Documents> documents(m_bus, await(oApp->get_Documents()));
        const HeldObject<Document> opened(
            m_bus, await(documents->Open(m_file1->path() + QLatin1Char('/') + m_file1->fileName())));
    });
}

void Form1::CreateXML_Click()
{
    trapped([this] {
        const HeldObject<Documents> documents(m_bus, await(oApp->get_Documents()));
        const HeldObject<Document> document(m_bus, await(documents->Add(DoctypeXml)));
        // The editor may answer without an object, so the result is tested before a call is made
        // on it.
        if (document.isNull())
            m_runtime.message(QStringLiteral("Document is empty"));
        else
            await(document->put_ActiveView(SourceView));
    });
}

// Throws CallFailed when the editor does not answer, so it must be called from inside trapped or
// untrapped.
int Form1::documentCount()
{
    const HeldObject<Documents> documents(m_bus, await(oApp->get_Documents()));
    return await(documents->get_Count());
}

void Form1::CloseBtn_Click()
{
    trapped([this] {
        if (documentCount() > 0) {
            const HeldObject<Document> document(m_bus, await(oApp->get_ActiveDocument()));
            await(document->Close());
        } else {
            m_runtime.message(QStringLiteral("There is no active document!"));
        }
    });
}

// Tests twice, since documents can be open while none is active: first the count, then the object
// returned. The callback only starts the call; it is awaited here, so its failure is trapped too.
void Form1::onActiveDocument(const std::function<QDBusPendingReply<>(Document &)> &call)
{
    trapped([&] {
        if (documentCount() <= 0) {
            m_runtime.message(QStringLiteral("There is no active document!"));
            return;
        }
        const HeldObject<Document> document(m_bus, await(oApp->get_ActiveDocument()));
        if (document.isNull())
            m_runtime.message(QStringLiteral("There is no active document"));
        else
            await(call(*document.operator->()));
    });
}

void Form1::MaximizeDoc_Click()
{
    onActiveDocument([](Document &document) { return document.Maximize(); });
}

void Form1::RestoreDoc_Click()
{
    onActiveDocument([](Document &document) { return document.Restore(); });
}

void Form1::ChangeFolder_Click()
{
    untrapped([this] {
        {
            const HeldObject<ProjectFolder> folder(m_bus, await(oApp->get_ProjectFolder()));
            // The editor takes the new root first; if it refuses, the file lists still show the
            // old folder.
            await(folder->put_RootPath(m_dir1->path()));
        }
        showFileLists(m_dir1->path());
    });
}

} // namespace sampler
