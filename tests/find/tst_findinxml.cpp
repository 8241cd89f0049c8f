#include "platform/framework/PromptScript.h"
#include "tests/support/TestMain.h"
#include "tests/views/TreeTabFixture.h"
#include "tools/find/CFindInXMLDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPointer>
#include <QtTest>

namespace {

// One match for each kind; the tree finds a text or a comment at the element that holds it.
const QByteArray Kinds = "<r><item/><a item='x'/><b k='item'/><c><!--item--></c></r>";

struct FindInTab
{
    explicit FindInTab(const QByteArray &xml) : tab(xml) {}
    ~FindInTab() { delete dialog.data(); }

    CFindInXMLDlg *open()
    {
        dialog = new CFindInXMLDlg(history, [this] { return &tab.doc; });
        dialog->show();
        return dialog;
    }
    void find(const QString &text)
    {
        dialog->findText()->setEditText(text);
        dialog->OnFindNext();
    }
    QString selected() const { return tab.tree->GetSelectedItem().GetText(); }

    TreeTab tab;
    QStringList history;
    QPointer<CFindInXMLDlg> dialog;
};

QStringList entries(const QComboBox *combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

} // namespace

class TestFindInXml : public QObject
{
    Q_OBJECT

private slots:
    // Each box searches its own kind: the boxes are Element, Attribute Name, Attribute Value,
    // Text, Comment, handed on to the tree in another order.
    void eachKindFindsItsMatch_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("found");
        QTest::newRow("element") << 0 << "item";
        QTest::newRow("attribute name") << 1 << "a";
        QTest::newRow("attribute value") << 2 << "b";
        QTest::newRow("text") << 3 << "c";
        QTest::newRow("comment") << 4 << "c";
    }
    void eachKindFindsItsMatch()
    {
        QFETCH(int, box);
        QFETCH(QString, found);
        fw::PromptScript prompts;
        FindInTab in(Kinds);
        in.open()->OnClearAll();
        in.dialog->kindBoxes().at(box)->setChecked(true);
        in.find("item");
        QCOMPARE(in.selected(), found);
        in.find("item");
        QCOMPARE(prompts.texts(), QStringList{"Finished Searching the Document"});
    }

    // The matches in document order, the end of the search said, then from the start again.
    void findNextWalksTheWholeDocument()
    {
        fw::PromptScript prompts;
        FindInTab in("<r><item/><a k='item'/><b><item/></b></r>");
        in.open();
        const QStringList expected = {"item", "a", "item"};
        for (const QString &label : expected) {
            in.find("  item");
            QCOMPARE(in.selected(), label);
        }
        QCOMPARE(in.tab.tree->GetSelectedItem().GetParent().GetText(), QStringLiteral("b"));
        QVERIFY(prompts.texts().isEmpty());
        in.find("item");
        QCOMPARE(prompts.texts(), QStringList{"Finished Searching the Document"});
        QCOMPARE(in.tab.tree->GetSelectedItem(), in.tab.tree->GetRootItem());
        in.find("item");
        QCOMPARE(in.selected(), QStringLiteral("item"));
        // Leading blanks are no part of the text.
        QCOMPARE(entries(in.dialog->findText()), QStringList{"item"});
    }

    void nothingSelectedOrTypedFindsNothing()
    {
        fw::PromptScript prompts;
        FindInTab in(Kinds);
        in.tab.select("r");
        in.open();
        in.find(" \t ");
        QCOMPARE(in.dialog->findText()->count(), 0);
        in.dialog->OnClearAll();
        in.find("item");
        QCOMPARE(in.selected(), QStringLiteral("r"));
        in.dialog->OnSelectAll();
        for (QCheckBox *box : in.dialog->kindBoxes())
            QVERIFY(box->isChecked());
        in.find("nowhere");
        QCOMPARE(in.selected(), QStringLiteral("r"));
        QVERIFY(prompts.texts().isEmpty());
    }

    // The texts searched for come back with the next dialog, each once whatever its case.
    void closingKeepsTheTextsAndStartsAfresh()
    {
        FindInTab in("<r><b/><q/><q/></r>");
        in.history = {"Zed", "b"};
        in.open();
        QCOMPARE(entries(in.dialog->findText()), (QStringList{"b", "Zed"}));
        in.find("B");
        in.find("q");
        in.find("q");
        QCOMPARE(in.tab.tree->GetSelectedItem(), in.tab.item("r").GetChild().GetNextSibling().GetNextSibling());
        in.dialog->close();
        QTRY_VERIFY(!in.dialog);
        // In the list's order: a new text goes first.
        QCOMPARE(in.history, (QStringList{"q", "b", "Zed"}));
        in.open();
        QCOMPARE(entries(in.dialog->findText()), (QStringList{"b", "q", "Zed"}));
        // The search starts again at the first match.
        in.find("q");
        QCOMPARE(in.tab.tree->GetSelectedItem(), in.tab.item("r").GetChild().GetNextSibling());
    }

    void withoutDocumentNothingHappens()
    {
        QStringList history;
        QPointer<CFindInXMLDlg> dialog = new CFindInXMLDlg(history, [] { return nullptr; });
        dialog->findText()->setEditText("a");
        dialog->OnFindNext();
        dialog->reject();
        QCOMPARE(history, QStringList{"a"});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete dialog.data();
    }
};

LEXARA_TEST(TestFindInXml);
#include "tst_findinxml.moc"
