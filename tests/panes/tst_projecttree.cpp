/*
 * Tests how the project folder tree lists, orders, finds, filters and refreshes what is on disk.
 * Setting the root folder lists it at once, while folders below are listed when they are opened or
 * when a path through them is selected. Paths are built from the labels, and SelectPath goes the
 * other way, from a path to its item. A refresh may replace items, so tests fetch them again by
 * label or path. Changes on disk are reported through the event loop, so the tests for them have
 * to wait. Name comparison, wildcards and sorting are also tested without a folder.
 */
#include "app/panes/CProjectFolderTree.h"
#include "app/panes/CSortableStringArray.h"
#include "preferences/LexaraPreferences.h"
#include "tests/panes/PaneFixture.h"
#include "tests/support/TestMain.h"

#include <QRandomGenerator>
#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QTreeWidgetItem *child(QTreeWidgetItem *parent, const QString &label)
{
    // Looks one level down, so deeper items need nested calls.
    return CProjectFolderTree::FindChildItem(parent, label);
}

} // namespace

class TestProjectTree : public QObject
{
    Q_OBJECT

private slots:
    void listsFoldersFirstThenTheEditorsFilesByName()
    {
        // A trailing slash makes a folder. The mixed case tests the ordering, and other.abcd tests
        // that the type ".abc" does not match as a mere prefix.
        ProjectFolder folder({"b/", "A/", "c/", "z.xml", "B.dtd", "readme", "data.csv", "Report.XLS", "notes.txt",
                              "style.css", "t.xsl", "t.xslt", "s.xsd", "s.xdr", ".hidden.xml", ".hiddenFolder/",
                              "program.exe", "mine.abc", "other.abcd"});
        // A named pipe, and below it a link to nothing. Both have a listed extension but are not
        // regular files, so neither may appear.
        mkfifo(QFile::encodeName(folder.path(QStringLiteral("pipe.xml"))).constData(), 0600);
        QFile::link(folder.path(QStringLiteral("nowhere")), folder.path(QStringLiteral("broken.xml")));
        CLexaraPreferences preferences;
        // Set before the root folder, because setting the root does the listing.
        preferences.SetUserXmlFileTypes({QStringLiteral(".zzz"), QStringLiteral(".abc")});
        CProjectFolderTree tree(&preferences);
        tree.SetRootFolder(folder.path());
        // Folders come first, the hidden one included, while the hidden file is left out. Case
        // counts neither for the order nor for the type: Report.XLS is listed, between notes.txt
        // and s.xdr.
        QCOMPARE(childLabels(tree.GetRootItem()),
                 (QStringList{".hiddenFolder", "A", "b", "c", "B.dtd", "mine.abc", "notes.txt", "Report.XLS", "s.xdr",
                              "s.xsd", "style.css", "t.xsl", "t.xslt", "z.xml"}));
        QVERIFY(tree.GetRootItem()->isExpanded());
    }

    void namesThatDifferOnlyInCaseKeepAStableOrderAndAreFoundExactly()
    {
        ProjectFolder folder({"sub/x.xml", "Sub/y.xml", "a.xml", "A.xml"});
        CProjectFolderTree tree;
        tree.SetRootFolder(folder.path());
        // Names that are equal without regard to case are then ordered by character code, which
        // puts "S" (83) before "s" (115).
        QCOMPARE(childLabels(tree.GetRootItem()), (QStringList{"Sub", "sub", "A.xml", "a.xml"}));
        // Only "sub" holds x.xml, so a search that ignored case could enter "Sub" first and find
        // nothing.
        QTreeWidgetItem *item = tree.SelectPath(folder.path(QStringLiteral("sub/x.xml")), false);
        QVERIFY(item);
        QCOMPARE(tree.GetItemPath(item), folder.path(QStringLiteral("sub/x.xml")));
    }

    void childrenMarkersAnnounceWhatExpandingFinds()
    {
        ProjectFolder folder({"onlyExe/tool.exe", "empty/", "onlyHidden/.x.xml", "hiddenFolderInside/.git/"});
        CProjectFolderTree tree;
        tree.SetRootFolder(folder.path());
        QTreeWidgetItem *root = tree.GetRootItem();
        // The marker follows a looser rule than the listing: tool.exe raises it, although opening
        // the folder then shows no children.
        QCOMPARE(child(root, "onlyExe")->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
        QCOMPARE(child(root, "empty")->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicator);
        // A hidden file does not raise the marker but a hidden folder does, just as the listing
        // leaves out the one and shows the other.
        QCOMPARE(child(root, "onlyHidden")->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicator);
        QCOMPARE(child(root, "hiddenFolderInside")->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
        child(root, "onlyExe")->setExpanded(true);
        QCOMPARE(child(root, "onlyExe")->childCount(), 0);
    }

    void pathsComeFromTheLabels()
    {
        ProjectFolder folder({"Sub/b.xml"});
        CProjectFolderTree tree;
        // The separator at the end is dropped, otherwise paths built from the root's label would
        // contain it twice.
        tree.SetRootFolder(folder.path() + QLatin1Char('/'));
        QCOMPARE(tree.GetRootFolder(), folder.path());
        QCOMPARE(tree.GetRootItem()->text(0), folder.path());
        QTreeWidgetItem *b = tree.SelectPath(folder.path(QStringLiteral("Sub/b.xml")), false);
        QVERIFY(b);
        QCOMPARE(tree.currentItem(), b);
        // Folders on the way are opened even with false, which concerns just the item that is
        // found.
        QVERIFY(b->parent()->isExpanded());
        QCOMPARE(tree.GetItemPath(b), folder.path(QStringLiteral("Sub/b.xml")));
        QVERIFY(tree.IsFileItem(b));
        QVERIFY(!tree.IsFileItem(b->parent()));
        QCOMPARE(tree.GetItemPath(nullptr), QString());
        // An item added by its full path (automation) keeps that path.
        const QString elsewhere = QStringLiteral("/usr/share/xml/other.xml");
        // The label is a full path here, so the root's path must not be put in front of it.
        QCOMPARE(tree.GetItemPath(tree.InsertPathItem(elsewhere, elsewhere, tree.GetRootItem())), elsewhere);
    }

    void selectingAPathOutsideTheTreeSelectsNothing_data()
    {
        // Appended to the root's path without a separator. With the root ".../w", the text
        // "x/Sub/b.xml" gives ".../wx/Sub/b.xml", a file that exists but lies outside the tree.
        // Comparing the beginning of the path alone would accept it.
        QTest::addColumn<QString>("relative");
        QTest::newRow("the root itself") << "";
        QTest::newRow("the root with a separator") << "/";
        QTest::newRow("a missing file") << "/Sub/none.xml";
        QTest::newRow("a missing folder") << "/None/b.xml";
        QTest::newRow("a sibling sharing the root's name") << "x/Sub/b.xml";
        QTest::newRow("a doubled separator") << "/Sub//b.xml";
    }

    void selectingAPathOutsideTheTreeSelectsNothing()
    {
        QFETCH(QString, relative);
        ProjectFolder parent({"w/Sub/b.xml", "wx/Sub/b.xml"});
        CProjectFolderTree tree;
        tree.SetRootFolder(parent.path(QStringLiteral("w")));
        QVERIFY(!tree.SelectPath(parent.path(QStringLiteral("w")) + relative, false));
        QVERIFY(!tree.SelectPath(QStringLiteral("/elsewhere/Sub/b.xml"), false));
    }

    void refreshListsAgainAndKeepsTheSelection()
    {
        ProjectFolder folder({"Sub/b.xml", "Other/c.xml"});
        CProjectFolderTree tree;
        tree.SetRootFolder(folder.path());
        QVERIFY(tree.SelectPath(folder.path(QStringLiteral("Sub/b.xml")), false));
        folder.add(QStringLiteral("new.xml"));
        tree.Refresh();
        // Compares paths and not pointers, since the refresh may have built new items.
        QCOMPARE(tree.GetItemPath(tree.currentItem()), folder.path(QStringLiteral("Sub/b.xml")));
        QVERIFY(childLabels(tree.GetRootItem()).contains(QStringLiteral("new.xml")));

        // A listed folder that was selected is expanded again; an unlisted one is not.
        QTreeWidgetItem *sub = tree.SelectPath(folder.path(QStringLiteral("Sub")), true);
        QVERIFY(sub && sub->childCount() == 1);
        tree.Refresh();
        QVERIFY(tree.currentItem()->isExpanded());
        tree.SelectPath(folder.path(QStringLiteral("Other")), false);
        tree.Refresh();
        QCOMPARE(tree.currentItem()->text(0), QStringLiteral("Other"));
        QVERIFY(!tree.currentItem()->isExpanded());
    }

    void filterListsOneFolderThroughAPattern()
    {
        ProjectFolder folder({"sub/", "a.xml", "b.XML", "c.dtd", "d.txt"});
        CProjectFolderTree tree;
        tree.SetRootFolder(folder.path());
        const QStringList all = childLabels(tree.GetRootItem());
        // An empty pattern counts as success but leaves the listing as it is.
        QVERIFY(tree.ApplyFilter(QString()));
        QCOMPARE(childLabels(tree.GetRootItem()), all);

        // A selected file filters its folder.
        tree.SelectPath(folder.path(QStringLiteral("c.dtd")), false);
        QVERIFY(tree.ApplyFilter(QStringLiteral("*.xml")));
        // The folder of c.dtd is the root, so the root is filtered. Case counts in a pattern, so
        // b.XML is dropped although the usual listing shows it.
        QCOMPARE(childLabels(tree.GetRootItem()), (QStringList{"sub", "a.xml"}));
        // With nothing selected the filter applies to the root.
        tree.setCurrentItem(nullptr);
        tree.ApplyFilter(QStringLiteral("*"));
        // A star alone leaves just the folders, although MatchWildcard accepts any name for it.
        // This pattern is therefore not decided by the matcher alone.
        QCOMPARE(childLabels(tree.GetRootItem()), QStringList{"sub"});
        tree.ApplyFilter(QStringLiteral("?.t*"));
        QCOMPARE(childLabels(tree.GetRootItem()), (QStringList{"sub", "d.txt"}));
        // The next listing follows the usual rules again.
        tree.Refresh();
        QCOMPARE(childLabels(tree.GetRootItem()), all);
    }

    void wildcardsMatchWholeNamesByCharacter_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("match");
        QTest::newRow("star suffix") << "*.xml"
                                     << "a.xml" << true;
        QTest::newRow("star matches nothing") << "*.xml"
                                              << ".xml" << true;
        QTest::newRow("case counts") << "*.xml"
                                     << "a.XML" << false;
        QTest::newRow("question mark") << "a?c"
                                       << "abc" << true;
        QTest::newRow("question mark and dot") << "a?c"
                                               << "a.c" << true;
        QTest::newRow("question mark needs a character") << "a?c"
                                                         << "ac" << false;
        QTest::newRow("trailing stars") << "ab**"
                                        << "ab" << true;
        // The first star takes "x" and "a" matches. The second star tries "y", but the "b" after
        // it leaves "zb" over, so it must go back and take "ybz" to let the last "b" end the name.
        QTest::newRow("backtracking") << "*a*b"
                                      << "xaybzb" << true;
        QTest::newRow("backtracking fails") << "*a*b"
                                            << "xaybz" << false;
        QTest::newRow("pattern longer") << "abc"
                                        << "ab" << false;
        QTest::newRow("name longer") << "ab"
                                     << "abc" << false;
        // The first letter takes two bytes in UTF-8 but is one QChar, and the question mark stands
        // for one QChar.
        QTest::newRow("one character, not one byte") << "?.xml" << QString::fromUtf8("\xc3\xa9.xml") << true;
        QTest::newRow("star alone") << "*"
                                    << "anything" << true;
        QTest::newRow("empty name") << "*"
                                    << "" << true;
    }

    void wildcardsMatchWholeNamesByCharacter()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, name);
        QFETCH(bool, match);
        QCOMPARE(CProjectFolderTree::MatchWildcard(pattern, name), match);
    }

    void sortingMatchesAFullSort()
    {
        for (const int size : {0, 1, 2, 3, 17, 500}) {
            CSortableStringArray array;
            // Numbers are drawn from 0 to size / 2, so 500 entries share 251 numbers and repeats
            // are certain. The added letter makes names that differ in case alone.
            for (int i = 0; i < size; ++i)
                array << QString::number(QRandomGenerator::global()->bounded(size / 2 + 1), 36)
                             + QStringLiteral("aAbB").mid(QRandomGenerator::global()->bounded(4), 1);
            QStringList expected = array;
            // std::sort needs a strict order, hence "< 0". The results can be compared entry by
            // entry as long as CompareNames gives 0 just for identical strings, since neither sort
            // then has to be stable.
            std::sort(expected.begin(), expected.end(),
                      [](const QString &a, const QString &b) { return CProjectFolderTree::CompareNames(a, b) < 0; });
            array.SetCompareFunction(&CProjectFolderTree::CompareNames);
            // An end of -1 stands for the last entry, which also covers the empty array.
            array.Sort(0, -1);
            QCOMPARE(static_cast<QStringList &>(array), expected);
        }
        // A part of the array; without a comparison nothing moves.
        CSortableStringArray part;
        part << "d"
             << "c"
             << "b"
             << "a";
        part.Sort(0, -1);
        QCOMPARE(part, (QStringList{"d", "c", "b", "a"}));
        part.SetCompareFunction(&CProjectFolderTree::CompareNames);
        // Both ends are included: entries 1 and 2, "c" and "b", change places, while "d" and "a"
        // stay.
        part.Sort(1, 2);
        QCOMPARE(part, (QStringList{"d", "b", "c", "a"}));
    }

    void anEmptyRootListsTheFileSystemRoot()
    {
        CProjectFolderTree tree;
        tree.SetRootFolder(QStringLiteral("/"));
        // Dropping the final separator of "/" leaves an empty root path, so the root has no label
        // and "/" becomes its child.
        QCOMPARE(tree.GetRootFolder(), QString());
        QCOMPARE(tree.GetRootItem()->text(0), QString());
        QCOMPARE(childLabels(tree.GetRootItem()), QStringList{"/"});
        QTreeWidgetItem *drive = tree.GetRootItem()->child(0);
        QVERIFY(tree.IsDriveItem(drive));
        // The drive's label already ends in a separator. Joining must not add another, or the path
        // below would read "//usr/share".
        QCOMPARE(tree.GetItemPath(drive), QStringLiteral("/"));
        QTreeWidgetItem *usr = tree.SelectPath(QStringLiteral("/usr/share"), false);
        QVERIFY(usr);
        QCOMPARE(tree.GetItemPath(usr), QStringLiteral("/usr/share"));
        // Here "/" is a child and can be selected, unlike the root itself in other trees.
        QCOMPARE(tree.SelectPath(QStringLiteral("/"), false), drive);
    }

    void followsChangesOfTheFoldersItShows()
    {
        ProjectFolder folder({"Sub/Deep/d.xml", "Sub/b.xml"});
        CProjectFolderTree tree;
        tree.SetRootFolder(folder.path());
        // Opens Sub and Deep on the way, so the tree is showing both when the files change.
        QVERIFY(tree.SelectPath(folder.path(QStringLiteral("Sub/Deep/d.xml")), false));
        folder.add(QStringLiteral("Sub/new.xml"));
        // Retries while events are processed, because the notice of a change arrives later. The
        // item is looked up anew each time, as a new listing may replace it.
        QTRY_VERIFY(childLabels(child(tree.GetRootItem(), "Sub")).contains(QStringLiteral("new.xml")));
        // What was open and selected below the changed folder stays so.
        QVERIFY(child(child(tree.GetRootItem(), "Sub"), "Deep")->isExpanded());
        QCOMPARE(tree.GetItemPath(tree.currentItem()), folder.path(QStringLiteral("Sub/Deep/d.xml")));
        QFile::remove(folder.path(QStringLiteral("Sub/b.xml")));
        QTRY_VERIFY(!childLabels(child(tree.GetRootItem(), "Sub")).contains(QStringLiteral("b.xml")));

        // Changed while closed: listed again when opened.
        child(tree.GetRootItem(), "Sub")->setExpanded(false);
        // Lets notices still under way arrive while the folder is closed, so they cannot be what
        // lists later.xml.
        QTest::qWait(50);
        folder.add(QStringLiteral("Sub/later.xml"));
        child(tree.GetRootItem(), "Sub")->setExpanded(true);
        // Checked without waiting: opening the folder must list it again at once.
        QVERIFY(childLabels(child(tree.GetRootItem(), "Sub")).contains(QStringLiteral("later.xml")));

        // The project folder itself goes away: nothing is left to show, nothing breaks.
        QVERIFY(QDir(folder.path()).removeRecursively());
        QTRY_COMPARE(tree.GetRootItem()->childCount(), 0);
        // An explicit refresh has to cope with a root that no longer exists.
        tree.Refresh();
        QCOMPARE(tree.GetRootItem()->childCount(), 0);
    }

    void aFolderThatCannotBeReadListsNothing()
    {
        if (geteuid() == 0)
            QSKIP("the superuser reads every folder");
        ProjectFolder folder({"locked/a.xml"});
        // Leaves write permission alone, so the folder can be neither listed nor entered.
        QFile::setPermissions(folder.path(QStringLiteral("locked")), QFile::WriteOwner);
        CProjectFolderTree tree;
        tree.SetRootFolder(folder.path());
        child(tree.GetRootItem(), "locked")->setExpanded(true);
        QCOMPARE(child(tree.GetRootItem(), "locked")->childCount(), 0);
        // Gives the permissions back so that the temporary folder can be removed.
        QFile::setPermissions(folder.path(QStringLiteral("locked")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
};

LEXARA_TEST(TestProjectTree);

#include "tst_projecttree.moc"
