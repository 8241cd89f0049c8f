/*
 * Checks the ways the main frame opens a window for a document that did not exist before: from a
 * choice in the new document sheet, from a DTD or schema, by generating a schema or DTD, from text
 * records, from a DOM and through the import wizards. The tests call the frame of a fresh
 * FrameWindows, then read w.documents() for what opened and w.prompts.texts() for what the user
 * was told, so a stray message fails a test just as a wrong document does. Three states of a new
 * document recur: untitled with an empty path, named with a path that is only proposed, and
 * modified or not.
 */
#include "app/panes/CProjectFolderBar.h"
#include "app/panes/CProjectFolderTree.h"
#include "documents/CLexaraDoc.h"
#include "documents/CMainDTDDocument.h"
#include "documents/TextFileDocument.h"
#include "editor/kit/DataFolder.h"
#include "platform/framework/FileDialogs.h"
#include "platform/framework/StringTable.h"
#include "tests/app/FrameWindows.h"
#include "tests/support/TestMain.h"
#include "tools/newdoc/CDocPropertySheet.h"
#include "tools/newdoc/NewDocChoice.h"
#include "tools/wizard/NGWizard.h"
#include "xmlutil/dom/HVXmlDom.h"

#include <QApplication>
#include <QTimer>
#include <QtTest>

namespace {

// The DTD test looks for both element names used here, order and item, in the generated text.
const QByteArray kXml = "<?xml version=\"1.0\"?>\n<order><item id=\"1\">pen</item><item id=\"2\">ink</item></order>\n";
// Two elements are declared so that the root can be chosen: books is taken when nothing is chosen,
// and one row asks for book.
const QByteArray kDtd = "<!ELEMENT books (book*)>\n<!ELEMENT book (#PCDATA)>\n<!ATTLIST book id CDATA #REQUIRED>\n";
// note is the one global element, so it is the root with or without a choice; to is local to it.
const QByteArray kXsd = "<xsd:schema xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">"
                        "<xsd:element name=\"note\"><xsd:complexType><xsd:sequence>"
                        "<xsd:element name=\"to\" type=\"xsd:string\"/></xsd:sequence></xsd:complexType>"
                        "</xsd:element></xsd:schema>\n";

// Leaves rootElement alone; a test that wants a certain root sets it on the result.
NewDocChoice choice(int kind, int entry, const QString &path = {})
{
    NewDocChoice chosen;
    chosen.choose(kind, entry);
    chosen.filePath = path;
    return chosen;
}

dom::DocumentPtr load(const QString &path)
{
    dom::DocumentPtr document;
    HVXmlDom::Load(document, path);
    return document;
}

// Points the data folder elsewhere while it lives.
class DataFolder
{
public:
    // The old value is taken in the initializer list, before the body overwrites the variable.
    explicit DataFolder(const QString &folder) : m_saved(qgetenv("LEXARA_DATA_DIR"))
    {
        // encodeName turns the path into the 8-bit form that file names have on the system.
        qputenv("LEXARA_DATA_DIR", QFile::encodeName(folder));
    }
    ~DataFolder() { qputenv("LEXARA_DATA_DIR", m_saved); }

private:
    QByteArray m_saved;
};

} // namespace

class TestNewDocuments : public QObject
{
    Q_OBJECT

private slots:
    void everyEntryOfTheSheetMakesItsDocument_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("entry");
        // Rows with an empty root and a docKind of -1 carry fillers: both columns are compared
        // only if the document turns out to be a CLexaraDoc.
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("root");
        QTest::addColumn<int>("docKind");
        QTest::newRow("empty XML") << 0 << 0 << "XML Document" << "Root" << int(XmlDocKindXml);
        QTest::newRow("empty DTD") << 1 << 0 << "DTD Document" << "" << -1;
        QTest::newRow("WML DTD sample") << 1 << 1 << "DTD Document" << "" << -1;
        QTest::newRow("Travel DTD sample") << 1 << 6 << "DTD Document" << "" << -1;
        QTest::newRow("empty XDR") << 2 << 0 << "XML Document" << "Schema" << int(XmlDocKindXdr);
        QTest::newRow("XDR sample") << 2 << 3 << "XML Document" << "Schema" << int(XmlDocKindXdr);
        QTest::newRow("empty XSD") << 3 << 0 << "XML Document" << "xsd:schema" << int(XmlDocKindXsd);
        QTest::newRow("empty XSLT") << 4 << 0 << "XML Document" << "xsl:stylesheet" << int(XmlDocKindXsl);
        QTest::newRow("empty CSS") << 5 << 0 << "CSS Document" << "" << -1;
    }

    // Every new document is untitled: a shipped sample is a copy, never the data folder's file.
    void everyEntryOfTheSheetMakesItsDocument()
    {
        QFETCH(int, kind);
        QFETCH(int, entry);
        QFETCH(QString, type);
        QFETCH(QString, root);
        QFETCH(int, docKind);
        FrameWindows w;
        const NewDocChoice chosen = choice(kind, entry);
        fw::Document *document = w.frame->CreateNewDocument(&chosen);
        QVERIFY(document);
        // Comparing the whole list shows that one window opened and that it is the one returned.
        QCOMPARE(w.documents(), QList<fw::Document *>{document});
        QCOMPARE(document->docTemplate()->strings().regFileTypeName, type);
        QVERIFY(document->pathName().isEmpty());
        QVERIFY(w.prompts.texts().isEmpty());
        if (auto *xml = qobject_cast<CLexaraDoc *>(document)) {
            // endsWith lets the root carry a namespace prefix that the row does not name.
            QVERIFY(xml->GetRootElementName().endsWith(root));
            QCOMPARE(xml->GetDocKind(), docKind);
            QVERIFY(xml->isModified());
        }
        if (kind == NewDocChoice::Dtd && entry > 0) {
            // Entry 0 is the empty DTD and has no sample to compare with. The file name is picked
            // for the two sample rows above, entries 1 and 6; a row for another sample needs its
            // own name here.
            const QString sample = CMainFrame::templateFolder("DTD/") + (entry == 1 ? "wml.dtd" : "flights.dtd");
            auto *dtd = qobject_cast<TextFileDocument *>(document);
            // Compared as bytes with the shipped file, so the copy may not differ even in its line
            // ends.
            QCOMPARE(dtd->buffer().text().toUtf8(), FrameWindows::read(sample));
            QVERIFY(dtd->isModified());
        }
    }

    void entriesThatMakeNothing_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("entry");
        QTest::newRow("none chosen") << 0 << -1;
        // Entry 1 of the XML kind starts from a DTD, and choice() leaves the path empty when none
        // is given.
        QTest::newRow("XML from DTD without a file") << 0 << 1;
        QTest::newRow("second XSD entry") << 3 << 1;
        // The rows of the test above go up to entry 6 for DTDs; 7 lies past the last entry.
        QTest::newRow("seventh DTD entry") << 1 << 7;
        QTest::newRow("unknown kind") << 9 << 0;
    }

    void entriesThatMakeNothing()
    {
        QFETCH(int, kind);
        QFETCH(int, entry);
        FrameWindows w;
        const NewDocChoice chosen = choice(kind, entry);
        // Refusal is silent: null comes back, nothing opens and no message appears. A null choice
        // is refused in the same way.
        QCOMPARE(w.frame->CreateNewDocument(&chosen), nullptr);
        QCOMPARE(w.frame->CreateNewDocument(nullptr), nullptr);
        QVERIFY(w.documents().isEmpty());
        QVERIFY(w.prompts.texts().isEmpty());
    }

    void aMissingTemplateFolderIsOneMessage()
    {
        FrameWindows w;
        QTemporaryDir empty;
        // Set after the frame has been built, so the folder has to be looked up when the document
        // is made. Being declared after the temporary folder, it restores the variable before that
        // folder is deleted.
        DataFolder data(empty.path());
        const NewDocChoice chosen = choice(NewDocChoice::Xdr, 2);
        QCOMPARE(w.frame->CreateNewDocument(&chosen), nullptr);
        QCOMPARE(w.prompts.texts().size(), 1);
        // The message has to name the file that could not be found, which for this entry is
        // retail_schema.xdr.
        QVERIFY(w.prompts.texts().first().contains("retail_schema.xdr"));
        QVERIFY(w.documents().isEmpty());
    }

    // Named after the source with ".xml", modified; the first Save asks before it replaces the
    // file of that name beside the source.
    void xmlFromDtdOrSchemaIsNamedAfterItsSource_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("root");
        QTest::addColumn<QString>("chosenRoot");
        QTest::newRow("from DTD") << 1 << "books.dtd" << kDtd << "books" << "";
        QTest::newRow("from schema") << 2 << "note.xsd" << kXsd << "note" << "";
        // The dot is in the folder and not in the file name. The result has to be
        // my.dir/books.xml; cutting the whole path at its last dot would give my.xml.
        QTest::newRow("from DTD in a dotted folder") << 1 << "my.dir/books" << kDtd << "books" << "";
        QTest::newRow("from DTD, the root chosen in the sheet") << 1 << "books.dtd" << kDtd << "book" << "book";
        QTest::newRow("from schema, the root chosen in the sheet") << 2 << "note.xsd" << kXsd << "note" << "note";
    }

    void xmlFromDtdOrSchemaIsNamedAfterItsSource()
    {
        QFETCH(int, entry);
        QFETCH(QString, source);
        QFETCH(QByteArray, content);
        QFETCH(QString, root);
        QFETCH(QString, chosenRoot);
        FrameWindows w;
        // Needed by the row whose source lies in a subfolder; the other rows do not use it.
        QDir(w.folder.path()).mkpath("my.dir");
        const QString sourcePath = w.write(source, content);
        const QString named = companionName(sourcePath);
        // Puts a file with known content where the new document's name points, so that any write
        // to that path shows up at the end.
        w.write(named, "<keep/>");
        NewDocChoice chosen = choice(NewDocChoice::Xml, entry, sourcePath);
        chosen.rootElement = chosenRoot;
        auto *document = qobject_cast<CLexaraDoc *>(w.frame->CreateNewDocument(&chosen));
        QVERIFY(document);
        QVERIFY2(w.prompts.texts().isEmpty(), qPrintable(w.prompts.texts().join('|')));
        QCOMPARE(document->pathName(), named);
        QVERIFY(document->isModified());
        QCOMPARE(document->GetRootElementName(), root);
        // Has to exist before the save, to catch the file dialog. No answer is given to it, so the
        // save is expected to return false after one request and to leave the file as it was.
        fw::FileDialogScript dialogs;
        QVERIFY(!document->doFileSave());
        QCOMPARE(dialogs.requests().size(), 1);
        QCOMPARE(FrameWindows::read(named), QByteArray("<keep/>"));
    }

    void generatedSchemaAndDtdWindowsAreNamedAfterTheFile_data()
    {
        QTest::addColumn<int>("schemaKind");
        QTest::addColumn<bool>("dtd");
        QTest::addColumn<QString>("name");
        // schemaKind goes into m_nDefaultSchema: 0 leads to an .xsd name and 1 to an .xdr name. In
        // the DTD row it plays no part in the outcome.
        QTest::newRow("XSD") << 0 << false << "order.xsd";
        QTest::newRow("XDR") << 1 << false << "order.xdr";
        QTest::newRow("DTD") << 0 << true << "order.dtd";
    }

    void generatedSchemaAndDtdWindowsAreNamedAfterTheFile()
    {
        QFETCH(int, schemaKind);
        QFETCH(bool, dtd);
        QFETCH(QString, name);
        FrameWindows w;
        // Changed after the frame windows were built, so the generator has to read the preference
        // when it runs.
        w.preferences.m_nDefaultSchema = schemaKind;
        const QString source = w.write("order.xml", kXml);
        if (dtd)
            w.frame->GenerateDtdFromFile(load(source), source);
        else
            w.frame->GenerateSchemaFromFile(load(source), source);
        QVERIFY2(w.prompts.texts().isEmpty(), qPrintable(w.prompts.texts().join('|')));
        QCOMPARE(w.documents().size(), 1);
        fw::Document *document = w.documents().first();
        QCOMPARE(document->pathName(), w.folder.filePath(name));
        // The asterisk marks the window as modified, since nothing has been saved yet.
        QCOMPARE(document->title(), name + " *");
        // The path is a suggestion only: the document has a full path name, yet no file stands
        // there.
        QVERIFY(document->isPathProposed());
        QVERIFY(!QFile::exists(document->pathName()));
        // XSD and XDR open as a CLexaraDoc and the DTD as a text document, so the type decides
        // which checks apply.
        if (auto *schema = qobject_cast<CLexaraDoc *>(document)) {
            QCOMPARE(schema->GetDocKind(), schemaKind == 0 ? int(XmlDocKindXsd) : int(XmlDocKindXdr));
            // The window of a generated schema does not offer the schema view tab.
            QVERIFY(!dynamic_cast<CChildFrame *>(schema->GetWindow())->IsTabVisible(SchemaViewTab));
        } else {
            const QString text = qobject_cast<TextFileDocument *>(document)->buffer().text();
            QVERIFY2(text.contains("<!ELEMENT order") && text.contains("<!ELEMENT item"), qPrintable(text));
        }
    }

    // A document of several namespaces: the schema of each further one opens beside the
    // inferred schema, named as that schema imports it.
    void importedSchemasOpenBesideTheSchema()
    {
        FrameWindows w;
        // The default namespace urn:svg gives icon.xsd, after the source. The further one, urn:x,
        // adds its prefix to that name: icon_x.xsd.
        const QString source = w.write("icon.svg", "<svg xmlns='urn:svg' xmlns:x='urn:x'><x:g/></svg>");
        w.frame->GenerateSchemaFromFile(load(source), source);
        QStringList names;
        for (fw::Document *document : w.documents()) {
            QVERIFY(document->isPathProposed());
            names << QFileInfo(document->pathName()).fileName();
        }
        // Sorted because the order in which the two windows open is not part of the rule.
        names.sort();
        QCOMPARE(names, QStringList({"icon.xsd", "icon_x.xsd"}));
    }

    void recordsOfATextFileOpenInTheProjectFolder_data()
    {
        QTest::addColumn<bool>("projectFolder");
        QTest::newRow("in the project folder") << true;
        QTest::newRow("no project folder: untitled") << false;
    }

    void recordsOfATextFileOpenInTheProjectFolder()
    {
        QFETCH(bool, projectFolder);
        FrameWindows w;
        // An empty string stands for having no project folder.
        w.frame->GetProjectFolderBar()->GetFolderTree()->SetRootFolder(projectFolder ? w.folder.path() : QString());
        const QString text = w.write("people.txt", "name,age\nAda,36\nAlan,41\n");
        w.frame->CreateXmlFromTextFile(text, ",", true, "RecordSet", "Person", true);
        QCOMPARE(w.documents().size(), 1);
        auto *xml = qobject_cast<CLexaraDoc *>(w.documents().first());
        // The file is named after the root element RecordSet, not after people.txt.
        QCOMPARE(xml->pathName(), projectFolder ? w.folder.filePath("RecordSet.xml") : QString());
        QVERIFY(xml->isModified());
        QCOMPARE(xml->GetRootElementName(), QStringLiteral("RecordSet"));
        // The text has three lines but gives two records, Ada and Alan: the heading line is not
        // one of them.
        QCOMPARE(xml->GetDom()->documentElement()->childNodes()->length(), 2);
    }

    void openDomGivesAnUnmodifiedUntitledWindow()
    {
        FrameWindows w;
        // The DOM was loaded from order.xml, yet the window neither takes over that path nor
        // counts as modified.
        CLexaraDoc *document = w.frame->OpenDomInNewDocument(load(w.write("order.xml", kXml)), true);
        QVERIFY(document);
        QVERIFY(document->pathName().isEmpty());
        QVERIFY(!document->isModified());
        QCOMPARE(document->GetRootElementName(), QStringLiteral("order"));
        QVERIFY(w.prompts.texts().isEmpty());
    }

    // One import wizard of a kind: a window of ours with its title stops a second one.
    void anImportWizardRunsOnceAtATime_data()
    {
        QTest::addColumn<fw::CommandId>("command");
        QTest::addColumn<QString>("title");
        QTest::newRow("text") << fw::CommandId(32855) << "Import Text File";
        QTest::newRow("excel") << fw::CommandId(32952) << "Import Excel File";
        QTest::newRow("database") << fw::CommandId(32856) << "Import Database Recordset";
    }

    void anImportWizardRunsOnceAtATime()
    {
        QFETCH(fw::CommandId, command);
        QFETCH(QString, title);
        FrameWindows w;
        // A plain widget stands in for the running wizard, which is enough because the check goes
        // by the window's title.
        QWidget running;
        running.setWindowTitle(title);
        running.show();
        QStringList modalTitles;
        // Closes any wizard that opens anyway, so a failure cannot hang the test.
        QTimer guard;
        // A modal wizard runs an event loop of its own inside run(), so this timer still fires
        // there. The title is noted before the window is closed, as proof of which wizard opened.
        QObject::connect(&guard, &QTimer::timeout, [&] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                modalTitles.append(modal->windowTitle());
                modal->close();
            }
        });
        guard.start(50);
        // run() is true although no wizard opens: the command was handled, and its outcome is the
        // one message.
        QVERIFY(w.run(command));
        QCOMPARE(w.prompts.texts(), QStringList{fw::StringTable::text(61540)});
        QVERIFY(modalTitles.isEmpty());

        // Once that window is gone the wizard opens.
        running.close();
        // This call comes back once the guard has closed the wizard, within about 50 milliseconds.
        // The message count stays at 1, so the second run did not complain.
        QVERIFY(w.run(command));
        QCOMPARE(modalTitles, QStringList{title});
        QCOMPARE(w.prompts.texts().size(), 1);
    }

    void wizardStartersRefuseWhatTheyCannotWorkOn()
    {
        FrameWindows w;
        QVERIFY(!w.frame->RunDatabaseImportWizard(1, {}));
        QVERIFY(!w.frame->RunDatabaseExportWizard(nullptr));
        // The messages stand in the order of the calls: 61544 for the import, 140 for the export
        // without a document.
        QCOMPARE(w.prompts.texts(), QStringList({fw::StringTable::text(61544), fw::StringTable::text(140)}));
    }

private:
    // Works out the expected name apart from the frame's code: books.dtd gives books.xml in the
    // same folder. Only the last suffix is dropped, and a name without one is kept whole.
    static QString companionName(const QString &source)
    {
        const QFileInfo info(source);
        return info.path() + "/" + (info.suffix().isEmpty() ? info.fileName() : info.completeBaseName()) + ".xml";
    }
};

LEXARA_TEST(TestNewDocuments);

#include "tst_newdocuments.moc"
