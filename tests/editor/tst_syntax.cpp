
/*
 * Checks how the editor kit builds its list of syntaxes from the keyword list files of the data
 * folder, how a file name picks an entry, and which lexer and type a view and its buffer take from
 * it. The kit is one instance shared by the tests, so MessageRecorder restarts it on a temporary
 * folder of chosen lists and starts it again on the full folder when it goes out of scope. Tests
 * without a recorder rely on that full list. An entry's position in the list is a different number
 * from the type and index it carries.
 */
#include "editor/kit/DataFolder.h"
#include "editor/kit/EditorKit.h"
#include "editor/syntax/LexerFactory.h"
#include "editor/view/SyntaxView.h"
#include "tests/support/TestPaths.h"

#include "platform/framework/PromptScript.h"
#include "tests/support/TestMain.h"
#include <Qsci/qscilexer.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace tc;

namespace {

// Plain Text needs no keyword list, so these nine files give ten syntaxes.
const QStringList kSyntaxNames{"cpp", "pascal", "basic", "fortran", "html", "latex", "xml", "dtd", "css"};

// Registers the syntaxes from a data folder holding the named keyword lists only,
// recording the messages shown.
class MessageRecorder
{
public:
    // The folder is filled and the variable set before initialize looks for the lists. The
    // messages are copied at once, so those of the restart in the destructor do not mix in.
    explicit MessageRecorder(const QStringList &present)
    {
        for (const QString &name : present)
            QFile::copy(QStringLiteral(LEXARA_DATA_SOURCE "/%1.csf").arg(name), m_dir.filePath(name + ".csf"));
        qputenv("LEXARA_DATA_DIR", m_dir.path().toLocal8Bit());
        initialized = EditorKit::instance().initialize();
        messages = m_prompts.texts();
    }
    // The body runs before the members are destroyed: m_prompts still catches message boxes of
    // this restart, and the temporary folder is removed only after the kit has moved back to the
    // full one.
    ~MessageRecorder()
    {
        qputenv("LEXARA_DATA_DIR", LEXARA_DATA_SOURCE);
        EditorKit::instance().initialize();
    }

    QStringList messages;
    bool initialized = false;

private:
    QTemporaryDir m_dir;
    fw::PromptScript m_prompts;
};

QString syntaxNameFor(const QString &fileName)
{
    const auto entry = EditorKit::instance().syntaxForFile(fileName);
    return entry ? entry->name() : QStringLiteral("(none)");
}

} // namespace

class SyntaxTest : public QObject
{
    Q_OBJECT
private slots:
    void registersInOrder()
    {
        MessageRecorder recorder(kSyntaxNames);
        QVERIFY(recorder.initialized);
        QVERIFY(recorder.messages.isEmpty());
        EditorKit &kit = EditorKit::instance();
        QCOMPARE(kit.options(), 0x1807CEu);
        // Each pair is a type and an index. The last two entries share {1, 9}, and type 1 also
        // belongs to the entry at position 1, so neither number identifies an entry by itself.
        const QList<QList<int>> expected{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4},
                                         {5, 5}, {6, 6}, {1, 8}, {1, 9}, {1, 9}};
        QCOMPARE(kit.syntaxCount(), expected.size());
        // The parentheses keep the comma inside the braces from splitting the macro's arguments.
        for (int i = 0; i < kit.syntaxCount(); ++i)
            QCOMPARE((QList<int>{kit.syntaxAt(i)->type(), kit.syntaxAt(i)->index()}), expected[i]);
        QCOMPARE(kit.syntaxAt(0)->name(), QStringLiteral("Plain Text"));
        QCOMPARE(kit.syntaxAt(0)->filter(), QStringLiteral("*.txt"));
        QVERIFY(kit.syntaxAt(7)->filter().contains(QLatin1String(".xml")));
    }

    void missingKeywordListsAreReportedAndSkipped_data()
    {
        QTest::addColumn<QStringList>("missing");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("dtd") << QStringList{"dtd"}
                             << QStringList{"The keyword list file(dtd) specified does not exist."};
        QTest::newRow("xml and css") << QStringList{"xml", "css"}
                                     << QStringList{"The keyword list file(xml) specified does not exist.",
                                                    "The keyword list file(css) specified does not exist."};
        // Unlike the rows above, these messages do not name the list, so two missing files give
        // the same text twice.
        QTest::newRow("cpp and latex") << QStringList{"cpp", "latex"}
                                       << QStringList{"The keyword list file specified does not exist.",
                                                      "The keyword list file specified does not exist."};
    }

    void missingKeywordListsAreReportedAndSkipped()
    {
        QFETCH(QStringList, missing);
        QStringList present = kSyntaxNames;
        for (const QString &name : missing)
            present.removeAll(name);
        MessageRecorder recorder(present);
        // A missing list costs its own entry but does not make the start fail.
        QVERIFY(recorder.initialized);
        QFETCH(QStringList, messages);
        QCOMPARE(recorder.messages, messages);
        QCOMPARE(EditorKit::instance().syntaxCount(), 10 - missing.size());
    }

    void missingDtdListFallsBackToXml()
    {
        // The pattern drops the exact name "dtd" and keeps the other eight lists.
        MessageRecorder recorder(QStringList(kSyntaxNames).filter(QRegularExpression("^(?!dtd$)")));
        QCOMPARE(syntaxNameFor(QStringLiteral("a.dtd")), QStringLiteral("XML"));
    }

    void withoutAnyXmlListNothingIsChosen()
    {
        // Only Plain Text and CSS are registered now. Neither filter holds ".foo", and the XML
        // entry that unknown extensions fall back to is absent.
        MessageRecorder recorder({"css"});
        QCOMPARE(syntaxNameFor(QStringLiteral("a.foo")), QStringLiteral("(none)"));
        SyntaxView view;
        view.UpdateSyntaxInfo(QStringLiteral("a.foo"), -1);
        QVERIFY(!view.syntax());
        QVERIFY(!view.lexer());
    }

    void choosesBySubstringOfTheFilter_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("syntax");
        // The extension is looked for inside each entry's filter, ignoring case, so ".ht" is found
        // within the ".htm" of HTML. "x." already matches the first filter, "*.txt". The dot in
        // the folder name "a.d" does not count as an extension, so README falls back to XML.
        QTest::newRow("xml") << "/a/b.xml" << "XML";
        QTest::newRow("capitals") << "/a/B.XSD" << "XML";
        QTest::newRow("dtd") << "x.dtd" << "DTD";
        QTest::newRow("css") << "x.css" << "CSS";
        QTest::newRow("txt") << "notes.txt" << "Plain Text";
        QTest::newRow("header") << "x.h" << "C/C++";
        QTest::newRow("htm") << "x.htm" << "HTML";
        QTest::newRow("prefix of a longer extension") << "x.ht" << "HTML";
        QTest::newRow("unknown extension") << "x.foo" << "XML";
        QTest::newRow("no extension") << "/a.d/README" << "XML";
        QTest::newRow("trailing dot") << "x." << "Plain Text";
    }

    void choosesBySubstringOfTheFilter()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, syntax);
        QCOMPARE(syntaxNameFor(fileName), syntax);
    }

    void updateSyntaxInfoPrefersTheListPosition()
    {
        SyntaxView view;
        // A valid list position wins over the file name.
        view.UpdateSyntaxInfo(QStringLiteral("a.xml"), 8); // the dtd entry
        QCOMPARE(view.syntax()->name(), QStringLiteral("DTD"));
        QVERIFY(!view.lexer()); // index 9 has no lexer
        // 42 lies beyond the ten entries and -1 below is no position either, so the file name
        // decides.
        view.UpdateSyntaxInfo(QStringLiteral("a.css"), 42);
        QCOMPARE(view.syntax()->name(), QStringLiteral("CSS"));
        view.UpdateSyntaxInfo(QStringLiteral("a.xml"), -1);
        QCOMPARE(QByteArray(view.lexer()->language()), QByteArray("XML"));
        view.UpdateSyntaxInfo(QStringLiteral("a.cpp"), -1);
        QCOMPARE(QByteArray(view.lexer()->language()), QByteArray("C++"));
        QVERIFY(QByteArray(view.lexer()->keywords(1)).contains("constexpr"));
    }

    void lexerOfEachIndex()
    {
        const QList<std::pair<int, const char *>> table{{0, nullptr},   {1, "cpp"},   {2, "pascal"}, {3, "Lines"},
                                                        {4, "fortran"}, {5, "HTML"},  {6, "tex"},    {7, "Lines"},
                                                        {8, "XML"},     {9, nullptr}, {10, "css"},   {11, nullptr}};
        for (const auto &[index, lexerName] : table) {
            const auto lexer = createLexer(index, KeywordList());
            // QScintilla lets lexer() return null, and language() then supplies the name. An index
            // without a lexer gives an empty array, which equals the one made from a null name.
            QCOMPARE(lexer ? QByteArray(lexer->lexer() ? lexer->lexer() : lexer->language()) : QByteArray(),
                     QByteArray(lexerName));
        }
    }

    void theDocumentTakesTheSyntaxType()
    {
        // The buffer is declared first so that it outlives the view attached to it.
        TextBuffer buffer;
        SyntaxView view;
        view.attachBuffer(&buffer);
        view.UpdateSyntaxInfo(QStringLiteral("a.pas"), -1);
        QCOMPARE(buffer.syntaxType(), 2);
        view.UpdateSyntaxInfo(QStringLiteral("a.xml"), -1);
        // This is the entry's type, 1, and not its index, 8.
        QCOMPARE(buffer.syntaxType(), 1);
    }

    void keywordsThatFailToLoadStayEmpty()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("xml.csf"));
        QFile::copy(QStringLiteral(LEXARA_DATA_SOURCE "/xml.csf"), path);
        SyntaxOptions entry;
        entry.Initialize(1, path, 8);
        QCOMPARE(entry.name(), QStringLiteral("XML"));
        // The name was read while the file existed, but the keywords are read only when first
        // asked for. Removing the file in between makes that load fail, and the entry still counts
        // as loaded, with no groups.
        QFile::remove(path);
        QVERIFY(entry.keywords().groups.isEmpty());
        QVERIFY(entry.keywordsLoaded());
    }

    void dataFolderComesFromTheEnvironmentFirst()
    {
        // The environment belongs to the whole process, so the last line of this test has to
        // restore the variable for the tests that follow.
        qputenv("LEXARA_DATA_DIR", "/some/where");
        QCOMPARE(dataFolder(), QStringLiteral("/some/where"));
        // Without the variable, dataFolder must still find a folder that holds the lists.
        qunsetenv("LEXARA_DATA_DIR");
        QVERIFY(QDir(dataFolder()).exists(QStringLiteral("xml.csf")));
        qputenv("LEXARA_DATA_DIR", LEXARA_DATA_SOURCE);
    }
};

LEXARA_TEST(SyntaxTest);

#include "tst_syntax.moc"
