/*
 * Checks how exceptions of several shapes become message text, along two routes. One is the
 * LEXARA_CATCH_AND_RETHROW pattern, entered through messageFromCatchingFunction: a test throws
 * inside a lambda and compares the string that comes back. The other is toolkitExceptionText,
 * which takes a std::exception_ptr and may answer with no text. Slots ending in _data fill the
 * table for the slot of the same name, which Qt Test then runs once per row.
 */
#include "platform/dom/ComError.h"
#include "platform/dtdparser/DTDParseException.h"
#include "tests/support/TestMain.h"
#include "xmlutil/dom/ExceptionText.h"
#include "xmlutil/dom/HVUtil.h"
#include "xmlutil/dom/HVXException.h"

#include <QtTest>
#include <stdexcept>

namespace {

// Runs a body inside the library's catching pattern and returns the message that came out.
template <typename Body>
QString messageFromCatchingFunction(Body body)
{
    // Two levels are needed: the macro supplies the handlers of the inner try, and the outer one
    // catches what those handlers throw. An exception of another type would leave this helper
    // uncaught.
    try {
        try {
            body();
        }
        LEXARA_CATCH_AND_RETHROW
    } catch (const HVXException &e) {
        return e.getMessage();
    }
    // Reached when body returns normally. The marker matches none of the expected messages, so a
    // body that does not throw fails the comparison.
    return QStringLiteral("<nothing thrown>");
}

} // namespace

class TestErrors : public QObject
{
    Q_OBJECT

private slots:
    void defaultMessage()
    {
        QCOMPARE(HVXException().getMessage(), QStringLiteral("Error: Undefined exception in utility component."));
    }

    void copyAndAssignKeepMessage()
    {
        HVXException a(QStringLiteral("first"));
        HVXException b(a);
        // c starts with the default text, so the assignment must replace a message that is already
        // there.
        HVXException c;
        c = a;
        QCOMPARE(b.getMessage(), QStringLiteral("first"));
        QCOMPARE(c.getMessage(), QStringLiteral("first"));
    }

    void comErrorText_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("expected");
        const QString fallback = QStringLiteral("Halvery Util Component Error...");
        QTest::newRow("no error information") << QString() << QString() << fallback;
        // The length of the description decides: with none or one character the generic text is
        // used, even though this row has a source. Two characters are enough for the detailed
        // text.
        QTest::newRow("one character") << QStringLiteral("msxml") << QStringLiteral("x") << fallback;
        QTest::newRow("two characters") << QStringLiteral("S") << QStringLiteral("ab")
                                        << QStringLiteral("\n\tError source: S \n\tError description: ab \n");
        // An empty source does not switch to the generic text; it leaves the blank before and the
        // blank after the insertion side by side.
        QTest::newRow("empty source") << QString() << QStringLiteral("Access denied")
                                      << QStringLiteral("\n\tError source:  \n\tError description: Access denied \n");
        // Fails if the texts are inserted one after the other: once the source "%2" is in place, a
        // second replacement of %2 would overwrite it with the description.
        QTest::newRow("placeholders in texts stay")
            << QStringLiteral("%2") << QStringLiteral("%1 bad")
            << QStringLiteral("\n\tError source: %2 \n\tError description: %1 bad \n");
    }

    void comErrorText()
    {
        QFETCH(QString, source);
        QFETCH(QString, description);
        QFETCH(QString, expected);
        const QString got = messageFromCatchingFunction([&] { throw dom::ComError(E_FAIL, source, description); });
        QCOMPARE(got, expected);
    }

    void nullHandleErrorHasNoDescription()
    {
        const QString got = messageFromCatchingFunction([] { throw dom::ComError(E_POINTER); });
        QCOMPARE(got, QStringLiteral("Halvery Util Component Error..."));
    }

    void otherShapesTranslate_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<QString>("expected");
        QTest::newRow("DTD parse exception keeps its text") << 0 << QStringLiteral("Expected '>' at line 3");
        QTest::newRow("HVXException passes unchanged") << 1 << QStringLiteral("File does not contain any data");
        QTest::newRow("anything else") << 2 << QStringLiteral("Unhandled exception");
        QTest::newRow("standard exception is anything else") << 3 << QStringLiteral("Unhandled exception");
    }

    void otherShapesTranslate()
    {
        QFETCH(int, shape);
        QFETCH(QString, expected);
        // For shapes 0 and 1, expected is also the text thrown, so these rows prove that it comes
        // through unchanged, without the added 3 and 7. For the other shapes, neither 42 nor
        // "boom" may show up in the message.
        const QString got = messageFromCatchingFunction([&] {
            switch (shape) {
            case 0: throw DTDParseException(expected, 3, 7);
            case 1: throw HVXException(expected);
            case 2: throw 42;
            default: throw std::runtime_error("boom");
            }
        });
        QCOMPARE(got, expected);
    }

    // The texts the command handlers show for the toolkit's exceptions; others are not its own.
    void exceptionTexts_data()
    {
        QTest::addColumn<std::exception_ptr>("error");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("known");
        const QString generic = QStringLiteral("Halvery Util Component Error...");
        // std::make_exception_ptr stores an exception without a throw here, so one column can
        // carry unrelated types, even a plain int.
        QTest::newRow("DTD parse error") << std::make_exception_ptr(DTDParseException("bad DTD")) << "bad DTD" << true;
        QTest::newRow("library exception")
            << std::make_exception_ptr(HVXException("lib failed")) << "lib failed" << true;
        QTest::newRow("COM error with description")
            << std::make_exception_ptr(dom::ComError(E_FAIL, "msxml", "no root"))
            << "\n\tError source: msxml \n\tError description: no root \n"
            << true;
        QTest::newRow("COM error without description")
            << std::make_exception_ptr(dom::ComError(E_POINTER)) << generic << true;
        QTest::newRow("standard exception") << std::make_exception_ptr(std::runtime_error("x")) << QString() << false;
        QTest::newRow("not an exception class") << std::make_exception_ptr(42) << QString() << false;
        // Rethrowing a null std::exception_ptr is undefined behaviour, so the empty pointer needs
        // an answer of its own: no text.
        QTest::newRow("no exception") << std::exception_ptr() << QString() << false;
    }

    void exceptionTexts()
    {
        QFETCH(std::exception_ptr, error);
        QFETCH(bool, known);
        const std::optional<QString> text = toolkitExceptionText(error);
        QCOMPARE(text.has_value(), known);
        // An empty optional must not be dereferenced, so the text is compared for known rows only;
        // the QString() in the other rows is never looked at.
        if (known)
            QTEST(*text, "text");
    }
};

LEXARA_TEST(TestErrors);
#include "tst_errors.moc"
