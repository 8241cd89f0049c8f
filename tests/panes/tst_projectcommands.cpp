/*
 * Tests the commands of the project folder tree by sending keys, double clicks and menu command
 * ids to a tree over a folder on disk. A fixture joins the folder, the preferences, a recording
 * host and the tree. Commands such as open and delete work on the current item, so a test selects
 * first and acts second. The outcome is read from the disk, from the item labels and from the
 * host's records of what was opened, renamed or generated. Prompts get scripted answers, and their
 * recorded texts show whether the user was asked.
 */
#include "app/panes/CProjectFolderTree.h"
#include "app/panes/PaneCommandIds.h"
#include "app/panes/PaneCommands.h"
#include "preferences/LexaraPreferences.h"
#include "platform/framework/PromptScript.h"
#include "tests/panes/FakeHost.h"
#include "tests/panes/PaneFixture.h"
#include "tests/support/TestMain.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStandardPaths>

using Answer = fw::Prompt::Answer;

namespace {

struct Tree
{
    explicit Tree(const QStringList &entries) : folder(entries), tree(&preferences, &host)
    {
        // Lists the folder, so its entries must exist by now. A file added later needs a Refresh
        // before it can be selected.
        tree.SetRootFolder(folder.path());
    }

    QTreeWidgetItem *select(const QString &relative)
    {
        // The root needs its own branch, because SelectPath finds nothing for the root's path. The
        // comma expression makes the root current and then returns it. In the other branch, false
        // leaves a selected folder closed.
        return relative.isEmpty() ? (tree.setCurrentItem(tree.GetRootItem()), tree.GetRootItem())
                                  : tree.SelectPath(folder.path(relative), false);
    }

    // The order of these members matters. They are built from top to bottom and destroyed in
    // reverse, so the tree, which is given pointers to the preferences and the host, is built
    // after both and goes before them.
    ProjectFolder folder;
    CLexaraPreferences preferences;
    FakeHost host;
    CProjectFolderTree tree;
};

QString trashed(const QString &name)
{
    // Follows the freedesktop.org layout, where a trashed file keeps its own name in "files"
    // unless that name is already taken there.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash/files/")
           + name;
}

void press(QWidget *widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(widget, key, modifiers);
}

} // namespace

class TestProjectCommands : public QObject
{
    Q_OBJECT

private slots:
    void openHandsFilesToTheEditorAndExpandsFolders()
    {
        Tree t({"Sub/b.xml"});
        QTreeWidgetItem *sub = t.select(QStringLiteral("Sub"));
        press(&t.tree, Qt::Key_Return);
        // Return on a folder opens it in the tree, and the host hears nothing of it.
        QVERIFY(sub->isExpanded());
        QVERIFY(t.host.opened.isEmpty());
        t.select(QStringLiteral("Sub/b.xml"));
        press(&t.tree, Qt::Key_Return);
        QCOMPARE(t.host.opened, QStringList{t.folder.path(QStringLiteral("Sub/b.xml"))});
        QVERIFY(!t.tree.OpenItem(nullptr));
        // Backspace goes up.
        press(&t.tree, Qt::Key_Backspace);
        QCOMPARE(t.tree.currentItem(), sub);
    }

    void doubleClickOpensOnlyLeaves()
    {
        Tree t({"Sub/b.xml", "empty/"});
        // Mouse events need real item positions, so the tree gets a size and must be on screen
        // before the clicks.
        t.tree.resize(300, 400);
        t.tree.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t.tree));
        QTreeWidgetItem *sub = t.select(QStringLiteral("Sub"));
        doubleClick(t.tree, sub);
        // Ending open also shows that the double click did not toggle the folder twice, which
        // would have closed it again.
        QVERIFY(sub->isExpanded());
        QVERIFY(t.host.opened.isEmpty());
        QTreeWidgetItem *b = t.select(QStringLiteral("Sub/b.xml"));
        doubleClick(t.tree, b);
        QCOMPARE(t.host.opened, QStringList{t.folder.path(QStringLiteral("Sub/b.xml"))});
        // A folder that holds nothing is a leaf too: opening it only expands it.
        doubleClick(t.tree, t.select(QStringLiteral("empty")));
        // Still the one entry from b.xml: the empty folder was not handed to the editor.
        QCOMPARE(t.host.opened.size(), 1);
    }

    void deleteAsksAndMovesToTheTrash()
    {
        Tree t({"Sub/b.xml", "c.xml"});
        {
            // The block ends this script before the next one starts. After a No, both the file and
            // its item have to stay.
            fw::PromptScript answers({Answer::No});
            t.select(QStringLiteral("c.xml"));
            press(&t.tree, Qt::Key_Delete);
            QCOMPARE(answers.texts().size(), 1);
            QVERIFY(answers.texts().first().contains(QLatin1String("trash")));
            QVERIFY(QFile::exists(t.folder.path(QStringLiteral("c.xml"))));
            QVERIFY(childLabels(t.tree.GetRootItem()).contains(QStringLiteral("c.xml")));
        }
        // One Yes for each of the two deletions below. c.xml is still the current item after the
        // refused attempt, so it is not selected again.
        fw::PromptScript answers({Answer::Yes, Answer::Yes});
        press(&t.tree, Qt::Key_Delete);
        QVERIFY(!QFile::exists(t.folder.path(QStringLiteral("c.xml"))));
        QVERIFY(QFile::exists(trashed(QStringLiteral("c.xml"))));
        QVERIFY(!childLabels(t.tree.GetRootItem()).contains(QStringLiteral("c.xml")));

        // Shift deletes for good, folders with what is in them.
        t.select(QStringLiteral("Sub"));
        press(&t.tree, Qt::Key_Delete, Qt::ShiftModifier);
        QVERIFY(answers.texts().last().contains(QLatin1String("for good")));
        // The warning about the contents belongs to the folder.
        QVERIFY(answers.texts().last().contains(QLatin1String("everything in it")));
        QVERIFY(!QFileInfo::exists(t.folder.path(QStringLiteral("Sub"))));
        // Missing from the trash too, so the folder was really removed and not just moved.
        QVERIFY(!QFileInfo::exists(trashed(QStringLiteral("Sub"))));
        QCOMPARE(t.tree.GetRootItem()->childCount(), 0);
    }

    void renameMovesTheFileAndRelabels()
    {
        Tree t({"Sub/b.xml", "taken.xml"});
        QTreeWidgetItem *b = t.select(QStringLiteral("Sub/b.xml"));
        // Ends the edit directly, without an editor, as if the user had typed the new name and
        // confirmed it.
        t.tree.OnLabelEditEnd(b, QStringLiteral("c.xml"));
        // The item pointer is used again after the rename, so the item has to be relabelled in
        // place and not replaced by a new listing.
        QCOMPARE(b->text(0), QStringLiteral("c.xml"));
        QVERIFY(QFile::exists(t.folder.path(QStringLiteral("Sub/c.xml"))));
        QVERIFY(!QFile::exists(t.folder.path(QStringLiteral("Sub/b.xml"))));
        // Open windows of it follow: the main window is told.
        QCOMPARE(t.host.renames, QStringList{t.folder.path(QStringLiteral("Sub/b.xml")) + QStringLiteral(" -> ")
                                             + t.folder.path(QStringLiteral("Sub/c.xml"))});

        // F2 starts the edit in place.
        press(&t.tree, Qt::Key_F2);
        // The view creates its in-place editor as a child widget, so finding a line edit proves
        // that the edit began.
        QVERIFY(t.tree.findChild<QLineEdit *>());
    }

    void renameRefusesNamesThatWouldGoElsewhere_data()
    {
        // Each name is tried on a.xml. "taken.xml" would replace another file, ".." is the parent
        // folder, "../outside.xml" would land beside the project folder and "x/y.xml" in a
        // subfolder that does not exist.
        QTest::addColumn<QString>("name");
        QTest::newRow("existing name") << "taken.xml";
        QTest::newRow("empty") << "";
        QTest::newRow("dot") << ".";
        QTest::newRow("dot dot") << "..";
        QTest::newRow("a path") << "../outside.xml";
        QTest::newRow("a slash") << "x/y.xml";
    }

    void renameRefusesNamesThatWouldGoElsewhere()
    {
        QFETCH(QString, name);
        Tree t({"a.xml", "taken.xml"});
        QTreeWidgetItem *a = t.select(QStringLiteral("a.xml"));
        fw::PromptScript answers;
        t.tree.OnLabelEditEnd(a, name);
        QCOMPARE(a->text(0), QStringLiteral("a.xml"));
        // The content shows that a.xml is untouched, and the listing below that no file was added,
        // moved or lost.
        QCOMPARE(fileBytes(t.folder.path(QStringLiteral("a.xml"))), QByteArray("<x/>"));
        QCOMPARE(QDir(t.folder.path()).entryList(QDir::Files), (QStringList{"a.xml", "taken.xml"}));
        // The user is told once for each refused name, and the host is not told of a rename.
        QCOMPARE(answers.texts().size(), 1);
        QVERIFY(t.host.renames.isEmpty());
    }

    void theRootAndTheDriveAreNeitherRenamedNorDeleted()
    {
        Tree t({"a.xml"});
        // A Yes lies ready, so a prompt that did appear would be accepted. The check for no texts
        // at the end shows that none was asked.
        fw::PromptScript answers({Answer::Yes});
        QTreeWidgetItem *root = t.select(QString());
        QCOMPARE(t.tree.DeleteItemFile(root, true), 0);
        QVERIFY(!t.tree.RenameItem(root));
        // Calls the last step of a rename although no edit was started, so the root must be
        // protected here as well as in RenameItem.
        t.tree.OnLabelEditEnd(root, QStringLiteral("elsewhere"));
        QVERIFY(QFile::exists(t.folder.path(QStringLiteral("a.xml"))));
        QCOMPARE(root->text(0), t.folder.path());

        // Rooted at "/", the tree has an unnamed root with the drive "/" as its child. That item
        // passes for an ordinary child of the root, so it needs protection of its own, from the
        // keys as well as from the menu commands.
        CProjectFolderTree drives(nullptr, &t.host);
        drives.SetRootFolder(QStringLiteral("/"));
        QTreeWidgetItem *drive = drives.GetRootItem()->child(0);
        drives.setCurrentItem(drive);
        press(&drives, Qt::Key_F2);
        press(&drives, Qt::Key_Delete);
        QVERIFY(!drives.RunMenuCommand(panes::cmd::Rename));
        QVERIFY(!drives.RunMenuCommand(panes::cmd::Delete));
        QVERIFY(answers.texts().isEmpty());
        QVERIFY(!drives.findChild<QLineEdit *>());
    }

    void contextMenuGreysTheFilesOwnKind_data()
    {
        QTest::addColumn<QString>("selected");
        // The id of the one command that must be disabled for the selected file, or 0 when none
        // is.
        QTest::addColumn<int>("greyed");
        QTest::newRow("xml") << "a.xml" << int(app::cmd::GenerateXml);
        QTest::newRow("dtd") << "a.dtd" << int(panes::cmd::GenerateDtd);
        QTest::newRow("xsd") << "a.xsd" << int(panes::cmd::GenerateSchema);
        QTest::newRow("xdr") << "a.xdr" << int(panes::cmd::GenerateSchema);
        QTest::newRow("text") << "a.txt" << 0;
        QTest::newRow("folder") << "Sub" << 0;
        QTest::newRow("nothing selected") << "" << 0;
    }

    void contextMenuGreysTheFilesOwnKind()
    {
        QFETCH(QString, selected);
        QFETCH(int, greyed);
        Tree t({"a.xml", "a.dtd", "a.xsd", "a.xdr", "a.txt", "Sub/"});
        if (!selected.isEmpty())
            t.select(selected);
        // The caller owns the menu. It is built but not shown, so the test does not block.
        const std::unique_ptr<QMenu> menu(t.tree.BuildContextMenu());
        QStringList texts;
        for (QAction *action : menu->actions()) {
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
            // For a.dtd, greyed is the id of GenerateDtd, so that action must be disabled and the
            // others enabled. With 0 each action has to be enabled.
            if (!action->isSeparator())
                QCOMPARE(action->isEnabled(), action->data().toInt() != greyed);
        }
        QCOMPARE(texts, (QStringList{"&Open", "-", "&Generate XML", "Generate &Schema", "Generate &DTD", "-",
                                     "Change Project &Folder...", "-", "&Rename", "&Delete", "-", "Re&fresh", "-",
                                     "&Properties"}));
    }

    void generateHandsTheFileToItsGenerator_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("expected"); // the generation, or the message shown
        QTest::newRow("xml from dtd") << int(app::cmd::GenerateXml) << "a.dtd"
                                      << "xml from dtd";
        QTest::newRow("xml from schema") << int(app::cmd::GenerateXml) << "a.xsd"
                                         << "xml from schema";
        // Both schema formats, xsd and xdr, lead to the same generator.
        QTest::newRow("xml from xdr") << int(app::cmd::GenerateXml) << "a.xdr"
                                      << "xml from schema";
        QTest::newRow("xml from text") << int(app::cmd::GenerateXml) << "a.txt"
                                       << "xml from text";
        QTest::newRow("xml from excel") << int(app::cmd::GenerateXml) << "a.xls"
                                        << "Error: This feature is not supported";
        QTest::newRow("schema from xml") << int(panes::cmd::GenerateSchema) << "a.xml"
                                         << "schema from";
        // From a DTD the schema is converted, not derived from sample data as it is for a.xml.
        QTest::newRow("schema from dtd") << int(panes::cmd::GenerateSchema) << "a.dtd"
                                         << "convert";
        QTest::newRow("schema from css") << int(panes::cmd::GenerateSchema) << "a.css"
                                         << "Error: This feature is not supported";
        QTest::newRow("dtd from xml") << int(panes::cmd::GenerateDtd) << "a.xml"
                                      << "dtd from";
        QTest::newRow("dtd from dtd") << int(panes::cmd::GenerateDtd) << "a.dtd"
                                      << "Error: This feature is not supported";
        QTest::newRow("dtd from broken xml") << int(panes::cmd::GenerateDtd) << "broken.xml"
                                             << "Error in XML data";
    }

    void generateHandsTheFileToItsGenerator()
    {
        QFETCH(int, command);
        QFETCH(QString, file);
        QFETCH(QString, expected);
        Tree t({"a.dtd", "a.xsd", "a.xdr", "a.txt", "a.xls", "a.xml", "a.css"});
        // The missing end tag makes this file malformed XML. It is added after the first listing,
        // hence the Refresh before the selection.
        t.folder.add(QStringLiteral("broken.xml"), "<a>");
        t.tree.Refresh();
        t.select(file);
        fw::PromptScript answers;
        // True means that the command was carried out, not that it succeeded: the rows that end in
        // an error message return true as well. "dtd from dtd" also shows that a command greyed in
        // the context menu still runs when called by id.
        QVERIFY(t.tree.RunMenuCommand(command));
        // Takes the generation if there is one, else the first message. With neither, value(0)
        // gives an empty string, which fails the prefix check instead of reading past the end.
        const QString outcome = t.host.generated.isEmpty() ? answers.texts().value(0) : t.host.generated.value(0);
        QVERIFY2(outcome.startsWith(expected), qPrintable(outcome));
        // Exactly one outcome: a generation and a message together would make 2.
        QCOMPARE(t.host.generated.size() + answers.texts().size(), 1);
    }

    void textImportUsesTheStoredPreferences()
    {
        Tree t({"rows.txt"});
        // Changed after the tree was built, so the tree has to read the preferences when the
        // command runs.
        t.preferences.m_chDelimiter = QLatin1Char(';');
        t.preferences.m_bHeaderInFirstRow = false;
        // The value 0 maps fields to elements, as fieldsAsElements shows below.
        t.preferences.m_nMapAs = 0;
        t.preferences.m_strRootName = QStringLiteral("Rows");
        t.select(QStringLiteral("rows.txt"));
        t.tree.OnGenerateXml();
        QCOMPARE(t.host.imports.size(), 1);
        const TextFileImport &import = t.host.imports.first();
        // The folder ends in a separator and the name stands apart, so joining the two gives the
        // full path.
        QCOMPARE(import.folder, t.folder.path() + QLatin1Char('/'));
        QCOMPARE(import.name, QStringLiteral("rows.txt"));
        QCOMPARE(import.delimiter, QStringLiteral(";"));
        QVERIFY(!import.headerInFirstRow);
        QVERIFY(import.fieldsAsElements);
        QCOMPARE(import.rootName, QStringLiteral("Rows"));
    }

    void generateStaysDisabledWithoutGenerators()
    {
        Tree t({"a.dtd"});
        // Switched off after the tree is built and listed, so the tree has to ask the host later
        // than that. Unlike an unsupported file type, this makes the command return false.
        t.host.offerGenerators = false;
        t.select(QStringLiteral("a.dtd"));
        QVERIFY(!t.tree.RunMenuCommand(app::cmd::GenerateXml));
        QVERIFY(t.host.generated.isEmpty());
    }

    void commandsWithoutATarget()
    {
        Tree t({"a.xml"});
        // Open and Properties need an item and fail without one. The other two commands concern
        // the whole tree and still work.
        t.tree.setCurrentItem(nullptr);
        QVERIFY(!t.tree.RunMenuCommand(panes::cmd::Open));
        QVERIFY(!t.tree.RunMenuCommand(panes::cmd::Properties));
        QVERIFY(t.tree.RunMenuCommand(app::cmd::ChangeProjectFolder));
        QCOMPARE(t.host.folderChanges, 1);
        QVERIFY(t.tree.RunMenuCommand(panes::cmd::Refresh));
    }

    void propertiesShowWhatTheDesktopKnows()
    {
        Tree t({"a.xml"});
        t.select(QStringLiteral("a.xml"));
        press(&t.tree, Qt::Key_Return, Qt::AltModifier);
        // The key press returns while the sheet is open, so it does not block. It may belong to
        // the tree's window or stand alone, so the top-level widgets are searched next.
        QDialog *sheet = t.tree.window()->findChild<QDialog *>(QStringLiteral("FilePropertiesDialog"));
        if (!sheet) {
            for (QWidget *top : QApplication::topLevelWidgets()) {
                if (top->objectName() == QLatin1String("FilePropertiesDialog"))
                    sheet = qobject_cast<QDialog *>(top);
            }
        }
        QVERIFY(sheet);
        QStringList texts;
        for (QLabel *label : sheet->findChildren<QLabel *>())
            texts << label->text();
        QVERIFY(texts.contains(QStringLiteral("a.xml")));
        QVERIFY(texts.contains(QDir::toNativeSeparators(t.folder.path())));
        sheet->close();
    }
};

LEXARA_TEST(TestProjectCommands);

#include "tst_projectcommands.moc"
