/*
 * Tests the directory picker, the project folder pane, the main frame and the two folder trees
 * together, with folders on disk and a test FTP server. A script object replaces the picker's
 * runner for as long as it is in scope, so a picker that is run gets its answer from the test
 * instead of a user. An accepted folder goes into the profile setting, and a pane reads that
 * setting when it is built. The setting outlives the objects of a test, so it is cleared before
 * each one.
 */
#include "app/frame/LexaraMainFrame.h"
#include "app/panes/ABSSelectDirectoryDlg.h"
#include "app/panes/CFtpFolderTree.h"
#include "app/panes/CProjectFolderBar.h"
#include "app/panes/CProjectFolderTree.h"
#include "app/panes/CSystemImageList.h"
#include "preferences/LexaraPreferences.h"
#include "platform/framework/DocManager.h"
#include "platform/framework/ProfileSettings.h"
#include "platform/framework/PromptScript.h"
#include "tests/panes/FakeHost.h"
#include "tests/panes/PaneFixture.h"
#include "tests/support/FtpServer.h"
#include "tests/support/TestMain.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

// Drives the picker as a user would: shows a folder, maybe highlights another, then answers.
struct PickerScript
{
    PickerScript(QString shown, QString highlighted, bool accept)
    {
        // Captures by copy, because the runner is called later, when the constructor's parameters
        // are gone. The previous runner is kept for the destructor.
        previous = ABSSelectDirectoryDlg::setRunner([=](ABSSelectDirectoryDlg &picker) {
            picker.setDirectory(shown);
            if (!highlighted.isEmpty())
                picker.selectFile(highlighted);
            if (accept)
                picker.accept();
            else
                picker.reject();
            return picker.result();
        });
    }
    // Puts back the runner found at construction, so scripts that overlap must be destroyed in
    // reverse order.
    ~PickerScript() { ABSSelectDirectoryDlg::setRunner(previous); }
    ABSSelectDirectoryDlg::Runner previous;
};

QString storedProjectFolder()
{
    return fw::profileSettings()->value(CProjectFolderBar::projectFolderKey()).toString();
}

} // namespace

class TestPicker : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function. Without it, a folder remembered by one test
    // would become the starting folder of the next pane.
    void init() { fw::profileSettings()->remove(CProjectFolderBar::projectFolderKey()); }

    void thePickerChoosesTheShownFolderAndRemembersIt()
    {
        ProjectFolder folder({"shown/highlighted/"});
        {
            // Highlights a subfolder on purpose: the result has to be "shown", not
            // "shown/highlighted".
            PickerScript script(folder.path(QStringLiteral("shown")), QStringLiteral("highlighted"), true);
            ABSSelectDirectoryDlg picker;
            QCOMPARE(picker.windowTitle(), QStringLiteral("Select Directory"));
            QCOMPARE(picker.labelText(QFileDialog::Accept), QStringLiteral("Select"));
            QCOMPARE(picker.DoModal(), int(QDialog::Accepted));
            QCOMPARE(picker.GetSelectedPath(), folder.path(QStringLiteral("shown")));
        }
        // The picker and its script are gone here, so the value can come only from the settings.
        QCOMPARE(storedProjectFolder(), folder.path(QStringLiteral("shown")));

        // Cancel chooses nothing and writes nothing.
        PickerScript cancel(folder.path(), QString(), false);
        // A fresh picker, since the first one already holds a chosen path and could not show that
        // Cancel leaves it empty.
        ABSSelectDirectoryDlg picker;
        QCOMPARE(picker.DoModal(), int(QDialog::Rejected));
        QCOMPARE(picker.GetSelectedPath(), QString());
        QCOMPARE(storedProjectFolder(), folder.path(QStringLiteral("shown")));
    }

    void thePaneStartsInTheRememberedFolder()
    {
        ProjectFolder folder({"a.xml", "sub/"});
        FakeHost host;
        {
            CProjectFolderBar pane(QStringLiteral("Project Files"), nullptr, &host);
            // With no remembered folder the pane falls back to the current directory.
            QCOMPARE(pane.GetFolderTree()->GetRootFolder(), QDir::currentPath());
        }
        // A remembered folder that is gone is the root all the same, with nothing below it.
        fw::profileSettings()->setValue(CProjectFolderBar::projectFolderKey(), folder.path(QStringLiteral("gone")));
        {
            CProjectFolderBar pane(QStringLiteral("Project Files"), nullptr, &host);
            QCOMPARE(pane.GetFolderTree()->GetRootItem()->text(0), folder.path(QStringLiteral("gone")));
            QCOMPARE(pane.GetFolderTree()->GetRootItem()->childCount(), 0);
        }
        // The added separator has to be dropped again: the root label below is compared with the
        // plain path.
        fw::profileSettings()->setValue(CProjectFolderBar::projectFolderKey(), folder.path() + QLatin1Char('/'));
        CProjectFolderBar pane(QStringLiteral("Project Files"), nullptr, &host);
        CProjectFolderTree *tree = pane.GetFolderTree();
        QCOMPARE(tree->GetRootItem()->text(0), folder.path());
        QVERIFY(tree->GetRootItem()->isExpanded());

        // "Filter" with an empty field changes nothing; with a pattern it filters.
        auto buttons = pane.findChildren<QPushButton *>();
        // The buttons are told apart by position: 0 applies the filter, 1 asks for another project
        // folder.
        QCOMPARE(buttons.size(), 2);
        buttons.at(0)->click();
        QCOMPARE(childLabels(tree->GetRootItem()), (QStringList{"sub", "a.xml"}));
        pane.filterField()->setText(QStringLiteral("*.dtd"));
        buttons.at(0)->click();
        // The pattern drops a.xml but keeps "sub", because folders are not filtered.
        QCOMPARE(childLabels(tree->GetRootItem()), QStringList{"sub"});
        buttons.at(1)->click();
        // The pane hands the request to its host, and the fake host just counts it.
        QCOMPARE(host.folderChanges, 1);
        // Enter on the pane itself does nothing.
        QTest::keyClick(&pane, Qt::Key_Return);
        QCOMPARE(host.opened, QStringList());
    }

    void theMainFrameChangesTheProjectFolderAndConnectsFtp()
    {
        ProjectFolder folder({"next/b.xml"});
        fw::DocManager manager;
        CLexaraPreferences preferences;
        CMainFrame frame(manager, preferences);
        CProjectFolderTree *tree = frame.GetProjectFolderBar()->GetFolderTree();
        {
            PickerScript script(folder.path(QStringLiteral("next")), QString(), true);
            frame.ChangeProjectFolder();
        }
        QCOMPARE(tree->GetRootFolder(), folder.path(QStringLiteral("next")));
        QCOMPARE(childLabels(tree->GetRootItem()), QStringList{"b.xml"});
        {
            // Offers a different folder than the current one, so a cancel that was ignored would
            // show in the root.
            PickerScript script(folder.path(), QString(), false);
            frame.ChangeProjectFolder();
        }
        QCOMPARE(tree->GetRootFolder(), folder.path(QStringLiteral("next")));

        FtpServer server;
        // Gives the server's root one entry that the tree can list.
        QDir().mkpath(server.file(QStringLiteral("pub")));
        CFtpFolderTree *ftpTree = frame.GetFtpBar()->GetFolderTree();
        QCOMPARE(ftpTree->topLevelItem(0)->text(0), QStringLiteral("An FTP connection has not been established."));
        // Takes over the prompts, so a message about the failed login cannot wait for a user.
        fw::PromptScript answers;
        QVERIFY(!frame.ConnectFtp(server.site(), QString::fromLatin1(FtpServer::User), QStringLiteral("bad")));
        QCOMPARE(ftpTree->topLevelItem(0)->text(0), QStringLiteral("An FTP connection has not been established."));
        QVERIFY(frame.ConnectFtp(server.site(QStringLiteral("/pub")), QString::fromLatin1(FtpServer::User),
                                 QString::fromLatin1(FtpServer::Password)));
        QCOMPARE(ftpTree->topLevelItem(0)->text(0), QStringLiteral("/"));
        // The site names "/pub", yet the tree starts at "/" and shows "pub" below it.
        QCOMPARE(childLabels(ftpTree->topLevelItem(0)), QStringList{"pub"});
        QVERIFY(frame.ftpClient().IsConnected());
    }

    void bothTreesShareTheIconsAndOutliveEachOther()
    {
        // Held by pointer so that it can be destroyed while the second tree lives on.
        auto first = std::make_unique<CProjectFolderTree>();
        CFtpFolderTree second(nullptr, nullptr);
        // Compares addresses: both trees must use one list, not equal copies.
        QCOMPARE(&first->imageList(), &second.imageList());
        const QIcon folder = second.imageList().icon(SystemImageList::Folder);
        QVERIFY(!folder.isNull());
        const int index = first->GetIconIndex(QDir::tempPath());
        QVERIFY(index >= 0);
        // The shared list must not die with the tree that was created first.
        first.reset();
        QVERIFY(!second.imageList().icon(SystemImageList::Folder).isNull());
        QVERIFY(!second.topLevelItem(0)->text(0).isEmpty());
        // The same kind of icon is kept once.
        QCOMPARE(second.imageList().indexOf(second.imageList().icon(SystemImageList::File)), SystemImageList::File);
    }
};

LEXARA_TEST(TestPicker);

#include "tst_picker.moc"
