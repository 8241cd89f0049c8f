#include "platform/dom/NodeList.h"
#include "tests/views/SourceTab.h"

#include "tests/support/LayoutFixtures.h"
#include "tests/support/TestMain.h"

#include <QTest>
#include <Qsci/qscilexerhtml.h>

using Answer = fw::Prompt::Answer;
using Lines = QList<int>;

class TestSourceView : public QObject
{
    Q_OBJECT

private slots:
    // The text a document's DOM is shown as: one node a line, a TAB a level, blocks recorded.
    void layout_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("text");
        QTest::addColumn<Lines>("starts");
        QTest::addColumn<Lines>("ends");
        QTest::newRow("element, text, comment")
            << QByteArray("<a><b>x</b><!--c--></a>") << "<a>\n\t<b>x</b>\n\t<!--c-->\n</a>" << Lines{0} << Lines{3};
        QTest::newRow("declaration, PI, empty element")
            << QByteArray("<?xml version=\"1.0\"?>\n<?go?><a/>") << "<?xml version=\"1.0\"?>\n<?go ?>\n<a/>" << Lines{}
            << Lines{};
        QTest::newRow("inner namespaces stay")
            << QByteArray("<r xmlns='urn:r'><p:x xmlns:p='urn:p'><y xmlns='urn:y'/></p:x></r>")
            << "<r xmlns=\"urn:r\">\n\t<p:x xmlns:p=\"urn:p\">\n\t\t<y xmlns=\"urn:y\"/>\n\t</p:x>\n</r>" << Lines{0, 1}
            << Lines{3, 4};
        QTest::newRow("comment lines keep their own indent")
            << QByteArray("<a><b/><!--one\n  two--></a>") << "<a>\n\t<b/>\n\t<!--one\n  two-->\n</a>" << Lines{0}
            << Lines{4};
        QTest::newRow("text trimmed, markup escaped")
            << QByteArray("<a>\n  1 &lt; 2 &amp; 3 \n</a>") << "<a>1 &lt; 2 &amp; 3</a>" << Lines{} << Lines{};
        QTest::newRow("mixed content as it stands")
            << QByteArray("<r><p>Hello <b>w</b> again</p></r>") << "<r>\n\t<p>Hello <b>w</b> again</p>\n</r>"
            << Lines{0} << Lines{2};
        QTest::newRow("doctype") << QByteArray("<!DOCTYPE a [<!ENTITY e \"v\">]><a x='&e;'/>")
                                 << "\n<!DOCTYPE a [<!ENTITY e \"v\">]>\n<a x=\"&e;\"/>" << Lines{} << Lines{};
        QTest::newRow("xml:space preserve as it stands, siblings laid out")
            << QByteArray("<r><p xml:space='preserve'> <b/>\n\t<c> </c></p><q><s/></q></r>")
            << "<r>\n\t<p xml:space=\"preserve\"> <b/>\n\t<c> </c></p>\n\t<q>\n\t\t<s/>\n\t</q>\n</r>" << Lines{0, 3}
            << Lines{5, 6};
    }

    void layout()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QString, text);
        QFETCH(Lines, starts);
        QFETCH(Lines, ends);
        SourceTab tab;
        QVERIFY(tab.open(xml));
        tab.enter();
        QCOMPARE(tab.view->text(), text);
        QCOMPARE(tab.view->blockStartLines(), starts);
        QCOMPARE(tab.view->blockEndLines(), ends);
        QVERIFY(!tab.doc->isModified());
        QVERIFY(!tab.doc->IsContentChanged());
    }

    // The text shown parses back into the DOM it came from, and a save of it opens as itself.
    void roundTrip_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::newRow("inner namespaces")
            << QByteArray("<r xmlns='urn:r' xmlns:q='urn:q'><p:x xmlns:p='urn:p' p:at='1'><y xmlns='urn:y'><q:z/></y>"
                          "<p:w xmlns:p='urn:other'/></p:x><z/></r>");
        QTest::newRow("mixed content") << QByteArray(
            "<doc><p>Hello <b>bold <i>and</i> more</b> again</p><p>x<!--c-->y<![CDATA[<z>]]></p><q> <b/> </q></doc>");
        QTest::newRow("entities") << QByteArray("<!DOCTYPE a [<!ENTITY e \"some &amp; text\"><!ENTITY f \"<b>f</b>\">]>"
                                                "<a><t>&e;</t><u>x &e; y</u><v>&f;</v><w at='&e;'/></a>");
        QTest::newRow("root named version")
            << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<version encoding='x'><standalone/></version>");
        QTest::newRow("comments, CDATA, PIs")
            << QByteArray("<?xml version=\"1.0\"?><!--top--><?pi data?><a><!--\n one\n two\n--><b><![CDATA[ a ]] b "
                          "]]></b><?q?></a><!--end-->");
        QTest::newRow("non-ASCII") << QByteArray("<a \xc3\xa9t\xc3\xa9='\xe2\x82\xac'><b>\xc3\xbc</b></a>");
        QTest::newRow("Latin-1 file") << QByteArray(
            "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<a \xe9t\xe9='\xe0'><b>\xfc</b></a>");
        QTest::newRow("white space under xml:space")
            << QByteArray("<r><p xml:space='preserve'> <b/>\t<c> </c> </p><q xml:space='preserve'>  </q>"
                          "<s xml:space='preserve'><t><u xml:space='default'> <v/> </u> <w/></t></s><x> <y/> </x></r>");
        QTest::newRow("CDATA and comments alone in their elements")
            << QByteArray("<r>\n  <p><![CDATA[x <\n  y]]></p>\n  <c><!--c--></c>\n  <q a=\"1\"/>\n</r>");
        QTest::newRow("root under xml:space")
            << QByteArray("<r xml:space='preserve'>\n  <a> <b/> </a>\n  <c xml:space='default'> <d/> </c>\n</r>");
    }

    void roundTrip()
    {
        QFETCH(QByteArray, xml);
        SourceTab tab;
        const QString path = tab.write(QStringLiteral("doc.xml"), xml);
        QVERIFY(tab.open(path));
        const QString loaded = tab.domStructure();
        tab.enter();
        const QString shown = tab.view->text();
        // As after typing: the text is the current copy and goes back into the DOM.
        tab.doc->SetContentChanged(true);
        QVERIFY(tab.leave());
        QCOMPARE(tab.domStructure(), loaded);
        QVERIFY(tab.prompts.texts().isEmpty());

        tab.enter();
        tab.doc->setModifiedFlag(true);
        tab.doc->OnFileSave();
        QVERIFY(!tab.doc->isModified());
        QVERIFY(tab.open(path));
        QCOMPARE(tab.domStructure(), loaded);
        tab.enter();
        QCOMPARE(tab.view->text(), shown);
    }

    // Entering writes the text anew only after the DOM changed; it is never a user edit.
    void enteringWritesTheTextOnlyWhenNeeded()
    {
        SourceTab tab;
        QVERIFY(tab.open(QByteArray("<a><b/></a>")));
        tab.enter();
        tab.view->setCursorPosition(1, 2);
        tab.doc->m_nActiveView = TreeViewTab;
        tab.enter();
        QCOMPARE(tab.caretLine(), 1);

        // A tree edit: the DOM changes and the document is modified.
        tab.doc->GetDom()->documentElement()->appendChild(tab.doc->GetDom()->createElement(QStringLiteral("c")));
        tab.doc->setModifiedFlag(true);
        tab.enter();
        QCOMPARE(tab.view->text(), QStringLiteral("<a>\n\t<b/>\n\t<c/>\n</a>"));
        tab.view->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0L, -1L);
        QCOMPARE(tab.view->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, 1UL), long(QsciLexerHTML::Tag));
        QVERIFY(tab.doc->isModified());
        QVERIFY(!tab.view->isUndoAvailable());
        // Undoing back to the written text is no return to the saved file.
        QTest::keyClicks(tab.view, QStringLiteral("x"));
        tab.view->undo();
        QVERIFY(tab.doc->isModified());

        // Format 0: the DOM's own serialisation.
        tab.preferences.m_bFormatSource = false;
        tab.doc->setModifiedFlag(false);
        tab.doc->SetContentChanged(true);
        tab.enter();
        QCOMPARE(tab.view->text(), QStringLiteral("<a><b/><c/></a>"));
        QVERIFY(!tab.doc->isModified());
        QVERIFY(!tab.doc->title().endsWith(QLatin1String(" *")));
    }

    // A file whose DOM loads whole is not read into the text at open; the text written on entry
    // still has the file's line ends and encoding, down to a malformed text saved as it stands.
    void fileTextIsNotHeldUntilShown()
    {
        SourceTab tab;
        QVERIFY(tab.open(QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<a>\r\n<b>\xe9</b></a>\r\n")));
        QVERIFY(tab.doc->buffer().isEmpty());
        QVERIFY(!tab.doc->isModified());
        tab.enter();
        QCOMPARE(tab.view->text(1), QStringLiteral("<a>\r\n"));
        QCOMPARE(tab.doc->buffer().format().encoding, QByteArray("ISO-8859-1"));
        QCOMPARE(tab.doc->buffer().format().newLineEol, tc::Eol::CrLf);
        QVERIFY(!tab.doc->isModified());

        tab.doc->m_nActiveView = SourceViewTab;
        tab.type(QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<a>\xe9"));
        tab.prompts.add(Answer::Ok);
        tab.prompts.add(Answer::Yes);
        tab.doc->OnFileSave();
        QCOMPARE(SourceTab::read(tab.doc->pathName()),
                 QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<a>\xe9"));
    }

    // A text that does not parse keeps the user on the tab at the error line, the edit and
    // the old DOM whole.
    void leavingWithErrors_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("line");
        QTest::newRow("unclosed element") << "<a>\n<b>\n</a>" << 3;
        QTest::newRow("doubled attribute") << "<a>\n\n<b x='1' x='2'/></a>" << 3;
        QTest::newRow("undefined entity") << "<a>\n&nowhere;</a>" << 2;
        QTest::newRow("text after the root") << "<a/>\n\n\njunk" << 4;
    }

    void leavingWithErrors()
    {
        QFETCH(QString, text);
        QFETCH(int, line);
        SourceTab tab;
        QVERIFY(tab.open(QByteArray("<a><b/></a>")));
        tab.enter();
        const QByteArray before = tab.domText();
        tab.doc->m_nActiveView = SourceViewTab;
        tab.type(text);
        QVERIFY(tab.doc->isModified());
        QVERIFY(!tab.leave());
        QCOMPARE(tab.prompts.texts().size(), 1);
        QCOMPARE(tab.caretLine(), line - 1);
        QCOMPARE(tab.view->selectedText(), text.split(QLatin1Char('\n')).at(line - 1));
        QCOMPARE(tab.view->text(), text);
        QCOMPARE(tab.domText(), before);
        // Coming back to the window changes nothing; the automation's refresh keeps the edit.
        tab.view->onActivateView(true, tab.view, tab.view);
        tab.view->UpdateTextFromDOM();
        QCOMPARE(tab.view->text(), text);
        QCOMPARE(tab.doc->m_nActiveView, int(SourceViewTab));
    }

    // An edit in the source tab beside a CDATA section leaves the section's element as it was:
    // the line breaks of the layout never become its text.
    void editBesideACdataSectionKeepsItsElement()
    {
        SourceTab tab;
        QVERIFY(tab.open(QByteArray("<r>\n  <p><![CDATA[x <\n  y]]></p>\n  <q a=\"1\"/>\n</r>")));
        tab.enter();
        tab.doc->m_nActiveView = SourceViewTab;
        tab.type(tab.view->text().replace(QStringLiteral("a=\"1\""), QStringLiteral("a=\"3\"")));
        tab.doc->OnFileSave();
        QVERIFY(!tab.doc->isModified());
        const dom::DocumentPtr saved = dom::Document::create();
        saved->setPreserveWhiteSpace(true);
        QVERIFY(saved->load(tab.doc->pathName()));
        QCOMPARE(saved->selectSingleNode(QStringLiteral("/r/q/@a"))->nodeValue(), QStringLiteral("3"));
        const dom::NodePtr p = saved->selectSingleNode(QStringLiteral("/r/p"));
        QCOMPARE(p->childNodes()->length(), 1L);
        QCOMPARE(p->firstChild()->nodeValue(), QStringLiteral("x <\n  y"));
    }

    // Saving a malformed text never writes the old DOM: No keeps the file, Yes writes the text.
    void savingAMalformedText()
    {
        SourceTab tab;
        QVERIFY(tab.open(QByteArray("<a><b/></a>")));
        tab.enter();
        tab.doc->m_nActiveView = SourceViewTab;
        tab.type(QStringLiteral("<a>\n<b>\n</a>"));
        tab.prompts.add(Answer::Ok);
        tab.prompts.add(Answer::No);
        tab.doc->OnFileSave();
        QCOMPARE(SourceTab::read(tab.doc->pathName()), QByteArray("<a><b/></a>"));
        QVERIFY(tab.doc->isModified());
        QCOMPARE(tab.view->text(), QStringLiteral("<a>\n<b>\n</a>"));
        tab.prompts.add(Answer::Ok);
        tab.prompts.add(Answer::Yes);
        tab.doc->OnFileSave();
        QCOMPARE(SourceTab::read(tab.doc->pathName()), QByteArray("<a>\n<b>\n</a>"));
    }

    // A document made from a DTD gets its DOCTYPE in the text, whatever the format, and the
    // DOCTYPE reaches the DOM when the tab is left.
    void doctypeOfADocumentFromADtd_data()
    {
        QTest::addColumn<bool>("format");
        QTest::newRow("indented") << true;
        QTest::newRow("as the DOM writes it") << false;
    }

    void doctypeOfADocumentFromADtd()
    {
        QFETCH(bool, format);
        SourceTab tab;
        tab.preferences.m_bFormatSource = format;
        const QString dtd = tab.write(QStringLiteral("list.dtd"), "<!ELEMENT list (item*)><!ELEMENT item EMPTY>");
        QVERIFY(tab.open(QByteArray("<list><item/></list>")));
        tab.doc->m_bInsertDoctype = true;
        tab.doc->m_strDtdFile = dtd;
        tab.enter();
        QCOMPARE(tab.view->text(0), QStringLiteral("<!DOCTYPE list SYSTEM '%1'>\n").arg(dtd));
        QVERIFY(!tab.doc->m_bInsertDoctype);
        QVERIFY(tab.leave());
        QVERIFY(tab.domText().startsWith("<!DOCTYPE list SYSTEM"));
    }

    // What the text refers to may be broken: the message and the line, nothing lost.
    void brokenReferences()
    {
        SourceTab tab;
        tab.preferences.m_bValidateOnLoad = true;
        tab.write(QStringLiteral("bad.dtd"), "<!ELEMENT a (b>");
        QVERIFY(tab.open(QByteArray("<a/>")));
        tab.enter();
        tab.doc->m_nActiveView = SourceViewTab;
        const QString badDtd = QStringLiteral("<!DOCTYPE a SYSTEM 'bad.dtd'>\n<a/>");
        tab.type(badDtd);
        QVERIFY(!tab.leave());
        QCOMPARE(tab.prompts.texts().size(), 1);
        QCOMPARE(tab.view->text(), badDtd);

        const QString missing = QStringLiteral("<!DOCTYPE a [<!ENTITY e SYSTEM 'missing.ent'>]>\n<a>&e;</a>");
        tab.type(missing);
        QVERIFY(!tab.leave());
        QCOMPARE(tab.prompts.texts().size(), 2);
        QCOMPARE(tab.view->text(), missing);
    }

    // A file with a layout of its own shows it in the tab, whatever Format says; an edit of the
    // text changes only its line of the file.
    void aFileShowsItsOwnLayout_data()
    {
        QTest::addColumn<int>("fixture");
        QTest::addColumn<bool>("format");
        for (qsizetype i = 0; i < layoutFixtures().size(); ++i) {
            QTest::addRow("%s, Format on", layoutFixtures()[i].name) << int(i) << true;
            QTest::addRow("%s, Format off", layoutFixtures()[i].name) << int(i) << false;
        }
    }

    void aFileShowsItsOwnLayout()
    {
        QFETCH(int, fixture);
        QFETCH(bool, format);
        const LayoutFixture &file = layoutFixtures()[fixture];
        SourceTab tab;
        tab.preferences.m_bFormatSource = format;
        tab.write(QStringLiteral("fonts.dtd"), layoutFixtureDtd());
        QVERIFY(tab.open(file.text));
        tab.enter();
        QCOMPARE(tab.view->text().toUtf8(), QByteArray(file.text).remove(0, file.text.startsWith("\xEF\xBB\xBF") ? 3 : 0));
        tab.doc->m_nActiveView = SourceViewTab;
        const QString typed = u'>' + file.leafText + u'<';
        tab.type(tab.view->text().replace(typed, QStringLiteral(">Kettle<")));
        tab.doc->OnFileSave();
        QVERIFY(!tab.doc->isModified());
        QCOMPARE(SourceTab::read(tab.doc->pathName()), QByteArray(file.text).replace(typed.toUtf8(), ">Kettle<"));
    }

    // A file written without line breaks is formatted in the tab when Format says so, but saves
    // as it was until the user edits the text; a Format XML the user asks for is saved.
    void aFormattedTextSavesAsTheFileUntilEdited()
    {
        const QByteArray file = "<shelf><item code=\"a1\"><name>Teapot</name></item></shelf>";
        SourceTab tab;
        QVERIFY(tab.open(file));
        tab.enter();
        const QString formatted = QStringLiteral("<shelf>\n\t<item code=\"a1\">\n\t\t<name>Teapot</name>\n\t</item>\n</shelf>");
        QCOMPARE(tab.view->text(), formatted);
        tab.doc->m_nActiveView = SourceViewTab;
        const QString copy = tab.write(QStringLiteral("copy.xml"), "");
        QVERIFY(tab.doc->SaveXml(copy));
        QCOMPARE(SourceTab::read(copy), file);

        tab.type(QStringLiteral("<shelf>\n<item code=\"a1\"><name>Teapot</name></item></shelf>"));
        QVERIFY(tab.view->onCommand(source::cmd::FormatXml));
        QVERIFY(tab.doc->isModified());
        tab.doc->OnFileSave();
        QCOMPARE(SourceTab::read(tab.doc->pathName()), formatted.toUtf8());
    }

    // Check Well Formedness and Format XML parse even an unchanged text.
    void checkAndFormat()
    {
        SourceTab tab;
        QVERIFY(tab.open(QByteArray("<a><b/></a>")));
        tab.enter();
        QVERIFY(tab.view->onCommand(source::cmd::CheckWellFormed));
        QCOMPARE(tab.prompts.texts(), QStringList{QStringLiteral("XML data is well formed")});

        tab.type(QStringLiteral("<a><b>x</b>   <c/></a>"));
        QVERIFY(tab.view->onCommand(source::cmd::FormatXml));
        QCOMPARE(tab.view->text(), QStringLiteral("<a>\n\t<b>x</b>\n\t<c/>\n</a>"));

        tab.type(QStringLiteral("<a>\n<b></a>"));
        QVERIFY(tab.view->onCommand(source::cmd::FormatXml));
        QCOMPARE(tab.prompts.texts().size(), 3);
        QCOMPARE(tab.prompts.texts().last(), QStringLiteral("Format failed due to invalid XML"));
        QCOMPARE(tab.view->text(), QStringLiteral("<a>\n<b></a>"));
        QCOMPARE(tab.caretLine(), 1);
    }
};

LEXARA_TEST(TestSourceView);
#include "tst_sourceview.moc"
