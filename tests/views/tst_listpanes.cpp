// The element-list and special-character panes with a document made from a small DTD.
#include "tests/support/TestMain.h"

#include "documents/CLexaraDoc.h"
#include "editor/view/SyntaxView.h"
#include "platform/dtdparser/DTDDocument.h"
#include "platform/dtdparser/Parser.h"
#include "views/panes/DTDElementBar.h"
#include "views/panes/ElementInsertTarget.h"
#include "views/panes/EntityBar.h"
#include "xmlutil/dom/HVXmlDom.h"

#include <QMainWindow>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The children of book are not in alphabetical order, so a pane that sorted its names would be
// noticed.
const QString kBooksDtd = QStringLiteral("<!ELEMENT book (title, chapter+, appendix?)> <!ELEMENT title (#PCDATA)>"
                                         "<!ELEMENT chapter (title, para*)> <!ELEMENT para (#PCDATA)>"
                                         "<!ELEMENT appendix (para)>");
const QString kListTip = QStringLiteral("Element name list, Double click on an item to add to the XML tree");

// The tree view's part in an insert: records the names; the insert succeeds when told to.
class InsertRecorder : public QWidget, public fw::View, public ElementInsertTarget
{
public:
    // The name is noted before the result is returned, so a refused insert is recorded as well.
    bool InsertDTDChildElement(const QString &name) override
    {
        inserted << name;
        return succeeds;
    }
    QStringList inserted;
    bool succeeds = true;
};

// A window that moves to a tab unless it is told its current tab cannot be left.
class TabWindow : public XmlDocumentWindow
{
public:
    // A refusal is silent: the active tab just stays as it was, and a caller can learn of it only
    // by asking GetActiveTab. ActivateTabDiscarding moves regardless of the flag.
    void ActivateTab(int index) override { active = leavable ? index : active; }
    void ActivateTabDiscarding(int index) override { active = index; }
    void ShowTab(int, bool) override {}
    int GetActiveTab() const override { return active; }
    void RebuildTree() override {}
    void ClearTree() override {}
    long CommitNodeChanges() override { return 0; }
    void GoToErrorLine(int, int) override {}
    void SetTabLabel(int, const QString &) override {}
    QString GetTabLabel(int) const override { return {}; }
    int active = TreeViewTab;
    bool leavable = true;
};

// A book document of the DTD above, not modified.
std::unique_ptr<CLexaraDoc> bookDocument(const QTemporaryDir &folder)
{
    auto document = std::make_unique<CLexaraDoc>();
    dom::DocumentPtr xml;
    HVXmlDom::CreateDOMDocument(xml);
    xml->loadXML(QStringLiteral("<book><title>t</title><chapter><title>c</title></chapter></book>"));
    // The DTD is parsed from the string above, so this function writes no book.dtd; the folder
    // only supplies a path for it.
    document->InitFromDtd(folder.filePath(QStringLiteral("book.dtd")), xml,
                          dtd::Parser::parseText(kBooksDtd, QStringLiteral("book.dtd"), false));
    // Starts from a clear flag, so that a modification seen later comes from what the test itself
    // did.
    document->setModifiedFlag(false);
    return document;
}

// The texts in row order, so comparisons also check the order of the list.
QStringList entries(const CListBoxBar &pane)
{
    QStringList texts;
    for (int row = 0; row < pane.listBox()->count(); ++row)
        texts << pane.listBox()->item(row)->text();
    return texts;
}

void doubleClickRow(CListBoxBar &pane, int row)
{
    QListWidget *list = pane.listBox();
    // A negative row means empty space: a point five pixels in from the lower left corner. That
    // holds only while the rows do not fill the list, as with three names in a pane 300 pixels
    // high. The clicks go to the viewport, whose coordinates visualItemRect uses.
    const QPoint where =
        row < 0 ? QPoint(5, list->viewport()->height() - 5) : list->visualItemRect(list->item(row)).center();
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, where);
}

} // namespace

class TestListPanes : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_folder;

private slots:
    void elementPaneListsWhatTheDtdAllows_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<QStringList>("names");
        // An empty list is expected for three different reasons: the document node is no element,
        // para holds only text, and index is not declared.
        QTest::newRow("document node") << "#document" << QStringList();
        // The occurrence marks of the content model are dropped: chapter+ and appendix? are listed
        // as plain names.
        QTest::newRow("book, in the DTD's order") << "book" << QStringList{"title", "chapter", "appendix"};
        QTest::newRow("chapter") << "chapter" << QStringList{"title", "para"};
        QTest::newRow("text only") << "para" << QStringList();
        QTest::newRow("not in the DTD") << "index" << QStringList();
    }

    void elementPaneListsWhatTheDtdAllows()
    {
        QFETCH(QString, element);
        QFETCH(QStringList, names);
        const std::unique_ptr<CLexaraDoc> document = bookDocument(m_folder);
        CDTDElementBar pane(QStringLiteral("DTD Elements Folder"));
        // Filled with the names for book first, so that an empty result shows the pane was cleared
        // and not merely never filled.
        pane.UpdateList(QStringLiteral("book"), document.get());
        pane.UpdateList(element, document.get());
        QCOMPARE(entries(pane), names);
        QCOMPARE(pane.document(), document.get());
    }

    void doubleClickInsertsUnderTheSelection()
    {
        const std::unique_ptr<CLexaraDoc> document = bookDocument(m_folder);
        InsertRecorder tree;
        document->addView(&tree);
        CDTDElementBar pane(QStringLiteral("DTD Elements Folder"));
        pane.resize(200, 300);
        pane.show();
        // The rows need a laid-out, visible list before their rectangles can be used as click
        // positions.
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        pane.UpdateList(QStringLiteral("book"), document.get());

        // This has to come first, since a double click on a row would leave that row selected.
        doubleClickRow(pane, -1); // empty space, nothing selected
        QVERIFY(tree.inserted.isEmpty());

        // Row 1 is chapter. The target is asked but refuses, so the document must stay unmodified.
        tree.succeeds = false;
        doubleClickRow(pane, 1);
        QVERIFY(!document->isModified());
        tree.succeeds = true;
        doubleClickRow(pane, 2);
        // Both names are there because the recorder also keeps the refused one; the modified flag
        // checked next comes from the second insert alone.
        QCOMPARE(tree.inserted, (QStringList{"chapter", "appendix"}));
        QVERIFY(document->isModified());
        QVERIFY(document->title().endsWith(QStringLiteral(" *")));
    }

    void closingTheDocumentEmptiesTheElementPane()
    {
        auto document = bookDocument(m_folder);
        CDTDElementBar elements(QStringLiteral("DTD Elements Folder"));
        CEntityBar characters(QStringLiteral("XML Special Characters"), {});
        elements.UpdateList(QStringLiteral("book"), document.get());
        characters.UpdateList(QString(), document.get());
        // Destroys the document while both panes still refer to it; each must let go of its
        // pointer.
        document.reset();
        QVERIFY(entries(elements).isEmpty());
        QVERIFY(!elements.document());
        QVERIFY(!characters.document());
        // The references stay: the pane serves whichever document is active next.
        QCOMPARE(entries(characters).size(), 5);
    }

    void bothListsCarryTheTooltip()
    {
        CDTDElementBar elements(QStringLiteral("DTD Elements Folder"));
        CEntityBar characters(QStringLiteral("XML Special Characters"), {});
        QCOMPARE(elements.listBox()->toolTip(), kListTip);
        QCOMPARE(characters.listBox()->toolTip(), kListTip);
    }

    void elementPaneIsFoundFromAViewOfItsWindow()
    {
        QMainWindow window;
        // The pane and the view share only their window, so the lookup has to go through it. The
        // window owns both and deletes them.
        auto *pane = new CDTDElementBar(QStringLiteral("DTD Elements Folder"), &window);
        auto *view = new QWidget(&window);
        window.setCentralWidget(view);
        QCOMPARE(CDTDElementBar::of(view), pane);
        QWidget alone;
        // A widget in no such window gives null.
        QVERIFY(!CDTDElementBar::of(&alone));
    }

    void entityPaneIsFilledFromTheStart()
    {
        CEntityBar pane(QStringLiteral("XML Special Characters"), {});
        // These are the five entities XML predefines, so the list needs neither a DTD nor a
        // document.
        QCOMPARE(entries(pane), (QStringList{"&amp;", "&lt;", "&gt;", "&quot;", "&apos;"}));
    }

    void entityPastesIntoTheSourceTextAfterTheSwitch()
    {
        // Declared before the document that is given its address, so it is destroyed after it.
        TabWindow window;
        const std::unique_ptr<CLexaraDoc> document = bookDocument(m_folder);
        document->SetWindow(&window);
        document->buffer().setText(QStringLiteral("<a>x</a>"));
        // Setting up the text must not count as a change, as the flag is checked after each insert
        // below.
        document->setModifiedFlag(false);
        tc::SyntaxView source;
        document->addView(&source);
        source.attachBuffer(&document->buffer());
        // Both views have the same class and the same document and differ only in the buffer
        // attached, so the insert has to reach the one showing the source text.
        tc::SyntaxView dtdText; // the DTD tab's view of the same document gets nothing
        document->addView(&dtdText);
        dtdText.attachBuffer(&document->GetDtdBuffer());
        // Column 4 is just after the x, so the reference lands between it and the closing tag.
        source.setCursorPosition(0, 4);

        CEntityBar pane(QStringLiteral("XML Special Characters"), [&] { return document.get(); });
        // The switch to the source tab is refused, so the window stays on the tree tab and the
        // pane must insert nothing.
        window.leavable = false;
        pane.InsertEntry(QStringLiteral("&lt;"));
        QCOMPARE(source.text(), QStringLiteral("<a>x</a>"));
        QVERIFY(!document->isModified());

        window.leavable = true;
        pane.InsertEntry(QStringLiteral("&lt;"));
        QCOMPARE(window.active, int(SourceViewTab));
        QCOMPARE(source.text(), QStringLiteral("<a>x&lt;</a>"));
        // The text is checked in the buffer as well as in the view, since the edit has to reach
        // the document and not only the display.
        QCOMPARE(document->buffer().text(), QStringLiteral("<a>x&lt;</a>"));
        QVERIFY(dtdText.text().isEmpty());
        QVERIFY(document->isModified());
    }
};

LEXARA_TEST(TestListPanes);

#include "tst_listpanes.moc"
