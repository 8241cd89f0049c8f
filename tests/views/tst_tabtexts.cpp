#include "tests/views/XmlTabsFixture.h"

#include "documents/XmlDocumentCommandIds.h"
#include "documents/XmlDocumentServices.h"
#include "editor/kit/EditorKit.h"
#include "platform/framework/FileDialogs.h"
#include "platform/framework/PromptScript.h"
#include "platform/framework/StringTable.h"
#include "tests/support/TestMain.h"
#include "views/source/SourceCommandIds.h"
#include "xmlutil/dom/HVXmlDom.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QTest>
#include <Qsci/qscilexerhtml.h>

namespace {

using Answer = fw::Prompt::Answer;

const QByteArray kXml = "<?xml version=\"1.0\"?>\n<!DOCTYPE books SYSTEM \"books.dtd\">\n<books><book/></books>\n";
const QByteArray kDtd = "<!ELEMENT books (book*)>\r\n<!ELEMENT book EMPTY>\r\n";
const QByteArray kXsd =
    "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:element name=\"books\"/></xs:schema>";

// A metadata document in a namespace of its own whose schema imports another, as SAML's does.
const QByteArray kMetadata = "<md:EntityDescriptor xmlns:md=\"urn:example:metadata\" "
                             "xmlns:ds=\"urn:example:signature\" "
                             "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                             "xsi:schemaLocation=\"urn:example:metadata md.xsd\" entityID=\"idp\">"
                             "<ds:KeyInfo>key</ds:KeyInfo></md:EntityDescriptor>\n";
const QByteArray kMetadataXsd =
    "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" xmlns:ds=\"urn:example:signature\" "
    "targetNamespace=\"urn:example:metadata\" elementFormDefault=\"qualified\">"
    "<xs:import namespace=\"urn:example:signature\" schemaLocation=\"ds.xsd\"/>"
    "<xs:element name=\"EntityDescriptor\"><xs:complexType><xs:sequence><xs:element ref=\"ds:KeyInfo\"/>"
    "</xs:sequence><xs:attribute name=\"entityID\" type=\"xs:string\"/></xs:complexType></xs:element>"
    "</xs:schema>";
const QByteArray kSignatureXsd = "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
                                 "targetNamespace=\"urn:example:signature\" elementFormDefault=\"qualified\">"
                                 "<xs:element name=\"KeyInfo\" type=\"xs:string\"/></xs:schema>";

// Generators that count their calls: a fixed schema, and the DTD text the test sets.
struct CountingServices : XmlDocumentServices
{
    bool GenerateSchema(const dom::DocumentPtr &, int, dom::DocumentPtr &schema) override
    {
        ++schemas;
        HVXmlDom::CreateDOMDocument(schema);
        int line = -1;
        int linePos = -1;
        HVXmlDom::LoadXMLString(schema, QString::fromUtf8(kXsd), line, linePos);
        return true;
    }
    bool GenerateDtd(const dom::DocumentPtr &, dom::DocumentPtr &, QString &text, bool quiet) override
    {
        text = dtdText;
        return !quiet;
    }
    static inline int schemas = 0;
    static inline QString dtdText;
};

struct ServicesInstalled
{
    ServicesInstalled()
    {
        CountingServices::schemas = 0;
        XmlDocumentServices::install(std::make_unique<CountingServices>());
    }
    ~ServicesInstalled() { XmlDocumentServices::install(nullptr); }
};

// A change the user makes in the tab's text.
void edit(QsciScintilla *view, const QString &text)
{
    view->selectAll();
    view->replaceSelectedText(text);
}

// The menu's items as shown, "-" for a separator, "(grey)" after a disabled item and a
// pop-up's items in brackets behind its text.
QStringList itemsOf(const QMenu &menu)
{
    QStringList items;
    for (const QAction *action : menu.actions()) {
        if (action->isSeparator())
            items.append("-");
        else if (action->menu())
            items.append(action->text() + " [" + itemsOf(*action->menu()).join(", ") + "]");
        else
            items.append(action->text() + (action->isEnabled() ? "" : " (grey)"));
    }
    return items;
}

template <class View>
QStringList itemsOf(View *view)
{
    std::unique_ptr<QMenu> menu(view->createContextMenu());
    return itemsOf(*menu);
}

QString label(CLexaraDoc *doc, int index)
{
    return XmlTabsFixture::frameOf(doc).GetTabLabel(index);
}

} // namespace

class TestTabTexts : public QObject
{
    Q_OBJECT

private slots:
    // The schema tab shows nothing until a schema exists; Generate makes one once and marks
    // the tab; typing keeps it marked, and a second Generate changes nothing.
    void schemaGeneratedOnce()
    {
        XmlTabsFixture files;
        ServicesInstalled services;
        CLexaraDoc *doc = files.open(files.write("books.xml", kXml));
        auto *schema = XmlTabsFixture::tab<CSchemaView>(doc, SchemaViewTab);
        doc->GetWindow()->ActivateTab(SchemaViewTab);
        QVERIFY(schema->text().isEmpty());
        QCOMPARE(CountingServices::schemas, 0);
        QCOMPARE(label(doc, SchemaViewTab), "SchemaView");

        QVERIFY(schema->onCommand(app::cmd::GenerateSchema));
        QVERIFY(schema->text().contains("xs:element name=\"books\""));
        QCOMPARE(label(doc, SchemaViewTab), "SchemaView *");
        QVERIFY(doc->isModified());

        edit(schema, schema->text() + "<!-- mine -->");
        schema->onCommand(app::cmd::GenerateSchema);
        QCOMPARE(CountingServices::schemas, 1);
        QVERIFY(schema->text().endsWith("<!-- mine -->"));
    }

    // A schema replaced (generated from another tab, or by validation) while the text has
    // unsaved edits: the user is asked before the text is written anew.
    void replacedSchemaAsksFirst()
    {
        XmlTabsFixture files;
        ServicesInstalled services;
        fw::PromptScript prompts({Answer::Cancel, Answer::No});
        CLexaraDoc *doc = files.open(files.write("books.xml", kXml));
        auto *schema = XmlTabsFixture::tab<CSchemaView>(doc, SchemaViewTab);
        doc->GetWindow()->ActivateTab(SchemaViewTab);
        schema->onCommand(app::cmd::GenerateSchema);
        edit(schema, "<mine/>");
        doc->GetWindow()->ActivateTab(TreeViewTab);

        doc->GenerateSchemaDom();
        doc->GetWindow()->ActivateTab(SchemaViewTab);
        QCOMPARE(schema->text(), "<mine/>");
        doc->GetWindow()->ActivateTab(TreeViewTab);
        doc->GetWindow()->ActivateTab(SchemaViewTab);
        QVERIFY(schema->text().contains("xs:schema"));
        QCOMPARE(prompts.texts(), QStringList(2, fw::StringTable::text(61546)));
    }

    // The schema shows as the source tab lays out a DOM; Format XML reads the edited text into
    // a new schema and shows that laid out; a text that does not parse says so and leaves the
    // text and the schema as they were. Typing gets the source tab's aids and marks the tab.
    void schemaFormatAndTyping()
    {
        XmlTabsFixture files;
        ServicesInstalled services;
        fw::PromptScript prompts;
        CLexaraDoc *doc = files.open(files.write("books.xml", kXml));
        auto *schema = XmlTabsFixture::tab<CSchemaView>(doc, SchemaViewTab);
        doc->GetWindow()->ActivateTab(SchemaViewTab);
        schema->onCommand(app::cmd::GenerateSchema);
        QCOMPARE(
            schema->text(),
            "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">\n\t<xs:element name=\"books\"/>\n</xs:schema>");
        schema->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0L, -1L);
        QCOMPARE(schema->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, 1L), long(QsciLexerHTML::Tag));

        edit(schema, "<s><a>x</a><b/></s>");
        QVERIFY(schema->onCommand(source::cmd::FormatXml));
        QCOMPARE(schema->text(), "<s>\n\t<a>x</a>\n\t<b/>\n</s>");
        const dom::DocumentPtr formatted = doc->GetSchemaDom(false);
        QCOMPARE(formatted->documentElement()->nodeName(), "s");
        QCOMPARE(label(doc, SchemaViewTab), "SchemaView *");

        edit(schema, "<s><a></s>");
        schema->onCommand(source::cmd::FormatXml);
        QCOMPARE(schema->text(), "<s><a></s>");
        QVERIFY(doc->GetSchemaDom(false) == formatted);
        QCOMPARE(prompts.requests().size(), 1);
        QVERIFY(prompts.texts().first().contains("Line No."));

        // The unsaved text is given up for the file's.
        prompts.add(Answer::No);
        schema->LoadSchemaFile(files.write("books.xsd", kXsd));
        QVERIFY(!schema->IsMarked());
        schema->setCursorPosition(schema->lines() - 1, schema->text(schema->lines() - 1).size());
        QTest::keyClicks(schema, "<x>");
        QVERIFY(schema->text().endsWith("<x></x>"));
        QCOMPARE(label(doc, SchemaViewTab), "SchemaView *");
    }

    // Save writes the schema file the document loaded and unmarks; without one it asks where,
    // proposing the document's name with ".xsd"; a cancelled dialog writes nothing and keeps
    // the mark.
    void schemaSave()
    {
        XmlTabsFixture files;
        fw::FileDialogScript dialogs;
        CLexaraDoc *doc = files.open(files.write("books.xml", kXml));
        auto *schema = XmlTabsFixture::tab<CSchemaView>(doc, SchemaViewTab);
        doc->GetWindow()->ActivateTab(SchemaViewTab);
        edit(schema, "<s/>");
        QCOMPARE(label(doc, SchemaViewTab), "SchemaView *");

        QVERIFY(!schema->OnFileSave());
        QCOMPARE(dialogs.requests().size(), 1);
        QCOMPARE(dialogs.requests().first().path, files.dir.filePath("books.xsd"));
        QCOMPARE(dialogs.requests().first().filter, "Schema Files (*.xsd)|*.xsd|");
        QVERIFY(schema->IsMarked());

        doc->m_strSchemaFile = files.dir.filePath("own.xsd");
        QVERIFY(schema->onCommand(fw::cmd::FileSave));
        QCOMPARE(XmlTabsFixture::read(doc->m_strSchemaFile), "<s/>");
        QCOMPARE(label(doc, SchemaViewTab), "SchemaView");
        QVERIFY(!doc->isModified());
    }

    // Loading a schema file shows it and makes it the document's schema, unmarked; a missing
    // or broken file says so and keeps the text and the schema as they were.
    void loadSchemaFile()
    {
        XmlTabsFixture files;
        fw::PromptScript prompts;
        CLexaraDoc *doc = files.open(files.write("books.xml", kXml));
        auto *schema = XmlTabsFixture::tab<CSchemaView>(doc, SchemaViewTab);
        doc->GetWindow()->ActivateTab(SchemaViewTab);
        schema->LoadSchemaFile(files.write("books.xsd", kXsd));
        QVERIFY(schema->text().contains("xs:element"));
        const dom::DocumentPtr loaded = doc->GetSchemaDom(false);
        QVERIFY(loaded);
        QVERIFY(!schema->IsMarked());
        QVERIFY(doc->m_strSchemaFile.isEmpty());

        for (const QString &bad : {files.dir.filePath("missing.xsd"), files.write("broken.xsd", "<xs:schema>")}) {
            schema->LoadSchemaFile(bad);
            QVERIFY(schema->text().contains("xs:element"));
            QVERIFY(doc->GetSchemaDom(false) == loaded);
        }
        QCOMPARE(prompts.requests().size(), 2);
    }

    void closeQuestion_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QList<Answer>>("answers");
        QTest::addColumn<bool>("hasPath");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("written");
        for (int tab : {int(SchemaViewTab), int(DTDViewTab)}) {
            const QByteArray name = tab == SchemaViewTab ? "schema: " : "DTD: ";
            QTest::newRow(name + "Cancel") << tab << QList{Answer::Cancel} << true << false << false;
            QTest::newRow(name + "No") << tab << QList{Answer::No} << true << true << false;
            QTest::newRow(name + "Yes") << tab << QList{Answer::Yes} << true << true << true;
            // Save As cancelled: nothing written, so the document stays open.
            QTest::newRow(name + "Yes, no file, dialog cancelled")
                << tab << QList{Answer::Yes} << false << false << false;
        }
    }

    // Closing a document whose tab holds unsaved text asks the tab's question first.
    void closeQuestion()
    {
        QFETCH(int, tab);
        QFETCH(QList<Answer>, answers);
        QFETCH(bool, hasPath);
        QFETCH(bool, closes);
        QFETCH(bool, written);
        XmlTabsFixture files;
        fw::FileDialogScript dialogs;
        files.write("books.dtd", kDtd);
        CLexaraDoc *doc = files.open(files.write("books.xml", kXml));
        // A DTD named by an address has no local file to write.
        doc->m_strDtdFile = hasPath ? "books.dtd" : "http://example.com/books.dtd";
        const QString target = files.dir.filePath(tab == SchemaViewTab ? "books.xsd" : "books.dtd");
        if (tab == SchemaViewTab && hasPath)
            doc->m_strSchemaFile = target;
        doc->GetWindow()->ActivateTab(tab);
        auto *view = XmlTabsFixture::tab<tc::SyntaxView>(doc, tab);
        edit(view, "<!-- edited -->");

        fw::PromptScript prompts(answers);
        QCOMPARE(doc->queryClose(), closes);
        QCOMPARE(prompts.texts(), QStringList{fw::StringTable::text(tab == SchemaViewTab ? 61546 : 61547)});
        QCOMPARE(XmlTabsFixture::read(target) == "<!-- edited -->", written);
    }

    // Typing marks the DTD tab; Save writes the document's DTD file and unmarks; another open
    // document naming the same file reads it again, and asks first when its own text is unsaved.
    void dtdSaveReloadsOtherWindows()
    {
        XmlTabsFixture files;
        const QString dtdPath = files.write("books.dtd", kDtd);
        CLexaraDoc *first = files.open(files.write("a.xml", kXml));
        CLexaraDoc *second = files.open(files.write("b.xml", kXml));
        CLexaraDoc *third = files.open(files.write("c.xml", kXml));
        for (CLexaraDoc *doc : {first, second, third}) {
            doc->m_strDtdFile = "books.dtd";
            doc->GetWindow()->ActivateTab(DTDViewTab);
        }
        auto *dtd = XmlTabsFixture::tab<CDTDView>(first, DTDViewTab);
        QCOMPARE(dtd->text().toUtf8(), kDtd);
        edit(XmlTabsFixture::tab<CDTDView>(third, DTDViewTab), "<!-- third's own -->");

        edit(dtd, "<!ELEMENT books ANY>\r\n");
        QCOMPARE(label(first, DTDViewTab), "DTDView *");
        fw::PromptScript prompts({Answer::No});
        QVERIFY(dtd->OnFileSave());
        QCOMPARE(XmlTabsFixture::read(dtdPath), "<!ELEMENT books ANY>\r\n");
        QCOMPARE(label(first, DTDViewTab), "DTDView");
        QCOMPARE(XmlTabsFixture::tab<CDTDView>(second, DTDViewTab)->text(), "<!ELEMENT books ANY>\r\n");
        QCOMPARE(XmlTabsFixture::tab<CDTDView>(third, DTDViewTab)->text(), "<!-- third's own -->");
        QCOMPARE(prompts.requests().size(), 1);
    }

    // Save As writes elsewhere and clears the mark; the next Save still writes the document's
    // own DTD file.
    void dtdSaveAsKeepsOwnFile()
    {
        XmlTabsFixture files;
        const QString dtdPath = files.write("books.dtd", kDtd);
        const QString elsewhere = files.dir.filePath("copy.dtd");
        fw::FileDialogScript dialogs({elsewhere});
        CLexaraDoc *doc = files.open(files.write("books.xml", kXml));
        doc->m_strDtdFile = "books.dtd";
        doc->GetWindow()->ActivateTab(DTDViewTab);
        auto *dtd = XmlTabsFixture::tab<CDTDView>(doc, DTDViewTab);
        edit(dtd, "<!-- 1 -->");
        QVERIFY(dtd->onCommand(fw::cmd::FileSaveAs));
        QCOMPARE(dialogs.requests().first().path, dtdPath);
        QCOMPARE(XmlTabsFixture::read(elsewhere), "<!-- 1 -->");
        QVERIFY(!dtd->IsMarked());
        edit(dtd, "<!-- 2 -->");
        QVERIFY(dtd->OnFileSave());
        QCOMPARE(XmlTabsFixture::read(dtdPath), "<!-- 2 -->");
    }

    void dtdSaveGoesThroughSaveAs_data()
    {
        QTest::addColumn<QString>("dtdName");
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("outside the document's folder") << "../outside.dtd" << false;
        QTest::newRow("absolute path") << "%1/outside.dtd" << false;
        QTest::newRow("read-only file") << "books.dtd" << true;
    }

    // A DTD file that Save may not write without asking: the user picks the file (here:
    // cancels), the named file stays as it was and the text keeps its mark.
    void dtdSaveGoesThroughSaveAs()
    {
        QFETCH(QString, dtdName);
        QFETCH(bool, readOnly);
        XmlTabsFixture files;
        QTemporaryDir documents(files.dir.filePath("docs-XXXXXX"));
        const QString name = dtdName.contains("%1") ? dtdName.arg(files.dir.path()) : dtdName;
        const QString dtdPath = QDir::isAbsolutePath(name) ? name : QDir::cleanPath(documents.filePath(name));
        QFile dtdFile(dtdPath);
        QVERIFY(dtdFile.open(QIODevice::WriteOnly));
        dtdFile.write(kDtd);
        dtdFile.close();
        if (readOnly)
            dtdFile.setPermissions(QFile::ReadOwner);
        const QString xmlPath = documents.filePath("books.xml");
        QFile xml(xmlPath);
        QVERIFY(xml.open(QIODevice::WriteOnly));
        xml.write(kXml);
        xml.close();
        fw::FileDialogScript dialogs;
        fw::PromptScript prompts;
        CLexaraDoc *doc = files.open(xmlPath);
        doc->m_strDtdFile = name;
        doc->GetWindow()->ActivateTab(DTDViewTab);
        auto *dtd = XmlTabsFixture::tab<CDTDView>(doc, DTDViewTab);
        QCOMPARE(dtd->text().toUtf8(), kDtd);
        edit(dtd, "<!-- not here -->");
        QVERIFY(!dtd->OnFileSave());
        QCOMPARE(dialogs.requests().size(), 1);
        QCOMPARE(dialogs.requests().first().path, dtdPath);
        QCOMPARE(XmlTabsFixture::read(dtdPath), kDtd);
        QVERIFY(dtd->IsMarked());
        QCOMPARE(prompts.texts().size(), readOnly ? 1 : 0);
    }

    // A generated text replaces the tab's text and marks it; its lines end at CR (with an LF
    // after it), a lone LF stays inside its line, as the saved bytes show.
    void generatedDtdText()
    {
        XmlTabsFixture files;
        ServicesInstalled services;
        fw::FileDialogScript dialogs({files.dir.filePath("out.dtd")});
        CountingServices::dtdText = "one\r\ntwo\rthree\nfour";
        CLexaraDoc *doc = files.open(files.write("plain.xml", "<books/>"));
        doc->GetWindow()->ActivateTab(DTDViewTab);
        auto *dtd = XmlTabsFixture::tab<CDTDView>(doc, DTDViewTab);
        QVERIFY(dtd->text().isEmpty());
        doc->OnGenerateDtd();
        QCOMPARE(label(doc, DTDViewTab), "DTDView *");
        QVERIFY(dtd->OnFileSaveAs());
        QCOMPARE(XmlTabsFixture::read(files.dir.filePath("out.dtd")), "one\r\ntwo\r\nthree\nfour");
    }

    // A document whose DOCTYPE name says it is described by a schema shows no DTD file.
    void schemaDocumentShowsNoDtd()
    {
        XmlTabsFixture files;
        files.write("books.dtd", kDtd);
        CLexaraDoc *doc = files.open(files.write("books.xml", kXml));
        doc->m_strDtdFile = "books.dtd";
        doc->m_strDoctypeName = "XML Schema";
        doc->GetWindow()->ActivateTab(DTDViewTab);
        QVERIFY(XmlTabsFixture::tab<CDTDView>(doc, DTDViewTab)->text().isEmpty());
    }

    // The right-click menus: the tab's own commands above the clipboard's; the DTD tab offers
    // Save As only with text, the schema tab greys it while empty.
    void contextMenus()
    {
        XmlTabsFixture files;
        QApplication::clipboard()->setText("pasted");
        CLexaraDoc *doc = files.open(files.write("books.xml", kXml));
        auto *dtd = XmlTabsFixture::tab<CDTDView>(doc, DTDViewTab);
        const QStringList clipboard{"-", "Cu&t (grey)",        "&Copy (grey)",  "&Paste",
                                    "-", "Select A&ll (grey)", "&Delete (grey)"};
        QCOMPARE(itemsOf(dtd), QStringList{"Generate &DTD\tCtrl+J"} + clipboard);
        QCOMPARE(itemsOf(XmlTabsFixture::tab<CSchemaView>(doc, SchemaViewTab)),
                 (QStringList{"Generate &Schema", "L&oad Schema...", "Save &As... (grey)", "-",
                              "Check &Well Formedness (grey)", "&Format XML", "-", "Cu&t (grey)", "&Copy (grey)",
                              "&Paste", "-", "Select A&ll (grey)", "&Delete (grey)", "-", "Disable Autocomplete",
                              "&Outlining [&Expand All, &Collapse All]", "Toggle Line &Numbers"}));

        edit(dtd, "<!ELEMENT a ANY>");
        dtd->selectAll();
        QCOMPARE(itemsOf(dtd), (QStringList{"Generate &DTD\tCtrl+J", "Save &As...", "-", "Cu&t", "&Copy", "&Paste", "-",
                                            "Select A&ll", "&Delete"}));
    }

    // The tree's insert commands are greyed (and do nothing) while the DTD tab is active.
    void treeInsertsGreyed()
    {
        XmlTabsFixture files;
        CLexaraDoc *doc = files.open(files.write("books.xml", kXml));
        auto *dtd = XmlTabsFixture::tab<CDTDView>(doc, DTDViewTab);
        for (fw::CommandId id : {32817, 32818, 32819, 32820, 32821, 32851, 32852}) {
            fw::CommandState state;
            state.enabled = true;
            QVERIFY(dtd->onUpdateCommand(id, state));
            QVERIFY2(!state.enabled, qPrintable(QString::number(id)));
        }
    }

    // The schema that validated the document shows in the schema tab, unmarked: the one its
    // hints name when it validates as it loads, or the one chosen for Validate, at once in the
    // active tab.
    void schemaUsedForValidationShows()
    {
        XmlTabsFixture files;
        fw::PromptScript prompts;
        files.write("ds.xsd", kSignatureXsd);
        const QString metadataXsd = files.write("md.xsd", kMetadataXsd);
        files.preferences.m_bValidateOnLoad = true;
        CLexaraDoc *loaded = files.open(files.write("idp.xml", kMetadata));
        QVERIFY(loaded);
        QCOMPARE(prompts.texts(), QStringList());
        loaded->GetWindow()->ActivateTab(SchemaViewTab);
        QVERIFY(XmlTabsFixture::tab<CSchemaView>(loaded, SchemaViewTab)->text().contains("urn:example:metadata"));
        QCOMPARE(label(loaded, SchemaViewTab), "SchemaView");
        QVERIFY(!loaded->isModified());

        files.preferences.m_bValidateOnLoad = false;
        struct ChosenSchema : XmlDocumentServices
        {
            bool AskValidationSchema(QString &, QString &file, const QString &) override
            {
                file = path;
                return true;
            }
            QString path;
        };
        auto chosen = std::make_unique<ChosenSchema>();
        chosen->path = metadataXsd;
        XmlDocumentServices::install(std::move(chosen));
        CLexaraDoc *validated = files.open(files.write("sp.xml", kMetadata));
        auto *schema = XmlTabsFixture::tab<CSchemaView>(validated, SchemaViewTab);
        validated->GetWindow()->ActivateTab(SchemaViewTab);
        QVERIFY(schema->text().isEmpty());
        QVERIFY(validated->ValidateDocument());
        XmlDocumentServices::install(nullptr);
        QCOMPARE(prompts.texts().last(), fw::StringTable::text(61463));
        QVERIFY(schema->text().contains("urn:example:metadata"));
    }

    // The text tabs show the preferences' font at its height (the stored default is sized in
    // pixels) and take a new one as soon as the preferences change.
    void tabsFollowThePreferencesFont()
    {
        XmlTabsFixture files;
        CLexaraDoc *doc = files.open(files.write("books.xml", kXml));
        const QList<QsciScintilla *> views = {XmlTabsFixture::tab<CSchemaView>(doc, SchemaViewTab),
                                              XmlTabsFixture::tab<CDTDView>(doc, DTDViewTab)};
        const auto showsAtHeightOf = [&views](const QFont &font) {
            for (QsciScintilla *view : views)
                if (qAbs(view->SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 0UL) - QFontMetrics(font).height()) > 1)
                    return false;
            return true;
        };
        QFont stored;
        files.preferences.GetSourceViewFont(stored);
        QCOMPARE(stored.pixelSize(), 10);
        QVERIFY(showsAtHeightOf(stored));
        const QFont chosen(QStringLiteral("Monospace"), 20);
        files.preferences.SetSourceViewFont(&chosen);
        tc::EditorKit::instance().updateAllViews();
        QVERIFY(showsAtHeightOf(chosen));
    }
};

LEXARA_TEST(TestTabTexts);

#include "tst_tabtexts.moc"
