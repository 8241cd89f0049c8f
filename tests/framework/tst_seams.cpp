/*
 * Checks the places where the framework meets the user and Qt: exceptions turned into messages,
 * texts looked up by number, the status text handler, file filters, prompts and event delivery. In
 * most prompt tests a PromptScript takes the place of the box, answers it and records the request;
 * the splash test installs none and works a real QMessageBox through timers. The two exception
 * translators are registered once, before the other tests, and the guarded tests depend on their
 * order.
 */
#include "platform/framework/FileDialogs.h"
#include "platform/framework/Guarded.h"
#include "platform/framework/PromptScript.h"
#include "platform/framework/StatusText.h"
#include "platform/framework/StringTable.h"
#include "tests/support/TestMain.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <stdexcept>

// Lets these types travel through QVariant as columns of the test data.
Q_DECLARE_METATYPE(fw::Prompt::Buttons)
Q_DECLARE_METATYPE(fw::Prompt::Answer)
Q_DECLARE_METATYPE(fw::Prompt::Icon)

namespace {

// Exceptions of this test only, so the translators it registers answer for nothing else.
struct KnownToFirst
{};
// Claimed by both translators, so the text shown tells which one was asked first.
struct KnownToBoth
{};
struct KnownToSecond
{};
// The first translator throws when it meets this one and the second knows it, so "second" appears
// only if the failure is passed over.
struct MakesTheTranslatorFail
{};

// An exception_ptr cannot be looked into directly, so the exception is thrown again and caught by
// type. Classes derived from Exception match too. The pointer must not be null, as rethrowing a
// null one is undefined.
template <typename Exception>
bool is(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const Exception &) {
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

class TestSeams : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before all tests. The order of the two calls matters: swapped, KnownToBoth would
    // give "second".
    void initTestCase()
    {
        fw::addExceptionTranslator([](const std::exception_ptr &error) -> std::optional<QString> {
            if (is<MakesTheTranslatorFail>(error))
                throw std::runtime_error("a translator that fails");
            if (is<KnownToFirst>(error) || is<KnownToBoth>(error))
                return QStringLiteral("first");
            // No value means "not mine" and hands the exception on to the next translator.
            return std::nullopt;
        });
        fw::addExceptionTranslator([](const std::exception_ptr &error) -> std::optional<QString> {
            if (is<KnownToSecond>(error) || is<KnownToBoth>(error) || is<MakesTheTranslatorFail>(error))
                return QStringLiteral("second");
            return std::nullopt;
        });
    }

    // The translators are asked in order and the first that knows the exception gives the
    // text; one that fails is passed over; an exception none knows gets the generic text.
    void guardedShowsTheTranslatorsText_data()
    {
        // The rows carry code to run. Each lambda is wrapped by hand because the value streamed
        // into a row must have exactly the column's type.
        QTest::addColumn<std::function<void()>>("failure");
        QTest::addColumn<QString>("text");
        QTest::newRow("first knows it") << std::function<void()>([] { throw KnownToFirst(); }) << "first";
        QTest::newRow("both know it: the first wins") << std::function<void()>([] { throw KnownToBoth(); }) << "first";
        QTest::newRow("only the second knows it") << std::function<void()>([] { throw KnownToSecond(); }) << "second";
        QTest::newRow("the first fails") << std::function<void()>([] { throw MakesTheTranslatorFail(); }) << "second";
        // The exception's own text "x" must not reach the user; the generic text stands in for it.
        QTest::newRow("none knows it") << std::function<void()>([] { throw std::runtime_error("x"); })
                                       << "Halvery Util Component Error...";
        QTest::newRow("not even an exception class")
            << std::function<void()>([] { throw 42; }) << "Halvery Util Component Error...";
    }

    // Covers both forms of guarded: without a fallback the result is false after a failure, with
    // one the fallback comes back.
    void guardedShowsTheTranslatorsText()
    {
        QFETCH(std::function<void()>, failure);
        fw::PromptScript prompts;
        QVERIFY(!fw::guarded(failure));
        QTEST(prompts.texts().value(0), "text");
        QCOMPARE(prompts.texts().size(), 1);
        QCOMPARE(fw::guarded(
                     [&] {
                         // Throws in every row, so the return below is never reached; it only
                         // gives the lambda its int result, and the caller gets -1.
                         failure();
                         return 1;
                     },
                     -1),
                 -1);
        // Success passes the 7 through and shows nothing, so the count stays at 2, one for each
        // failure above.
        QCOMPARE(fw::guarded([] { return 7; }, -1), 7);
        QCOMPARE(prompts.texts().size(), 2);
    }

    void stringTable_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("text");
        QTest::newRow("idle text") << 57345 << "Ready";
        QTest::newRow("progress") << 61446 << "Loading document...";
        // The %s is not filled in by the lookup, the two blanks after "product." survive, and the
        // line breaks are real ones.
        QTest::newRow("escapes and double blanks")
            << 61528
            << "%s will now check Lexara web site for updates to this product.  Make sure you are connected to the "
               "internet before clicking OK.\n\nClick Cancel if you do not wish to check for updates at this time.";
        QTest::newRow("unknown id") << 12345 << "";
    }

    void stringTable()
    {
        QFETCH(int, id);
        QTEST(fw::StringTable::text(id), "text");
        // Expects every id but 12345 to be known. Another row with an unknown id needs this
        // condition changed as well.
        QCOMPARE(fw::StringTable::contains(id), id != 12345);
    }

    void statusTextGoesToTheHandler()
    {
        QStringList shown;
        fw::StatusText::show(61447); // no handler yet: nowhere, no crash
        // The handler holds a reference to the local list, so it has to be taken out again before
        // the function returns.
        fw::StatusText::setHandler([&](const QString &text) { shown.append(text); });
        fw::StatusText::show(61447);
        fw::StatusText::showIdle();
        // An unknown id still reaches the handler, with an empty text; that is the third entry
        // below.
        fw::StatusText::show(99999);
        fw::StatusText::setHandler({});
        QCOMPARE(shown, (QStringList{"Saving document...", "Ready", ""}));
    }

    // The classic form is pairs of description and patterns split by bars, with semicolons between
    // patterns. Qt wants the patterns in parentheses, split by blanks, and ";;" between entries.
    // So "XML Types (.xml,.xsl)|*.xml;*.xsl||" loses its own parentheses and becomes "XML Types
    // (*.xml *.xsl)". One or two closing bars make no extra entry.
    void qtFilter_data()
    {
        QTest::addColumn<QString>("classic");
        QTest::addColumn<QString>("qt");
        QTest::newRow("one entry") << "XML Files (*.xml)|*.xml|" << "XML Files (*.xml)";
        QTest::newRow("several patterns and entries") << "Schemas (*.xsd;*.xdr)|*.xsd;*.xdr|All Files (*.*)|*.*||"
                                                      << "Schemas (*.xsd *.xdr);;All Files (*.*)";
        QTest::newRow("description's own parentheses replaced") << "XML Types (.xml,.xsl)|*.xml;*.xsl||"
                                                                << "XML Types (*.xml *.xsl)";
        QTest::newRow("empty") << "" << "";
    }

    void qtFilter()
    {
        QFETCH(QString, classic);
        QTEST(fw::FileDialogs::toQtFilter(classic), "qt");
    }

    // With no answer left, the script picks the one that commits to least: Cancel where the box
    // has it, otherwise No, and Ok where there is nothing else.
    void scriptsAnswerSafelyWhenTheyRunOut_data()
    {
        QTest::addColumn<fw::Prompt::Buttons>("buttons");
        QTest::addColumn<fw::Prompt::Answer>("answer");
        QTest::addColumn<fw::Prompt::Icon>("icon");
        QTest::newRow("OK") << fw::Prompt::Buttons::Ok << fw::Prompt::Answer::Ok << fw::Prompt::Icon::Warning;
        QTest::newRow("OK/Cancel") << fw::Prompt::Buttons::OkCancel << fw::Prompt::Answer::Cancel
                                   << fw::Prompt::Icon::Warning;
        QTest::newRow("Yes/No") << fw::Prompt::Buttons::YesNo << fw::Prompt::Answer::No << fw::Prompt::Icon::Question;
        QTest::newRow("Yes/No/Cancel") << fw::Prompt::Buttons::YesNoCancel << fw::Prompt::Answer::Cancel
                                       << fw::Prompt::Icon::Question;
    }

    void scriptsAnswerSafelyWhenTheyRunOut()
    {
        QFETCH(fw::Prompt::Buttons, buttons);
        fw::PromptScript prompts;
        QTEST(fw::Prompt::show(61463, buttons), "answer");
        // No icon is passed to show, so this checks the one that follows from the buttons.
        QTEST(prompts.requests().first().icon, "icon");
        QCOMPARE(prompts.texts(), QStringList{QStringLiteral("Validation Successful...")});

        fw::FileDialogScript dialogs;
        // An empty script gives an empty path.
        QVERIFY(fw::FileDialogs::openFile({}, {}, {}).isEmpty());
    }

    // A box asked while the splash is the active window is not the splash's: the splash
    // deletes itself while the box is open.
    void boxOutlivesTheSplash()
    {
        auto *splash = new QWidget(nullptr, Qt::SplashScreen);
        splash->setAttribute(Qt::WA_DeleteOnClose);
        splash->show();
        splash->activateWindow();
        // Without this wait the box could open before the splash is active, and the case would not
        // be tested.
        QVERIFY(QTest::qWaitForWindowActive(splash));
        const QPointer<QWidget> splashAlive(splash);
        QPointer<QMessageBox> box;
        QWidget *boxParent = splash;
        // show() blocks in the box's own event loop, so this timer has to be set before it and
        // fires while the box is open.
        QTimer::singleShot(0, splash, [&] {
            box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            // Falls back to the splash when no box is found, which makes the final comparison with
            // nullptr fail.
            boxParent = box ? box->parentWidget() : splash;
            splash->close();
            // Has no context object, since the splash is gone by then. The delay lets its deletion
            // happen while the box is still open.
            QTimer::singleShot(100, [&] {
                if (box)
                    box->button(QMessageBox::Ok)->click();
            });
        });
        QCOMPARE(fw::Prompt::show(QStringLiteral("hello")), fw::Prompt::Answer::Ok);
        QVERIFY(splashAlive.isNull());
        QCOMPARE(boxParent, nullptr);
    }

    // Laying out a long text freezes the program: the box shows both ends of it, the log
    // ten times as much (a client can name a path of 100 MB).
    void longTextsAreElided_data()
    {
        QTest::addColumn<QString>("text");
        // 250000 times four characters makes the million.
        QTest::newRow("a path of a million characters")
            << QStringLiteral("Cannot open %1/end.xml.").arg(QStringLiteral("/abc").repeated(250000));
        QStringList lines;
        for (int i = 0; i < 10000; ++i)
            lines << QStringLiteral("line %1").arg(i);
        QTest::newRow("ten thousand lines") << lines.join(u'\n');
        // 1 + 2 * 1001 = 2003 UTF-16 units: too long for the box, short enough to be logged whole.
        // The leading x shifts the pairs to odd positions, so a cut after 500 units would split
        // one.
        QTest::newRow("pairs of surrogates")
            << QStringLiteral("x") + QString::fromUtf8("\xf0\x9f\x98\x80").repeated(1001);
    }

    void longTextsAreElided()
    {
        QFETCH(QString, text);
        fw::PromptScript prompts;
        // Up to 10000 units the log must hold the whole text; beyond that the first and last 5000,
        // with 1 to 100 characters between them for the mark of the cut.
        const QString logged = text.size() <= 10000
                                   ? QRegularExpression::escape(text)
                                   : QRegularExpression::escape(text.left(5000)) + QStringLiteral(".{1,100}")
                                         + QRegularExpression::escape(text.right(5000));
        // Has to be set before the prompt is shown. The test also fails if the expected message
        // never comes.
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^%1$").arg(logged),
                                                           QRegularExpression::DotMatchesEverythingOption));
        fw::Prompt::show(text);
        const QString shown = prompts.texts().value(0);
        QCOMPARE_LE(shown.size(), 1003);
        // A limit of its own: in the row of ten thousand lines, 1000 characters would still hold
        // about a hundred line breaks.
        QCOMPARE_LT(shown.count(u'\n'), 30);
        QVERIFY(shown.startsWith(text.left(6)));
        QVERIFY(shown.endsWith(text.right(6)));
        QVERIFY(shown.isValidUtf16());

        fw::Prompt::show(QStringLiteral("short"));
        QCOMPARE(prompts.texts().value(1), QStringLiteral("short"));
    }

    void exceptionsStopAtTheEventLoop()
    {
        struct Throwing : QObject
        {
            bool event(QEvent *) override { throw std::runtime_error("escaped"); }
        } receiver;
        QEvent event(QEvent::User);
        QTest::ignoreMessage(QtCriticalMsg, "Unhandled exception in an event handler: escaped");
        // sendEvent delivers at once, in this call. The exception must end up in the log, and the
        // event counts as not handled.
        QVERIFY(!QCoreApplication::sendEvent(&receiver, &event));
    }
};

#include "tst_seams.moc"
LEXARA_TEST(TestSeams);
