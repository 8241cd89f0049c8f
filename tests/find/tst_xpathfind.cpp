/*
 * Runs the XPath find dialog over real tree tabs and reads the outcome from the item selected in
 * the tree. XPathFind hands the dialog a callback that looks up the active tab when it is called,
 * so a test changes documents by setting one pointer. PromptScript records the messages that a
 * user would see. For the builder, the modal runner is replaced by a function that makes the
 * choices and returns the dialog's result.
 */
#include "platform/framework/PromptScript.h"
#include "tests/find/DtdDescription.h"
#include "tests/support/TestMain.h"
#include "tests/views/TreeTabFixture.h"
#include "tools/dialogs/ModalRun.h"
#include "tools/find/CXPathQueryBuilderDlg.h"
#include "tools/find/LexaraXPATHFindDlg.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QtTest>
#include <memory>

namespace {

// In document order "//i" finds 1, 2 and 3, the last one nested in the second. The x has no "n"
// and is no match, so it can serve as a neutral selection.
const QByteArray Three = "<r><i n='1'/><x/><i n='2'><i n='3'/></i></r>";

// An XPath find dialog over whichever tab is active.
struct XPathFind
{
    // The callback holds this object's address, so an XPathFind must stay where it was made. With
    // no active tab it returns null.
    XPathFind() : dialog(new LexaraXPATHFindDlg({}, [this] { return active ? &active->doc : nullptr; })) {}
    // The QPointer turns null if the dialog has been deleted already, and deleting null does
    // nothing.
    ~XPathFind() { delete dialog.data(); }

    void find(const QString &query)
    {
        dialog->query()->setEditText(query);
        dialog->OnFindNext();
    }
    // The "n" of the selected element, or its label.
    QString selected() const
    {
        const CTreeCursor item = active->tree->GetSelectedItem();
        const dom::ElementPtr element(item.GetNode());
        return element && element->getAttributeNode(QStringLiteral("n")) ? element->getAttribute(QStringLiteral("n"))
                                                                         : item.GetText();
    }

    // Not owned. Once the tab is destroyed it must be set anew before the next find.
    TreeTab *active = nullptr;
    QPointer<LexaraXPATHFindDlg> dialog;
};

} // namespace

class TestXPathFind : public QObject
{
    Q_OBJECT

private slots:
    void stepsThroughTheMatchesAndStartsAgain()
    {
        fw::PromptScript prompts;
        TreeTab tab(Three);
        XPathFind xpath;
        xpath.active = &tab;
        QStringList seen;
        for (int i = 0; i < 4; ++i) {
            // The leading blank must not spoil the query. Four finds over three matches come round
            // to the first again.
            xpath.find(QStringLiteral(" //i"));
            seen << xpath.selected();
        }
        QCOMPARE(seen, (QStringList{"1", "2", "3", "1"}));
        // Another query starts over with its own selection.
        xpath.find(QStringLiteral("//i[@n > 1]"));
        // The condition leaves 2 and 3, so the first match is 2 and the selection holds two nodes.
        QCOMPARE(xpath.selected(), QStringLiteral("2"));
        QCOMPARE(xpath.dialog->selectionSize(), qsizetype(2));
        // An attribute shows through its element.
        xpath.find(QStringLiteral("/r/i/@n"));
        // The query yields attributes, and the tree selects the element that carries the first of
        // them.
        QCOMPARE(xpath.selected(), QStringLiteral("1"));
        QVERIFY(prompts.texts().isEmpty());
    }

    void badQueriesAreExplained_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("message");
        // A valid relative path in XPath, but refused here with a message of its own. count(//i)
        // gets past this check, so the slash need not come first.
        QTest::newRow("no slash") << "i" << "Invalid XPATH query";
        QTest::newRow("does not compile") << "//i[" << "in the XPath expression \"//i[\"";
        QTest::newRow("unknown function") << "//i[nothing()]" << "in the XPath expression";
        // These compile and run; what fails is the kind of the result, a number or a string
        // instead of nodes.
        QTest::newRow("number") << "count(//i)" << "does not select nodes";
        QTest::newRow("string") << "string(/r)" << "does not select nodes";
        QTest::newRow("no match") << "//none" << "selects no node";
    }
    void badQueriesAreExplained()
    {
        QFETCH(QString, query);
        QFETCH(QString, message);
        TreeTab tab(Three);
        // Selecting x first makes it visible that a failed find leaves the tree's selection alone.
        tab.select("r/x");
        XPathFind xpath;
        xpath.active = &tab;
        fw::PromptScript prompts;
        xpath.find(query);
        QCOMPARE(prompts.texts().size(), 1);
        QVERIFY2(prompts.texts().first().contains(message), qPrintable(prompts.texts().first()));
        QCOMPARE(xpath.selected(), QStringLiteral("x"));
        // The dialog stays, and a good query works after a bad one.
        xpath.find(QStringLiteral("//i"));
        QCOMPARE(xpath.selected(), QStringLiteral("1"));
    }

    void blanksOrNoDocumentDoNothing()
    {
        fw::PromptScript prompts;
        XPathFind xpath;
        // No tab is active yet, so the dialog's callback returns null.
        xpath.find(QStringLiteral("//i"));
        TreeTab tab(Three);
        xpath.active = &tab;
        // A query of blanks is passed over silently, unlike "i", which gets a message.
        xpath.find(QStringLiteral("  "));
        QVERIFY(prompts.texts().isEmpty());
        QCOMPARE(xpath.dialog->selectionSize(), qsizetype(0));
    }

    // The kept selection never outlives its document or the tree it was made in.
    void selectionFollowsTheDocument()
    {
        fw::PromptScript prompts;
        auto first = std::make_unique<TreeTab>(Three);
        TreeTab second("<r><i n='a'/><i n='b'/></r>");
        XPathFind xpath;
        xpath.active = first.get();
        xpath.find(QStringLiteral("//i"));
        // A second find moves on to 2, so that starting again at the first match can be told from
        // going on.
        xpath.find(QStringLiteral("//i"));
        QCOMPARE(xpath.selected(), QStringLiteral("2"));
        xpath.active = &second;
        xpath.find(QStringLiteral("//i"));
        QCOMPARE(xpath.selected(), QStringLiteral("a"));
        xpath.active = first.get();
        xpath.find(QStringLiteral("//i"));
        // Coming back starts at 1, not at 3: the place reached in this document before the switch
        // is not kept.
        QCOMPARE(xpath.selected(), QStringLiteral("1"));
        // An edit of the tree: the same query selects again and keeps its place.
        const dom::ElementPtr root = first->doc.GetDom()->documentElement();
        // This takes away n='1' and leaves 2 and 3. The find before stood on the first match, so
        // the next one takes the second, which is now 3.
        root->removeChild(root->firstChild());
        first->tree->RebuildTree();
        xpath.find(QStringLiteral("//i"));
        QCOMPARE(xpath.selected(), QStringLiteral("3"));
        // Closed: the next find is in the other document.
        first.reset();
        // The pointer still held the destroyed tab and must be replaced before the dialog asks for
        // the document.
        xpath.active = &second;
        xpath.find(QStringLiteral("//i"));
        QCOMPARE(xpath.selected(), QStringLiteral("a"));
        QVERIFY(prompts.texts().isEmpty());
    }

    // Build runs the builder over the active document; OK puts its query into the field.
    void builderFillsTheQuery()
    {
        TreeTab tab(Three);
        describeDtd(tab.doc);
        XPathFind xpath;
        xpath.dialog->query()->setEditText(QStringLiteral("kept"));
        int runs = 0;
        QStringList offered;
        struct Restore
        {
            modal::Runner previous;
            // Puts the earlier runner back even when a failed check leaves the test early;
            // otherwise later dialogs would call a lambda whose variables are gone.
            ~Restore() { modal::setRunner(previous); }
        } restore{modal::setRunner([&](QDialog &dialog) {
            // A cast to a reference throws if some other dialog is run, so the choices below
            // cannot go to the wrong one.
            auto &builder = dynamic_cast<CXPathQueryBuilderDlg &>(dialog);
            QComboBox *names = builder.list(CXPathQueryBuilderDlg::NodeName);
            for (int i = 0; i < names->count(); ++i)
                offered << names->itemText(i);
            builder.list(CXPathQueryBuilderDlg::Scope)->setCurrentIndex(0);
            names->setCurrentIndex(names->findText(QStringLiteral("item")));
            // The first run is cancelled and must leave "kept" in the field; the second is
            // accepted and replaces it.
            return ++runs == 1 ? QDialog::Rejected : QDialog::Accepted;
        })};
        // Without an active document the builder is not run at all, so the count stays 0.
        xpath.dialog->OnBuild();
        QCOMPARE(runs, 0);
        xpath.active = &tab;
        xpath.dialog->OnBuild();
        QCOMPARE(xpath.dialog->query()->currentText(), QStringLiteral("kept"));
        // "list" does not occur in the tab's content; it comes from the DTD description, which
        // shows that the builder got the active document.
        QVERIFY(offered.contains(QStringLiteral("list")));
        xpath.dialog->OnBuild();
        QCOMPARE(xpath.dialog->query()->currentText(), QStringLiteral("//item"));
    }
};

LEXARA_TEST(TestXPathFind);
#include "tst_xpathfind.moc"
