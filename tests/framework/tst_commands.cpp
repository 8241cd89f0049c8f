/*
 * Follows one command id along the targets that may handle it: the view, its document, the child
 * frame, the main frame and the application. Route opens a file and gives each target a letter, so
 * a table row can name targets with a string such as "DFMA". Command handlers add their letter to
 * a shared string, and update handlers show theirs as the action's text, which tells who answered.
 * The tests enter through the main frame's execute or through the actions of its command registry.
 */
#include "tests/framework/FrameworkFixture.h"

#include "platform/framework/CommandRegistry.h"
#include "platform/framework/Guarded.h"
#include "platform/framework/PromptScript.h"
#include "tests/support/TestMain.h"

#include <QAction>
#include <QtTest>

namespace {

// The warning expected in exceptionsInHandlersStayInside spells this number out, so the two must
// change together.
constexpr fw::CommandId TestCommand = 40000;

// A handler's failure whose text a translator of this test knows.
struct HandlerFailure
{
    QString text;
};

// The type behind an exception_ptr can be found only by throwing it again. An empty result says
// that this is not a failure the translator knows.
std::optional<QString> handlerFailureText(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const HandlerFailure &failure) {
        return failure.text;
    } catch (...) {
        return std::nullopt;
    }
}

// The five targets of the route, by letter: View, Document, child Frame, Main frame, App.
struct Route
{
    FrameworkFixture f;
    TextDocument *document = nullptr;
    TextView *view = nullptr;
    TestFrame *childFrame = nullptr;
    QString ran;

    Route()
    {
        // Opening makes the new window the active one, so the frame and view fetched next belong
        // to this document.
        document = f.open(f.file(QStringLiteral("a.xml")));
        childFrame = static_cast<TestFrame *>(f.frame->activeChildFrame());
        view = static_cast<TextView *>(childFrame->activeView());
    }

    // The targets have different types, so the visitor must be generic. A letter that is not
    // listed is skipped silently.
    template <typename Visit>
    void forTargets(const QString &letters, Visit visit)
    {
        for (const QChar letter : letters) {
            switch (letter.toLatin1()) {
            case 'V': visit(*view, letter); break;
            case 'D': visit(*document, letter); break;
            case 'F': visit(*childFrame, letter); break;
            case 'M': visit(*f.frame, letter); break;
            case 'A': visit(f.app, letter); break;
            }
        }
    }

    // If more than one target ran the command, the string would hold more than one letter, so
    // comparing it also shows that the route stops at the first handler.
    void handleIn(const QString &letters)
    {
        forTargets(letters, [this](auto &target, QChar letter) {
            target.addCommand(TestCommand, [this, letter] { ran += letter; });
        });
    }

    // The letter set as text tells which update handler decided, which the enabled state alone
    // could not.
    void updateIn(const QString &letters, bool enabled)
    {
        forTargets(letters, [enabled](auto &target, QChar letter) {
            target.addUpdate(TestCommand, [enabled, letter](fw::CommandState &state) {
                state.enable(enabled);
                state.setText(QString(letter));
            });
        });
    }
};

} // namespace

class TestCommands : public QObject
{
    Q_OBJECT

private slots:
    void routeOrder_data()
    {
        QTest::addColumn<QString>("handlers");
        QTest::addColumn<QString>("ran");
        QTest::newRow("view first") << "VDFMA" << "V";
        QTest::newRow("then its document") << "DFMA" << "D";
        QTest::newRow("then its frame") << "FMA" << "F";
        QTest::newRow("then the main frame") << "MA" << "M";
        QTest::newRow("the application last") << "A" << "A";
        // With no handler on the route execute returns false and nothing runs.
        QTest::newRow("nobody") << "" << "";
    }

    void routeOrder()
    {
        QFETCH(QString, handlers);
        Route route;
        route.handleIn(handlers);
        QCOMPARE(route.f.frame->execute(TestCommand), !handlers.isEmpty());
        QTEST(route.ran, "ran");
    }

    void updateUi_data()
    {
        QTest::addColumn<QString>("handlers");
        QTest::addColumn<QString>("enablers");
        QTest::addColumn<QString>("disablers");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("text");
        // The empty text in the table stands for "none", the text the action was made with.
        QTest::newRow("unhandled is disabled") << "" << "" << "" << false << "";
        QTest::newRow("handled without update handler is enabled") << "A" << "" << "" << true << "";
        // The frame comes before the main frame on the route, so its refusal wins and the main
        // frame's consent is not seen.
        QTest::newRow("the first update handler decides") << "V" << "M" << "F" << false << "F";
        // The document consents before the main frame can refuse. The handler itself sits in the
        // view, so handling and updating may lie with different targets.
        QTest::newRow("update handler before a later one") << "V" << "D" << "M" << true << "D";
    }

    void updateUi()
    {
        QFETCH(QString, handlers);
        QFETCH(QString, enablers);
        QFETCH(QString, disablers);
        QFETCH(bool, enabled);
        Route route;
        route.handleIn(handlers);
        route.updateIn(enablers, true);
        route.updateIn(disablers, false);
        QAction *action = route.f.frame->commands().action(TestCommand, QStringLiteral("none"));
        route.f.frame->commands().update(TestCommand);
        QCOMPARE(action->isEnabled(), enabled);
        QFETCH(QString, text);
        QCOMPARE(action->text(), text.isEmpty() ? QStringLiteral("none") : text);
        // A disabled command does not run, even when asked for directly.
        route.f.frame->execute(TestCommand);
        // Nothing ran exactly when the command was disabled or had no handler.
        QCOMPARE(route.ran.isEmpty(), !enabled || handlers.isEmpty());
    }

    void checkedStateReachesTheAction()
    {
        Route route;
        bool on = false;
        route.document->addCommand(TestCommand, [&] { on = !on; });
        route.document->addUpdate(TestCommand, [&](fw::CommandState &state) { state.setChecked(on); });
        QAction *action = route.f.frame->commands().action(TestCommand);
        // No update is asked for between the trigger and the checks, so triggering alone has to
        // refresh the action.
        action->trigger();
        // An action cannot show a check mark until it is checkable; setting the state has to see
        // to that.
        QVERIFY(action->isCheckable());
        QVERIFY(action->isChecked());
        action->trigger();
        QVERIFY(!action->isChecked());
    }

    void commandsFollowTheActiveWindow()
    {
        Route route;
        TextDocument *second = route.f.open(route.f.file(QStringLiteral("b.xml")));
        route.document->addCommand(TestCommand, [&] { route.ran += 'a'; });
        second->addCommand(TestCommand, [&] { route.ran += 'b'; });
        // b.xml was opened last and is active, so its handler runs first; after the switch a.xml's
        // handler runs, which gives "ba".
        route.f.frame->execute(TestCommand);
        route.f.manager->activate(route.document);
        route.f.frame->execute(TestCommand);
        QCOMPARE(route.ran, QStringLiteral("ba"));
    }

    void exceptionsInHandlersStayInside()
    {
        // The translator is registered for the whole process, and the static makes that happen
        // once however often the test runs.
        static const bool translated = (fw::addExceptionTranslator(handlerFailureText), true);
        Q_UNUSED(translated);
        Route route;
        route.view->addCommand(TestCommand, [] { throw HandlerFailure{QStringLiteral("broken")}; });
        fw::PromptScript prompts;
        QAction *action = route.f.frame->commands().action(TestCommand);
        // The handler throws, yet trigger returns normally and the translated text becomes a
        // prompt.
        action->trigger();
        QCOMPARE(prompts.texts(), QStringList{QStringLiteral("broken")});

        // A failing update handler disables its command without a message.
        route.document->addUpdate(TestCommand, [](fw::CommandState &) { throw HandlerFailure{QStringLiteral("x")}; });
        // Must be announced before the update. QtTest also fails the test if the warning does not
        // come.
        QTest::ignoreMessage(QtWarningMsg, "Update handler of command 40000 failed: x");
        route.f.frame->commands().update(TestCommand);
        QVERIFY(!action->isEnabled());
        // Still the one prompt from the handler above; the update handler's failure went to the
        // log instead.
        QCOMPARE(prompts.texts().size(), 1);
    }
};

#include "tst_commands.moc"
LEXARA_TEST(TestCommands);
