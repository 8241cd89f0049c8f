#include "app/frame/CChildFrame.h"
#include "app/frame/CommandIds.h"
#include "app/frame/LexaraMainTab.h"
#include "documents/CLexaraDoc.h"
#include "tests/app/FrameWindows.h"
#include "tests/support/TestMain.h"
#include "views/tree/CLexaraTreeView.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QShortcut>
#include <QSplitter>
#include <QtTest>

namespace {

// The tree view of the document's window.
CLexaraTreeView *treeOf(fw::Document *document)
{
    auto *frame = qobject_cast<CChildFrame *>(document->frames().value(0));
    return frame ? dynamic_cast<CLexaraTreeView *>(frame->mainTab().GetTabView(TreeViewTab)) : nullptr;
}

// The element children of the document element, by name.
QString childNames(fw::Document *document)
{
    QStringList names;
    const dom::ElementPtr root = static_cast<CLexaraDoc *>(document)->GetDom()->documentElement();
    for (dom::NodePtr child = root->firstChild(); child; child = child->nextSibling())
        names << child->nodeName();
    return names.join(u',');
}

QMenu *windowMenu(QMenuBar *bar)
{
    for (QAction *top : bar->actions()) {
        if (top->menu() && top->text() == u"&Window")
            return top->menu();
    }
    return nullptr;
}

} // namespace

// What reaches the main frame from the keyboard and its menus, with real document windows.
class TestFrameInput : public QObject
{
    Q_OBJECT

private slots:
    // Two actions with one key in one window make Qt run neither: the keys of the main window's
    // commands and those of each document window (its own Close) belong to one action each.
    void noKeyIsBoundTwice()
    {
        FrameWindows w;
        w.manager.openDocumentFile(w.write(QStringLiteral("a.xml"), "<r><a/></r>"));
        w.manager.openDocumentFile(w.write(QStringLiteral("b.css"), "p {}"));
        const auto inDocumentWindow = [](const QObject *object) {
            for (; object; object = object->parent()) {
                if (qobject_cast<const QMdiSubWindow *>(object))
                    return true;
            }
            return false;
        };
        QList<QAction *> frameActions = w.frame->findChildren<QAction *>();
        frameActions.removeIf(inDocumentWindow);
        for (QMdiSubWindow *window : w.frame->mdiArea()->subWindowList()) {
            QHash<QKeySequence, QStringList> owners;
            for (const QShortcut *shortcut : w.frame->findChildren<QShortcut *>())
                owners[shortcut->key()] << shortcut->objectName();
            for (const QAction *action : frameActions + window->findChildren<QAction *>()) {
                for (const QKeySequence &key : action->shortcuts())
                    owners[key] << action->text();
            }
            QVERIFY(owners.contains(QKeySequence(QStringLiteral("Ctrl+W"))));
            for (auto it = owners.cbegin(); it != owners.cend(); ++it)
                QVERIFY2(it.value().size() == 1, qPrintable(it.key().toString() + QStringLiteral(": ")
                                                            + it.value().join(QStringLiteral(", "))));
        }
    }

    // Move Down runs from the key its menu item shows; the window's own Close has a key too.
    void keysReachTheirCommands()
    {
        FrameWindows w;
        fw::Document *document = w.manager.openDocumentFile(w.write(QStringLiteral("a.xml"), "<r><a/><b/></r>"));
        CLexaraTreeView *tree = treeOf(document);
        QVERIFY(tree);
        QVERIFY(QTest::qWaitForWindowActive(w.frame.get()));
        tree->setFocus();
        CTreeCursor a = tree->GetRootItem().GetChild().GetChild();
        QCOMPARE(a.GetText(), QStringLiteral("a"));
        a.Select();
        QTest::keyClick(tree, Qt::Key_W, Qt::ControlModifier);
        QCOMPARE(childNames(document), QStringLiteral("b,a"));
        QTest::keyClick(tree, Qt::Key_U, Qt::ControlModifier);
        QCOMPARE(childNames(document), QStringLiteral("a,b"));
        // Moved twice: the question comes before the window closes.
        w.prompts.add(fw::Prompt::Answer::No);
        QTest::keyClick(tree, Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(w.prompts.texts().size(), 1);
        QTRY_VERIFY(w.documents().isEmpty());
    }

    // A label opened for renaming (a click on the selected item) does not swallow a command's
    // key: the command runs, and the label keeps its text.
    void commandKeysPassTheLabelEditor()
    {
        FrameWindows w;
        fw::Document *document = w.manager.openDocumentFile(w.write(QStringLiteral("a.xml"), "<r><a/><b/></r>"));
        CLexaraTreeView *tree = treeOf(document);
        QVERIFY(QTest::qWaitForWindowActive(w.frame.get()));
        CTreeCursor b = tree->GetRootItem().GetChild().GetChild().GetNextSibling();
        b.Select();
        QVERIFY(tree->onCommand(app::cmd::EditRename));
        QLineEdit *editor = tree->labelEditor();
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_U, Qt::ControlModifier);
        QCOMPARE(childNames(document), QStringLiteral("b,a"));
        QCOMPARE(tree->m_curItem.GetText(), QStringLiteral("b"));
        QVERIFY(!tree->labelEditor());
        QCOMPARE(tree->m_bEditingLabel, 0);
        // A name typed before the key is taken, as leaving the editor takes it.
        QVERIFY(tree->onCommand(app::cmd::EditRename));
        tree->labelEditor()->setText(QStringLiteral("c"));
        QTest::keyClick(tree->labelEditor(), Qt::Key_W, Qt::ControlModifier);
        QCOMPARE(childNames(document), QStringLiteral("a,c"));
    }

    // The Window menu lists the document windows, the active one checked; an entry brings its
    // window to the front.
    void windowMenuListsTheWindows()
    {
        FrameWindows w;
        w.manager.openDocumentFile(w.write(QStringLiteral("a.xml"), "<r/>"));
        w.manager.openDocumentFile(w.write(QStringLiteral("b&c.xml"), "<r/>"));
        QMenu *menu = windowMenu(w.frame->menuBar());
        QVERIFY(menu);
        const auto entries = [menu] {
            emit menu->aboutToShow();
            QStringList texts;
            for (const QAction *action : menu->actions()) {
                if (action->isCheckable())
                    texts << (action->isChecked() ? u'*' : u' ') + action->text();
            }
            return texts;
        };
        QCOMPARE(entries(), (QStringList{" &1 a.xml", "*&2 b&&c.xml"}));
        const QList<QAction *> actions = menu->actions();
        (*std::find_if(actions.begin(), actions.end(), [](QAction *a) { return a->text() == u"&1 a.xml"; }))->trigger();
        QCOMPARE(w.frame->mdiArea()->activeSubWindow()->windowTitle(), QStringLiteral("a.xml"));
        QCOMPARE(entries(), (QStringList{"*&1 a.xml", " &2 b&&c.xml"}));
        w.frame->mdiArea()->activeSubWindow()->close();
        QCOMPARE(entries(), (QStringList{"*&1 b&&c.xml"}));
    }

    // The tree pane opens wide enough for the labels it shows, within half the tab.
    void treePaneFitsItsLabels_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("widest");
        QTest::newRow("short labels keep the first width") << QByteArray("<r><a/></r>") << "";
        QTest::newRow("a long label") << QByteArray("<stylesheet><template-for-the-table-of-contents/></stylesheet>")
                                      << "template-for-the-table-of-contents";
        QTest::newRow("wider than half the tab")
            << QByteArray("<r><") + QByteArray(300, 'x') + "/></r>" << QString(300, u'x');
    }

    void treePaneFitsItsLabels()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QString, widest);
        FrameWindows w;
        fw::Document *document = w.manager.openDocumentFile(w.write(QStringLiteral("a.xml"), xml));
        CLexaraTreeView *tree = treeOf(document);
        auto *splitter = qobject_cast<QSplitter *>(tree->parentWidget());
        QVERIFY(splitter);
        QTest::qWait(20);
        const QList<int> sizes = splitter->sizes();
        const int half = (sizes[0] + sizes[1]) / 2;
        if (widest.isEmpty()) {
            QCOMPARE(sizes[0], 200);
            return;
        }
        const int wanted = tree->fontMetrics().horizontalAdvance(widest);
        QVERIFY2(sizes[0] >= std::min(wanted, half) && sizes[0] <= half,
                 qPrintable(QStringLiteral("%1 of %2 for %3").arg(sizes[0]).arg(half * 2).arg(wanted)));
    }
};

LEXARA_TEST(TestFrameInput);
#include "tst_frameinput.moc"
