/*
 * Checks the editing commands of the tree and the value grid beside it: insert, move, delete and
 * rename, by command, by key and by typing in a label. Tests compare the DOM's XML with the tree's
 * outline after one edit, or save the document and look at the file, since an edit may touch only
 * its own lines and must read back with the same namespaces. Values typed in the grid wait there
 * until their element is committed, so some tests select another item or commit by hand first.
 * FreedElements listens to libxml2 to show that a deleted branch is really released. Prompts are
 * scripted, and the number of prompts is part of the result.
 */
#include "documents/XmlDocumentCommandIds.h"
#include "platform/framework/PromptScript.h"
#include "tests/support/LayoutFixtures.h"
#include "tests/support/LineDiff.h"
#include "tests/support/TestMain.h"
#include "tests/views/TreeTabFixture.h"
#include "views/tree/TreeCommandIds.h"

#include <QLineEdit>
#include <QtTest>
#include <libxml/globals.h>
#include <libxml/tree.h>

namespace {

using namespace app::cmd;
using Answer = fw::Prompt::Answer;

const QByteArray kTwo = "<r><a/><b/></r>";

// Letters choose the kinds shown as tree items: A attributes, C comments, P instructions, T text.
// Kinds that are not named appear as grid rows of their element and have no place in an outline.
const auto asItems = TreeTab::Kinds::asItems;

// The node reached from the document by node names, "r/p:b" or "r/p:a/@x" for an attribute.
dom::NodePtr nodeAt(const dom::DocumentPtr &doc, const QString &path)
{
    dom::NodePtr at = doc;
    for (const QString &name : path.split(u'/')) {
        // An attribute ends the walk, so anything after it in the path is ignored.
        if (name.startsWith(u'@'))
            return dom::ElementPtr(at)->getAttributeNode(name.mid(1));
        // Takes the first child of that name; a later one with the same name cannot be reached by
        // a path. Names are compared with their prefix, so "p:b" does not match "b".
        dom::NodePtr child = at->firstChild();
        while (child && child->nodeName() != name)
            child = child->nextSibling();
        at = child;
        if (!at)
            return {};
    }
    return at;
}

// Renames the selected item as a user does: the editor, the typed name, Return.
void typeNewName(TreeTab &tab, const QString &name)
{
    QVERIFY(tab.tree->onCommand(EditRename));
    QLineEdit *editor = tab.tree->labelEditor();
    QVERIFY(editor);
    editor->setText(name);
    QTest::keyClick(editor, Qt::Key_Return);
    // The end of the editing may be handled only when events are processed, so this keeps
    // processing them until the flag drops instead of checking once.
    QTRY_COMPARE(tab.tree->m_bEditingLabel, 0);
}

// One edit of the selected element as the user makes it: a value in the grid (written when
// the parent is selected), a command of the tree, or a rename typed in the label.
void editSelected(TreeTab &tab, const QString &edit, const QString &value)
{
    static const QHash<QString, int> commands{{QStringLiteral("insert"), InsertElement},
                                              {QStringLiteral("insert child"), InsertChildElement},
                                              {QStringLiteral("down"), MoveDown},
                                              {QStringLiteral("delete"), DeleteSelection}};
    if (edit.isEmpty())
        return;
    if (edit == "grid") {
        // Column 1 of the grid holds the name and column 2 the value. The row is found by its old
        // value, so that value has to be unique in the grid.
        tab.grid->grid().SetItemText(tab.rowWith(value), 2, QStringLiteral("z9"));
        // Leaving the element is what writes the waiting value into the DOM. Without this the edit
        // would exist only in the grid.
        tab.tree->GetSelectedItem().GetParent().Select();
    } else if (edit == "rename") {
        typeNewName(tab, QStringLiteral("entry"));
    } else {
        QVERIFY(tab.tree->onCommand(commands.value(edit)));
    }
}

// The first line of a text that holds a piece of it.
QByteArray lineWith(const QByteArray &text, const QByteArray &piece)
{
    for (const QByteArray &line : LineDiff::lines(text))
        if (line.contains(piece))
            return line;
    return {};
}

// The lines of a text, sorted: what a move keeps.
QList<QByteArray> sortedLines(const QByteArray &text)
{
    QList<QByteArray> lines = LineDiff::lines(text);
    std::sort(lines.begin(), lines.end());
    return lines;
}

// The names of the elements libxml2 frees while one lives.
class FreedElements
{
public:
    // Installs the hook and keeps the one it replaces, which the destructor puts back. The list is
    // static and cleared here, so two of these objects must not overlap.
    FreedElements() : m_previous(xmlDeregisterNodeDefault(&record)) { s_names.clear(); }
    ~FreedElements() { xmlDeregisterNodeDefault(m_previous); }
    // A copy would put the previous hook back a second time, and possibly too early.
    FreedElements(const FreedElements &) = delete;
    FreedElements &operator=(const FreedElements &) = delete;

    static QStringList names()
    {
        // Sorted, because the order in which a branch's nodes are freed is no part of what a test
        // may rely on.
        QStringList sorted = s_names;
        sorted.sort();
        return sorted;
    }

private:
    // A static function, as libxml2 takes a plain function pointer and passes nothing but the
    // node. It runs before the node's memory is released, so the name can still be read, and is
    // copied.
    static void record(xmlNodePtr node)
    {
        // The hook is called for text, attributes and other nodes too; those are left out of the
        // list.
        if (node->type == XML_ELEMENT_NODE)
            s_names << QString::fromUtf8(reinterpret_cast<const char *>(node->name));
    }
    static inline QStringList s_names;
    xmlDeregisterNodeFunc m_previous;
};

} // namespace

class TestTreeEdit : public QObject
{
    Q_OBJECT

private slots:
    // Each command changes DOM and tree together, marks the document modified only when it
    // changed it, and says why when the DOM refuses.
    void commands_data()
    {
        QTest::addColumn<QString>("items");
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("after");   // the document element's XML; empty: unchanged
        QTest::addColumn<QString>("outline"); // empty: unchanged
        QTest::addColumn<QString>("message");
        QTest::newRow("Insert Element goes before the selection")
            << "" << kTwo << "r/b" << InsertElement << "<r><a/><newElement/><b/></r>"
            << "#document(r(a,newElement,b))" << "";
        QTest::newRow("Insert Element before a first child")
            << "" << kTwo << "r/a" << InsertElement << "<r><newElement/><a/><b/></r>"
            << "#document(r(newElement,a,b))" << "";
        QTest::newRow("Insert Child Element") << "" << kTwo << "r/a" << InsertChildElement
                                              << "<r><a><newChild/></a><b/></r>" << "#document(r(a(newChild),b))"
                                              << "";
        // The selection is the document itself, which already has r. The DOM refuses, and its
        // reason has to reach the user.
        QTest::newRow("a second root is refused") << "" << kTwo << "" << InsertChildElement << "" << ""
                                                  << "Only one top level element is allowed in an XML document.";
        QTest::newRow("attribute as an item")
            << "A" << kTwo << "r/a" << InsertAttribute << "<r><a newAttribute=\"\"/><b/></r>"
            << "#document(r(a(newAttribute),b))" << "";
        QTest::newRow("comment as an item") << "C" << kTwo << "r/a" << InsertComment << "<r><a><!----></a><b/></r>"
                                            << "#document(r(a(#comment),b))" << "";
        // An instruction cannot exist without a target, so the new one is given the name newPI at
        // once, while a new comment may be empty.
        QTest::newRow("instruction under an element gets a target of its own")
            << "P" << kTwo << "r/a" << InsertPI << "<r><a><?newPI?></a><b/></r>" << "#document(r(a(newPI),b))"
            << "";
        // A new leaf goes before the first child element; its item goes where the DOM has it.
        QTest::newRow("comment item before the child elements")
            << "C" << QByteArray("<r><!--x--><a/></r>") << "r" << InsertComment << "<r><!--x--><!----><a/></r>"
            << "#document(r(#comment,#comment,a))" << "";
        // Item order and DOM order differ here: attribute items come before those of child nodes,
        // so the comment is the first child in the DOM but the second item below r.
        QTest::newRow("comment item after the attribute items")
            << "AC" << QByteArray("<r k=\"v\"><a/></r>") << "r" << InsertComment << "<r k=\"v\"><!----><a/></r>"
            << "#document(r(k,#comment,a))" << "";
        QTest::newRow("attribute item after the other attribute items")
            << "A" << QByteArray("<r k=\"v\"><a/></r>") << "r" << InsertAttribute
            << "<r k=\"v\" newAttribute=\"\"><a/></r>" << "#document(r(k,newAttribute,a))" << "";
        // The XML column covers only the document element, which does not change. It is filled in
        // all the same, because an empty one would make the test expect an unmodified document;
        // the new item shows in the outline.
        QTest::newRow("the declaration's item goes first")
            << "P" << kTwo << "" << InsertPI << "<r><a/><b/></r>" << "#document(xml,r(a,b))" << "";
        QTest::newRow("Move Up") << "" << kTwo << "r/b" << MoveUp << "<r><b/><a/></r>" << "#document(r(b,a))" << "";
        QTest::newRow("Move Down") << "" << kTwo << "r/a" << MoveDown << "<r><b/><a/></r>" << "#document(r(b,a))"
                                   << "";
        // The text t has no item, so the item before b is a. The branch moves in front of a, past
        // the text as well, and t ends up last.
        QTest::newRow("Move Up passes only shown items")
            << "" << QByteArray("<r><a/>t<b/></r>") << "r/b" << MoveUp << "<r><b/><a/>t</r>" << "#document(r(b,a))"
            << "";
        // At the edge there is nothing to change places with. The command still counts as handled,
        // shows no message and leaves the document unmodified.
        QTest::newRow("Move Up on a first child") << "" << kTwo << "r/a" << MoveUp << "" << "" << "";
        QTest::newRow("Move Down on a last child") << "" << kTwo << "r/b" << MoveDown << "" << "" << "";
        QTest::newRow("Delete") << "" << kTwo << "r/a" << DeleteSelection << "<r><b/></r>" << "#document(r(b))"
                                << "";
        QTest::newRow("the root element stays") << "" << kTwo << "r" << DeleteSelection << "" << "" << "";
    }

    void commands()
    {
        QFETCH(QString, items);
        QFETCH(QByteArray, xml);
        QFETCH(QString, selected);
        QFETCH(int, command);
        QFETCH(QString, after);
        QFETCH(QString, outline);
        QFETCH(QString, message);
        TreeTab tab(xml, asItems(items));
        const QString before = tab.xml();
        const QString outlineBefore = tab.outline();
        tab.select(selected);
        // The script holds no answers, as none of these commands asks a question; it only records
        // the messages.
        fw::PromptScript prompts;
        QVERIFY(tab.tree->onCommand(command));
        QCOMPARE(tab.xml(), after.isEmpty() ? before : after);
        QCOMPARE(tab.outline(), outline.isEmpty() ? outlineBefore : outline);
        QCOMPARE(tab.doc.isModified(), !after.isEmpty());
        // The count is what shows that a row without a message stayed silent, since the text check
        // below accepts anything for such a row.
        QCOMPARE(prompts.texts().size(), message.isEmpty() ? 0 : 1);
        QVERIFY(prompts.texts().join(u' ').contains(message));
    }

    // A moved branch stays selected, and edits waiting in the grid move with it.
    void moveKeepsPendingEdits()
    {
        TreeTab tab("<r><a x=\"1\"/><b/></r>");
        tab.select("r/a");
        // The new value is only in the grid at this point; the DOM still has x="1" until the move
        // writes it.
        tab.grid->grid().SetItemText(tab.rowWith("1"), 2, QStringLiteral("2"));
        QVERIFY(tab.tree->onCommand(MoveDown));
        QCOMPARE(tab.tree->m_curItem.GetText(), QStringLiteral("a"));
        // The selection and the item the grid belongs to must be the same after the move, and both
        // the moved a, not whatever now stands in its old place.
        QCOMPARE(tab.tree->GetSelectedItem(), tab.tree->m_curItem);
        QCOMPARE(tab.xml(), QStringLiteral("<r><b/><a x=\"2\"/></r>"));
    }

    // Edits in the tree and the grid of an indented file, saved: the file changes in the
    // lines of the edit, and new nodes take the indentation around them.
    void savedEditsKeepTheFileLayout_data()
    {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QByteArray>("saved");
        // The expected files are put together from these pieces, so a row shows at once what its
        // edit may change: Move Down only swaps teapot and cup.
        const QByteArray head = "<?xml version=\"1.0\"?>\n<shelf>\n";
        const QByteArray teapot = "  <item code=\"a1\">\n    <name>Teapot</name>\n  </item>\n";
        const QByteArray cup = "  <item code=\"b2\"/>\n";
        const QByteArray tail = "</shelf>\n";
        QTest::newRow("nothing") << "shelf" << "" << head + teapot + cup + tail;
        // The pieces are constant and replace works in place, so it is applied to a copy.
        QTest::newRow("grid value") << "shelf/item" << "grid" << head + QByteArray(teapot).replace("a1", "z9") + cup + tail;
        QTest::newRow("Insert Element") << "shelf/item" << "insert"
                                        << head + "  <newElement/>\n" + teapot + cup + tail;
        // The empty element has to be opened up: its tag becomes a start tag, the child goes on
        // its own line four spaces in, and the end tag lines up with the start.
        QTest::newRow("Insert Child Element in an empty element")
            << "shelf/item" << "child" << head + teapot + "  <item code=\"b2\">\n    <newChild/>\n  </item>\n" + tail;
        QTest::newRow("Move Down") << "shelf/item" << "down" << head + cup + teapot + tail;
        QTest::newRow("Delete") << "shelf/item" << "delete" << head + cup + tail;
        QTest::newRow("Rename") << "shelf/item" << "rename" << head + QByteArray(teapot).replace("item", "entry") + cup + tail;
    }

    void savedEditsKeepTheFileLayout()
    {
        QFETCH(QString, selected);
        QFETCH(QString, edit);
        QFETCH(QByteArray, saved);
        TreeTab tab("<?xml version=\"1.0\"?>\n<shelf>\n  <item code=\"a1\">\n    <name>Teapot</name>\n  </item>\n"
                    "  <item code=\"b2\"/>\n</shelf>\n");
        tab.select(selected);
        // Both elements are called item and the path finds the first, so this steps on to the
        // empty one.
        if (edit == "child")
            tab.tree->GetSelectedItem().GetNextSibling().Select();
        editSelected(tab, edit == "child" ? "insert child" : edit, "a1");
        fw::PromptScript prompts;
        // Set by hand, so that the save does not depend on the edit having marked the document.
        // The row without an edit leaves it unmarked.
        tab.doc.setModifiedFlag(true);
        tab.doc.OnFileSave();
        QVERIFY(prompts.texts().isEmpty());
        QFile file(tab.doc.pathName());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), saved);
    }

    // One edit in the tree or the grid of each small file, saved: the file changes in the lines
    // of the edit alone, and reads back.
    void treeAndGridEditsChangeOnlyTheirLines_data()
    {
        QTest::addColumn<int>("fixture");
        QTest::addColumn<QString>("edit");
        // Runs every layout with every edit. The row carries the layout's index, and the names of
        // layout and edit together identify a failing row.
        for (qsizetype i = 0; i < layoutFixtures().size(); ++i)
            for (const char *edit : {"grid", "insert", "down", "delete", "rename"})
                QTest::addRow("%s, %s", layoutFixtures()[i].name, edit) << int(i) << QString::fromLatin1(edit);
    }

    void treeAndGridEditsChangeOnlyTheirLines()
    {
        QFETCH(int, fixture);
        QFETCH(QString, edit);
        const LayoutFixture &file = layoutFixtures()[fixture];
        TreeTab tab(file.text);
        tab.select(file.element);
        const dom::NodePtr element = tab.tree->GetSelectedItem().GetNode();
        const QByteArray name = element->nodeName().toUtf8();
        // Counted before the edit, while the branch is still in its place. An element written over
        // three lines has two breaks in its XML, so 2 + 1 = 3 lines must go when it is deleted.
        const qsizetype elementLines = element->xml().count(u'\n') + 1;
        // Whatever stands before the first "<" on the element's line: "  <item" gives two spaces.
        // A new sibling has to take over the same indentation.
        const QByteArray indent = lineWith(file.text, "<" + name).split('<').first();
        editSelected(tab, edit, file.value);
        fw::PromptScript prompts;
        tab.doc.setModifiedFlag(true);
        tab.doc.OnFileSave();
        QCOMPARE(prompts.texts(), QStringList());
        QFile saved(tab.doc.pathName());
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QByteArray text = saved.readAll();
        const LineDiff diff = LineDiff::of(file.text, text);
        // Lines are split at LF, so in a file with CR LF each line still ends in CR, and an added
        // line has to as well.
        const QByteArray end = file.text.contains('\r') ? "\r" : "";
        if (edit == "grid") {
            QCOMPARE(diff.removed.size(), 1);
            // Exactly one line may differ, and only by the new value; the rest of that line, its
            // spacing and quotes included, has to be the same.
            QCOMPARE(diff.added, QList<QByteArray>{QByteArray(diff.removed.first()).replace(file.value.toUtf8(), "z9")});
        } else if (edit == "insert") {
            QCOMPARE(diff.removed, QList<QByteArray>());
            QCOMPARE(diff.added, QList<QByteArray>{indent + "<newElement/>" + end});
        } else if (edit == "down") {
            QVERIFY(diff.changed() > 0);
            // A move may put lines in another order but must not alter, add or lose one. Sorting
            // both sides leaves exactly that to compare.
            QCOMPARE(sortedLines(text), sortedLines(file.text));
        } else if (edit == "delete") {
            QCOMPARE(diff.added, QList<QByteArray>());
            // The element's lines go completely: an empty line left behind, or a neighbour
            // rewritten, would show up as an added line or a wrong count.
            QCOMPARE(diff.removed.size(), elementLines);
        } else {
            // An element over several lines has its name in the start tag and in the end tag, so
            // one or more lines may change, but each only by the name.
            QCOMPARE(diff.added.size(), diff.removed.size());
            for (qsizetype i = 0; i < diff.removed.size(); ++i)
                QCOMPARE(diff.added[i], QByteArray(diff.removed[i]).replace(name, "entry"));
        }
        // Text that compares well line by line could still be damaged XML, so the saved bytes are
        // parsed once more.
        dom::DocumentPtr reopened = dom::Document::create();
        QVERIFY(reopened->loadBytes(text));
    }

    // A leaf insert of a kind shown as grid rows only adds a row; the DOM waits for
    // the element's commit.
    void leafInsertAsGridRow()
    {
        TreeTab tab(kTwo);
        tab.select("r/a");
        const int rows = tab.grid->GetNodeRowCount();
        QVERIFY(tab.tree->onCommand(InsertAttribute));
        // The new row has no name or value from the user yet.
        // attributeNamesTakeTheirElementsNamespaces follows such a row up to the commit.
        QCOMPARE(tab.grid->GetNodeRowCount(), rows + 1);
        QCOMPARE(tab.xml(), QString::fromLatin1(kTwo));
    }

    void enabling_data()
    {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<int>("command");
        QTest::addColumn<bool>("enabled");
        // A new element goes before the selection as its sibling. Beside the root that would be a
        // second top level element, so the command is off both here and in the next row.
        QTest::newRow("Insert Element on the root element") << "r" << InsertElement << false;
        QTest::newRow("Insert Element on an instruction beside the root") << "pi" << InsertElement << false;
        QTest::newRow("Insert Element on an instruction inside") << "r/inner" << InsertElement << true;
        QTest::newRow("Insert Element on an attribute") << "r/a/x" << InsertElement << false;
        // Enabled although the document has a root already: the refusal comes only when the
        // command runs, as the row about a second root in commands_data shows.
        QTest::newRow("Insert Child on the document, instruction first") << "" << InsertChildElement << true;
        QTest::newRow("Insert Child on an attribute") << "r/a/x" << InsertChildElement << false;
        QTest::newRow("Insert Text on an element") << "r/a" << InsertText << true;
        QTest::newRow("Insert Comment on an attribute") << "r/a/x" << InsertComment << false;
    }

    void enabling()
    {
        QFETCH(QString, selected);
        QFETCH(int, command);
        QFETCH(bool, enabled);
        TreeTab tab("<?pi first?><r><?inner?><a x=\"1\"/></r>", asItems("AP"));
        tab.select(selected);
        fw::CommandState state;
        // The return value only says that the tree knows the command; whether it may be used is in
        // the state.
        QVERIFY(tab.tree->onUpdateCommand(command, state));
        QCOMPARE(state.enabled, enabled);
    }

    // The Delete key asks; No changes nothing, Yes deletes and marks the document modified.
    void deleteKeyAsks()
    {
        TreeTab tab(kTwo);
        tab.select("r/a");
        {
            fw::PromptScript prompts({Answer::No});
            // Only the key asks. The DeleteSelection command used in the other tests deletes
            // without a question.
            QTest::keyClick(tab.tree, Qt::Key_Delete);
            QCOMPARE(prompts.texts(), QStringList{"Are you sure you want to delete ?"});
        }
        QCOMPARE(tab.xml(), QString::fromLatin1(kTwo));
        QVERIFY(!tab.doc.isModified());
        // The first script ended with its block, so its answer No cannot reach this second
        // question.
        fw::PromptScript prompts({Answer::Yes});
        QTest::keyClick(tab.tree, Qt::Key_Delete);
        QCOMPARE(tab.xml(), QStringLiteral("<r><b/></r>"));
        QCOMPARE(tab.outline(), QStringLiteral("#document(r(b))"));
        QVERIFY(tab.doc.isModified());
    }

    // A deleted branch is freed at once: nothing of the window keeps a handle into it, after
    // its nodes were shown in the grid and selected.
    void deleteFreesBranch_data()
    {
        QTest::addColumn<QString>("items");
        QTest::newRow("attributes and text in the grid") << "";
        QTest::newRow("attributes and text as items") << "AT";
    }
    void deleteFreesBranch()
    {
        QFETCH(QString, items);
        TreeTab tab("<r><big z=\"3\">u<one x=\"1\">t<two y=\"2\"/></one><one/></big><b/></r>", asItems(items));
        // Goes from the innermost element outwards, so that grid and selection have held each
        // level of the branch before it is deleted.
        tab.select("r/big/one/two");
        tab.select("r/big/one");
        tab.select("r/big");
        // Starts after the selections, so the list holds only what the deletion itself frees.
        FreedElements freed;
        QVERIFY(tab.tree->onCommand(DeleteSelection));
        QCOMPARE(tab.xml(), QStringLiteral("<r><b/></r>"));
        // There are two elements named one, hence the repeated name. A handle still kept somewhere
        // would hold its node back, and the name would not be in the list while the window is
        // open.
        QCOMPARE(freed.names(), (QStringList{"big", "one", "one", "two"}));
    }

    void rename_data()
    {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("refused");
        QTest::newRow("element keeps children and attributes")
            << "r/a" << "c" << "<r><c x=\"1\" z=\"2\"><b/></c></r>" << false;
        // The value 1 stays, but the renamed attribute goes behind z: a new one takes over from
        // the old and does not keep its place.
        QTest::newRow("attribute keeps its value") << "r/a/x" << "y" << "<r><a z=\"2\" y=\"1\"><b/></a></r>" << false;
        // A name cannot begin with a digit, and the user is told. A name that another attribute
        // already has, in the next row, is dropped without a message.
        QTest::newRow("not a name") << "r/a" << "1a" << "" << true;
        QTest::newRow("another attribute's name") << "r/a/x" << "z" << "" << false;
    }

    void rename()
    {
        QFETCH(QString, selected);
        QFETCH(QString, typed);
        QFETCH(QString, after);
        QFETCH(bool, refused);
        TreeTab tab("<r><a x=\"1\" z=\"2\"><b/></a></r>", asItems("A"));
        if (selected == "r/a/x" && typed == "z")
            after.clear(); // the element has a z already: the label stays
        const QString before = tab.xml();
        tab.select(selected);
        fw::PromptScript prompts;
        QVERIFY(tab.tree->onCommand(EditRename));
        QCOMPARE(tab.tree->m_bEditingLabel, 1);
        QLineEdit *editor = tab.tree->labelEditor();
        QVERIFY(editor);
        editor->setText(typed);
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(tab.tree->m_bEditingLabel, 0);
        QCOMPARE(tab.xml(), after.isEmpty() ? before : after);
        QCOMPARE(tab.doc.isModified(), !after.isEmpty());
        QCOMPARE(!prompts.texts().isEmpty(), refused);
        // When the rename does not go through, the label must show the old name again, which is
        // the last part of the path: "r/a/x" gives "x".
        QCOMPARE(tab.tree->m_curItem.GetText(), after.isEmpty() ? selected.section(u'/', -1) : typed);
    }

    // A typed name is read where the node stands, as the saved file is read back: unprefixed in
    // the default namespace there, prefixed in its prefix's namespace; a prefix declared
    // nowhere there is refused and changes nothing.
    void namesTakeTheirPlacesNamespace_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("edit"); // "child", "sibling" or the new name
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QString>("node"); // the edited node in the file read back
        QTest::addColumn<QString>("namespaceURI");
        const QByteArray defaulted = "<r xmlns=\"urn:x\"><a><c/></a></r>";
        const QByteArray prefixed = "<p:r xmlns:p=\"urn:p\"><p:a/></p:r>";
        // clang-format off
        QTest::newRow("default: rename")
            << defaulted << "r/a" << "b" << "<r xmlns=\"urn:x\"><b><c/></b></r>" << "r/b" << "urn:x";
        // The new element is created in urn:x. Created without a namespace it could not be saved
        // in this form, as it would need an empty xmlns of its own to read back the same.
        QTest::newRow("default: child")
            << defaulted << "r" << "child" << "<r xmlns=\"urn:x\"><a><c/></a><newChild/></r>" << "r/newChild"
            << "urn:x";
        QTest::newRow("default: sibling")
            << defaulted << "r/a" << "sibling" << "<r xmlns=\"urn:x\"><newElement/><a><c/></a></r>"
            << "r/newElement" << "urn:x";
        QTest::newRow("default: svg title to desc")
            << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\"><title/></svg>") << "svg/title" << "desc"
            << "<svg xmlns=\"http://www.w3.org/2000/svg\"><desc/></svg>" << "svg/desc"
            << "http://www.w3.org/2000/svg";
        QTest::newRow("prefixed: rename in the prefix")
            << prefixed << "p:r/p:a" << "p:b" << "<p:r xmlns:p=\"urn:p\"><p:b/></p:r>" << "p:r/p:b" << "urn:p";
        // No default namespace is declared in this document, so dropping the prefix moves the
        // element out of urn:p into none.
        QTest::newRow("prefixed: rename without it")
            << prefixed << "p:r/p:a" << "b" << "<p:r xmlns:p=\"urn:p\"><b/></p:r>" << "p:r/b" << "";
        QTest::newRow("prefixed: child")
            << prefixed << "p:r" << "child" << "<p:r xmlns:p=\"urn:p\"><p:a/><newChild/></p:r>" << "p:r/newChild"
            << "";
        QTest::newRow("prefixed: root renamed")
            << prefixed << "p:r" << "p:s" << "<p:s xmlns:p=\"urn:p\"><p:a/></p:s>" << "p:s" << "urn:p";
        // The declaration stands on the renamed element itself and counts, since an element's own
        // declarations apply to its own name.
        QTest::newRow("prefix declared on the renamed element")
            << QByteArray("<r><c xmlns:y=\"urn:y\"/></r>") << "r/c" << "y:d" << "<r><y:d xmlns:y=\"urn:y\"/></r>"
            << "r/y:d" << "urn:y";
        QTest::newRow("none: rename") << kTwo << "r/a" << "c" << "<r><c/><b/></r>" << "r/c" << "";
        QTest::newRow("none: child")
            << kTwo << "r/b" << "child" << "<r><a/><b><newChild/></b></r>" << "r/b/newChild" << "";
        // Here and in the next row the edit is a command number instead of a name; the test
        // recognises it by its being a number.
        QTest::newRow("schema insert: default namespace")
            << QByteArray("<Schema xmlns=\"urn:schemas-microsoft-com:xml-data\"><ElementType name=\"a\"/></Schema>")
            << "Schema/ElementType" << "2054"
            << "<Schema xmlns=\"urn:schemas-microsoft-com:xml-data\"><ElementType name=\"a\">"
               "<element type=\"xxxx\" minOccurs=\"1\" maxOccurs=\"*\"/></ElementType></Schema>"
            << "Schema/ElementType/element" << "urn:schemas-microsoft-com:xml-data";
        // The new element has to carry the root's prefix. Without it the name would be in no
        // namespace, because this schema declares no default one.
        QTest::newRow("schema insert: the root's prefix")
            << QByteArray("<xsd:schema xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"/>") << "xsd:schema" << "2009"
            << "<xsd:schema xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"><xsd:complexType name=\"xxxxType\"/>"
               "</xsd:schema>"
            << "xsd:schema/xsd:complexType" << "http://www.w3.org/2001/XMLSchema";
        QTest::newRow("undeclared prefix refused") << QByteArray("<r><c/></r>") << "r/c" << "y:d" << "" << "" << "";
        // A declaration on a sibling does not reach c, so finding the prefix somewhere in the
        // document is not enough.
        QTest::newRow("prefix declared only below refused")
            << QByteArray("<r><c/><e xmlns:y=\"urn:y\"/></r>") << "r/c" << "y:d" << "" << "" << "";
        // clang-format on
    }

    void namesTakeTheirPlacesNamespace()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QString, selected);
        QFETCH(QString, edit);
        QFETCH(QString, saved);
        QFETCH(QString, node);
        QFETCH(QString, namespaceURI);
        TreeTab tab(xml);
        tab.select(selected);
        fw::PromptScript prompts;
        bool isInsert = false;
        // The conversion sets the flag only for a whole number: "2054" gives 2054 and true, while
        // "child" or "y:d" gives 0 and false and is treated as a word or a name.
        const int schemaInsert = edit.toInt(&isInsert);
        if (edit == u"child")
            QVERIFY(tab.tree->onCommand(InsertChildElement));
        else if (edit == u"sibling")
            QVERIFY(tab.tree->onCommand(InsertElement));
        else if (isInsert)
            QVERIFY(tab.tree->onCommand(schemaInsert));
        else
            typeNewName(tab, edit);
        // An insertion may leave the new element's label open for editing. Escape ends that and
        // keeps the given name, which is why newChild and newElement appear in the expected files.
        if (QLineEdit *editor = tab.tree->labelEditor())
            QTest::keyClick(editor, Qt::Key_Escape);
        if (saved.isEmpty()) {
            QCOMPARE(prompts.texts().size(), 1);
            QVERIFY2(prompts.texts().first().startsWith(QStringLiteral("The prefix \"y\" is not declared here.")),
                     qPrintable(prompts.texts().first()));
            // A refused name leaves the DOM exactly as it was, and the message is the only trace
            // of the attempt.
            QCOMPARE(tab.xml(), QString::fromLatin1(xml));
            QVERIFY(!tab.doc.isModified());
            return;
        }
        QCOMPARE(prompts.texts(), QStringList());
        const QString path = tab.folder.filePath(QStringLiteral("saved.xml"));
        QVERIFY(tab.doc.SaveXml(path));
        QCOMPARE(prompts.texts(), QStringList());
        // Read back by a new document, because the XML text shows only prefixes and declarations;
        // which namespace a name ends up in is settled by parsing.
        const dom::DocumentPtr reread = dom::Document::create();
        QVERIFY2(reread->load(path), qPrintable(reread->parseError().reason));
        QCOMPARE(reread->documentElement()->xml(), saved);
        const dom::NodePtr edited = nodeAt(reread, node);
        QVERIFY(edited);
        QCOMPARE(edited->namespaceURI(), namespaceURI);
        // The DOM in the window already has what the file says.
        QCOMPARE(nodeAt(tab.doc.GetDom(), node)->namespaceURI(), namespaceURI);
    }

    // An attribute's prefix is read on its element; an unprefixed one is in no namespace.
    void attributeNamesTakeTheirElementsNamespaces_data()
    {
        QTest::addColumn<bool>("inGrid");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QString>("namespaceURI");
        // The same three names are tried both ways. For "p:k" the renamed item gives p:k="1" in
        // place of a, and the grid row gives a="1" followed by p:k="1".
        for (const bool inGrid : {false, true}) {
            const char *way = inGrid ? "new grid row" : "renamed item";
            // A grid row goes after the element's attributes; a renamed one takes its place.
            const QString start = QStringLiteral("<r xmlns=\"urn:x\" xmlns:p=\"urn:p\" ") + (inGrid ? "a=\"1\" " : "");
            // clang-format off
            QTest::addRow("%s, prefixed", way) << inGrid << "p:k" << start + "p:k=\"1\"/>" << "urn:p";
            QTest::addRow("%s, unprefixed under a default namespace", way) << inGrid << "k" << start + "k=\"1\"/>" << "";
            QTest::addRow("%s, undeclared prefix refused", way) << inGrid << "y:k" << QString() << "";
            // clang-format on
        }
    }

    void attributeNamesTakeTheirElementsNamespaces()
    {
        QFETCH(bool, inGrid);
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        QFETCH(QString, namespaceURI);
        const QByteArray xml = "<r xmlns=\"urn:x\" xmlns:p=\"urn:p\" a=\"1\"/>";
        // The way decides how attributes are shown: as grid rows a new one is typed in, as items
        // the existing one can be renamed.
        TreeTab tab(xml, inGrid ? TreeTab::Kinds{} : asItems("A"));
        fw::PromptScript prompts;
        if (inGrid) {
            tab.select("r");
            QVERIFY(tab.tree->onCommand(InsertAttribute));
            CGridCtrl &grid = tab.grid->grid();
            // A new row is added at the end, so the last index finds it. Name and value are filled
            // in separately and nothing is checked yet.
            grid.SetItemText(grid.GetRowCount() - 1, 1, typed);
            grid.SetItemText(grid.GetRowCount() - 1, 2, QStringLiteral("1"));
            CTreeCursor element = tab.tree->GetSelectedItem();
            // Commits the grid directly, without leaving the element. The prefix is looked up at
            // this point, so a refusal shows here and not while typing.
            tab.tree->UpdateElementFromGrid(element);
        } else {
            tab.select("r/a");
            typeNewName(tab, typed);
        }
        if (saved.isEmpty()) {
            QCOMPARE(prompts.texts().size(), 1);
            // The whole row is refused, not just its prefix: no attribute k without a namespace
            // may appear instead.
            QCOMPARE(tab.xml(), QString::fromLatin1(xml));
            return;
        }
        const QString path = tab.folder.filePath(QStringLiteral("saved.xml"));
        QVERIFY(tab.doc.SaveXml(path));
        const dom::DocumentPtr reread = dom::Document::create();
        QVERIFY(reread->load(path));
        QCOMPARE(reread->documentElement()->xml(), saved);
        QCOMPARE(nodeAt(reread, QStringLiteral("r/@") + typed)->namespaceURI(), namespaceURI);
    }

    // Saving a tree edit that breaks the DTD asks first, naming the error; No writes nothing.
    void saveOfAnInvalidEditNamesTheError()
    {
        TreeTab tab("<!DOCTYPE r [<!ELEMENT r (a)><!ELEMENT a EMPTY>]><r><a/></r>");
        // Switched on after the tab has loaded its valid document, so the only check that matters
        // here is the one made when saving.
        tab.preferences.m_bValidateOnLoad = true;
        tab.select("r/a");
        fw::PromptScript prompts({Answer::No});
        // The rename itself is allowed and silent, although the DTD declares no b. The single
        // prompt counted below comes from the save.
        typeNewName(tab, QStringLiteral("b"));
        const QString path = tab.folder.filePath(QStringLiteral("saved.xml"));
        QVERIFY(!tab.doc.SaveXml(path));
        QVERIFY(!QFile::exists(path));
        QCOMPARE(prompts.texts().size(), 1);
        const QString question = prompts.texts().first();
        QVERIFY2(question.startsWith(QStringLiteral("Invalid document, do you still want to save?\n\n"
                                                    "Error in XML data:\n\nLine No. = 1\nPosition = ")),
                 qPrintable(question));
        QVERIFY2(question.endsWith(QStringLiteral("No declaration for element b")), qPrintable(question));
    }

    void textItemsAreNotRenamed()
    {
        TreeTab tab("<r>t</r>", asItems("T"));
        tab.select("r/#text");
        // The command is handled, so it returns true, but it opens no editor: a text node has no
        // name of its own to change.
        QVERIFY(tab.tree->onCommand(EditRename));
        QVERIFY(!tab.tree->labelEditor());
        QCOMPARE(tab.tree->m_bEditingLabel, 0);
    }

    // Commands on a document whose DOM a failed parse emptied: nothing to act on, nothing changes.
    void emptyDocument()
    {
        TreeTab tab(kTwo);
        // Taken out of the DOM directly, so the tree still shows the old items until it is rebuilt
        // below.
        tab.doc.GetDom()->removeChild(tab.doc.GetDom()->documentElement());
        tab.doc.SetContentChanged(true);
        tab.tree->RebuildTree();
        fw::PromptScript prompts;
        // Each command has to cope with a tree in which no element is selected, and still report
        // itself as handled.
        for (int command : {MoveUp, MoveDown, DeleteSelection, EditRename, int(fw::cmd::EditPaste)})
            QVERIFY(tab.tree->onCommand(command));
        QVERIFY(!tab.doc.isModified());
    }
};

LEXARA_TEST(TestTreeEdit);
#include "tst_treeedit.moc"
