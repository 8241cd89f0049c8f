#pragma once

#include "sampler/HeldObject.h"

#include <QDBusConnection>
#include <QWidget>
#include <functional>

#include "iapplication_proxy.h"
#include "idocument_proxy.h"

namespace sampler {

class FileList;
class FolderList;

// The sample's window: one button per automation operation of the editor, and the editor's
// project folder with its documents and databases. Each button's procedure either shows a
// failure and goes on (a trapped procedure) or ends the sample after the failure (the rest).
class Form1 : public QWidget
{
    Q_OBJECT

public:
    // How the window speaks to its user, and how the sample ends after a failure it did not
    // trap; tests answer in its place.
    struct Runtime
    {
        std::function<void(const QString &text)> message;
        std::function<void()> end;
    };

    explicit Form1(const QDBusConnection &bus, QWidget *parent = nullptr);
    ~Form1() override;

    void setRuntime(Runtime runtime) { m_runtime = std::move(runtime); }

    // Starts the editor (or takes a new Application object of a running one), shows it and
    // fills the lists from its project folder.
    void Form_Load();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    using Application = LexaraAutoIApplicationInterface;

    void buildControls();
    void Form_Unload();
    void VisibleBtn_Click();
    void Maximize_Click();
    void Restore_Click();
    void ImportExcel_Click();
    void ImportText_Click();
    void ImportDB_Click();
    void OpenBtn_Click();
    void CreateXML_Click();
    void CloseBtn_Click();
    void MaximizeDoc_Click();
    void RestoreDoc_Click();
    void ChangeFolder_Click();

    void trapped(const std::function<void()> &procedure);
    void untrapped(const std::function<void()> &procedure);
    void showFileLists(const QString &path);
    int documentCount();
    // The active document's Maximize or Restore, with the messages when there is none.
    void onActiveDocument(const std::function<QDBusPendingReply<>(LexaraAutoIDocumentInterface &)> &call);

    QDBusConnection m_bus;
    HeldObject<Application> oApp;
    Runtime m_runtime;
    FolderList *m_dir1 = nullptr;
    FileList *m_file1 = nullptr;
    FileList *m_dbList = nullptr;
};

} // namespace sampler
