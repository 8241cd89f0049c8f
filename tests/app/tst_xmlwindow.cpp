/*
 * Exercises the XML document window from opening to closing: refused files, tab changes, saving,
 * reloading, titles and the questions asked on the way. The tests build an XmlWindows with its own
 * document manager and temporary folder, open a document through it and reach its frame and tree
 * through frameOf and treeOf. The content exists twice, as the DOM that the tree shows and as the
 * text of the source tab; leaving that tab or saving from it parses the text, and text that fails
 * to parse leaves the old DOM in place. Messages and file dialogs go to scripts, which must exist
 * before the step that asks.
 */
#include "app/frame/CChildFrame.h"
#include "app/frame/LexaraMainTab.h"
#include "app/frame/XmlFrameViews.h"
#include "documents/CLexaraDoc.h"
#include "documents/XmlDocTemplate.h"
#include "documents/XmlDocumentCommandIds.h"
#include "platform/dtdparser/DTDDocument.h"
#include "platform/files/FileStamp.h"
#include "platform/framework/DocManager.h"
#include "platform/framework/FileDialogs.h"
#include "platform/framework/PromptScript.h"
#include "platform/framework/StringTable.h"
#include "platform/grid/CGridCtrl.h"
#include "preferences/CurrentPreferences.h"
#include "preferences/LexaraPreferences.h"
#include "tests/support/FilePermissionsApply.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/OpenDataFolder.h"
#include "tests/support/TestMain.h"
#include "views/source/CSourceView.h"
#include "views/tree/CLexaraGridView.h"
#include "views/tree/CLexaraTreeView.h"
#include "xmlutil/controls/HVXMLDomTreeCtrl.h"
#include "xmlutil/controls/TreeItemModel.h"
#include "xmlutil/dom/HVXmlDom.h"

#include <QTemporaryDir>
#include <Qsci/qsciscintilla.h>
#include <QtTest>

#include <unistd.h>

namespace {

using Answer = fw::Prompt::Answer;

// Names no grammar of its own. Tests that need one write kDtd to a file, usually books.dtd, and
// put a DOCTYPE for it in their own content.
const QByteArray kValid = "<?xml version=\"1.0\"?>\n<books>\n  <book id=\"1\">Dune</book>\n</books>\n";
const QByteArray kDtd = "<!ELEMENT books (book*)>\n<!ELEMENT book (#PCDATA)>\n<!ATTLIST book id CDATA #REQUIRED>\n";

QString text(int id)
{
    return fw::StringTable::text(id);
}

// An XML template with the placeholder views, in a document manager of its own, and files in
// a private folder.
struct XmlWindows
{
    // The template's factory makes a new frame for each document. The preferences become the
    // current ones through a pointer, so a test can still change them after this and before it
    // opens a file.
    XmlWindows()
    {
        xmlTemplate = createXmlDocTemplate([] { return new CChildFrame(XmlFrameViews::standard()); });
        manager.addTemplate(xmlTemplate);
        setCurrentPreferences(&preferences);
    }
    // The documents close while the preferences are still current. The pointer is cleared
    // afterwards because the object it points to is destroyed with this struct.
    ~XmlWindows()
    {
        manager.closeAllDocuments();
        setCurrentPreferences(nullptr);
    }

    // Ends the whole run when the file cannot be written, so no later check fails merely for want
    // of its input. Writing to an existing name replaces the content, which is how tests change a
    // file behind an open document.
    QString write(const QString &name, const QByteArray &bytes) const
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }
    // Gives null when nothing was opened, and the tests of refused files rely on that.
    CLexaraDoc *open(const QString &path) { return qobject_cast<CLexaraDoc *>(manager.openDocumentFile(path, false)); }
    // Goes to the template directly with an empty path, which gives an untitled document with no
    // file behind it.
    CLexaraDoc *newDocument() { return qobject_cast<CLexaraDoc *>(xmlTemplate->openDocumentFile(QString(), false)); }

    CLexaraPreferences preferences;
    fw::DocManager manager;
    fw::DocTemplate *xmlTemplate = nullptr;
    QTemporaryDir folder;
};

// The document must not be null and its window must be a CChildFrame, since the result of the cast
// is used unchecked. Tests where opening may fail look at the document first.
CChildFrame &frameOf(CLexaraDoc *doc)
{
    return *dynamic_cast<CChildFrame *>(doc->GetWindow());
}

HVXMLDomTreeCtrl &treeOf(CLexaraDoc *doc)
{
    return *dynamic_cast<HVXMLDomTreeCtrl *>(frameOf(doc).mainTab().GetTabView(TreeViewTab));
}

// Counts top-level items only: 1 for a filled tree, whose single top item stands for the document,
// and 0 for a tree that shows nothing.
int treeItems(CLexaraDoc *doc)
{
    return treeOf(doc).itemModel()->rowCount(QModelIndex());
}

// A change the user types in the source text.
void type(CLexaraDoc *doc, const QString &text)
{
    // Selecting everything first makes the new text replace the old one instead of being put in at
    // the caret.
    doc->buffer().worker().selectAll();
    doc->buffer().worker().replaceSelectedText(text);
}

// A missing or unreadable file gives an empty array just as an empty file does, so a check means
// something only against content that is not empty.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Sends a real mouse click just inside the tab's left edge, so the change takes the user's route
// through the tab window and not the ActivateTab call that commands use.
void clickTab(CChildFrame &frame, int index)
{
    LexaraMainTab &tab = frame.mainTab();
    QTest::mouseClick(&tab, Qt::LeftButton, {}, QPoint(tab.strip().tab(index).left + 4, 20));
}

} // namespace

class TestXmlWindow : public QObject
{
    Q_OBJECT

private slots:
    void openShowsFiveTabsWithTheTreeFilled()
    {
        XmlWindows w;
        fw::PromptScript prompts;
        CLexaraDoc *doc = w.open(w.write(QStringLiteral("books.xml"), kValid));
        QVERIFY(doc);
        QVERIFY(prompts.texts().isEmpty());
        CChildFrame &frame = frameOf(doc);
        QStringList labels;
        for (int i = 0; i < CChildFrame::kTabCount; ++i)
            labels << frame.GetTabLabel(i);
        // The extra parentheses keep the preprocessor from splitting the braced list at its commas
        // into several macro arguments.
        QCOMPARE(labels, (QStringList{"TreeView", "SourceView", "PreView", "SchemaView", "DTDView"}));
        QCOMPARE(frame.GetActiveTab(), int(TreeViewTab));
        QCOMPARE(doc->GetRootElementName(), QStringLiteral("books"));
        QCOMPARE(treeItems(doc), 1);
        QVERIFY(!doc->isModified());
        QCOMPARE(doc->title(), QStringLiteral("books.xml"));
        QCOMPARE(doc->GetFileLength(), kValid.size());
        // Out-of-range tab operations change nothing.
        for (int bad : {-1, 5}) {
            // With five tabs the valid indices are 0 to 4, so -1 and 5 are the nearest wrong
            // values on either side.
            frame.ActivateTab(bad);
            frame.ShowTab(bad, false);
            frame.SetTabLabel(bad, QStringLiteral("x"));
            QCOMPARE(frame.GetTabLabel(bad), QString());
            QVERIFY(!frame.IsTabVisible(bad));
        }
        QCOMPARE(frame.GetActiveTab(), int(TreeViewTab));
    }

    void kindFollowsTheFileName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("schemaTabShown");
        QTest::addColumn<QString>("menuSection");
        // Every row opens the same bytes, so only the extension can decide the kind, and an
        // unknown one falls back to plain XML. The two schema kinds lose their schema tab, while a
        // stylesheet keeps it.
        QTest::newRow("xml") << "a.xml" << int(XmlDocKindXml) << true << QString();
        QTest::newRow("xsd") << "a.xsd" << int(XmlDocKindXsd) << false << "XSD";
        QTest::newRow("xdr") << "a.xdr" << int(XmlDocKindXdr) << false << "XDR";
        QTest::newRow("xslt") << "a.xslt" << int(XmlDocKindXsl) << true << "XSLT";
        QTest::newRow("unknown extension") << "a.data" << int(XmlDocKindXml) << true << QString();
    }
    void kindFollowsTheFileName()
    {
        QFETCH(QString, name);
        QFETCH(int, kind);
        QFETCH(bool, schemaTabShown);
        QFETCH(QString, menuSection);
        XmlWindows w;
        fw::PromptScript prompts;
        CLexaraDoc *doc = w.open(w.write(name, kValid));
        QVERIFY(doc);
        QCOMPARE(doc->GetDocKind(), kind);
        QCOMPARE(frameOf(doc).IsTabVisible(SchemaViewTab), schemaTabShown);
        // The insert menus' section of the shipped model follows the kind.
        const dom::NodePtr section = doc->GetMenuModelNode();
        // A plain XML document has no section; its null node is compared as the empty name given
        // in the row.
        QCOMPARE(section ? section->nodeName() : QString(), menuSection);
    }

    void tabPreferencesHideLabelsButTreeStaysActive()
    {
        XmlWindows w;
        // Both labels are switched off before the document opens. The tree still comes up as the
        // active tab, because a window needs some view to start with even when the label is
        // hidden.
        w.preferences.m_bShowTreeView = false;
        w.preferences.m_bShowSchemaView = false;
        CLexaraDoc *doc = w.open(w.write(QStringLiteral("a.xml"), kValid));
        CChildFrame &frame = frameOf(doc);
        QCOMPARE(frame.GetActiveTab(), int(TreeViewTab));
        QVERIFY(!frame.IsTabVisible(TreeViewTab));
        // The document can still ask for the hidden schema tab; the tab window refuses it.
        frame.ActivateTab(SchemaViewTab);
        QCOMPARE(frame.GetActiveTab(), int(TreeViewTab));
        // PreView is still visible, so this click does leave the tree. Once left, the hidden tree
        // tab cannot be activated again, as the last check shows.
        clickTab(frame, PreViewTab);
        QCOMPARE(frame.GetActiveTab(), int(PreViewTab));
        frame.ActivateTab(TreeViewTab);
        QCOMPARE(frame.GetActiveTab(), int(PreViewTab));
    }

    void badInputGivesItsMessage_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("validate");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QStringList>("messages"); // the start of each message, in order
        // Follows the parser's own message whenever the tree refuses a document. The test looks
        // for this text among the expected messages to tell a refusal from a mere warning.
        const QString invalid = text(61457);
        const QString unread = QStringLiteral("The document's validity was not checked");
        const QByteArray withDtd = "<?xml version=\"1.0\"?>\n<!DOCTYPE books SYSTEM \"books.dtd\">\n";
        // The one row whose document does not open at all; the others open with or without a
        // filled tree.
        QTest::newRow("empty") << QByteArray() << false << false << QStringList{text(61505)};
        QTest::newRow("malformed") << QByteArray("<a><b></a>") << false << true
                                   << QStringList{"Error in XML data:", invalid};
        // The length of 12 has to be given because the data holds zero bytes, at which a plain
        // conversion would stop. The literal is split after \x7f so that the E is not read as a
        // further hex digit.
        QTest::newRow("binary") << QByteArray("\x7f"
                                              "ELF\x02\x01\x01\0\0\0\xff\xfe",
                                              12)
                                << false << true << QStringList{"Error in XML data:", invalid};
        // kDtd does not declare film. The same bytes open silently with validation off and are
        // refused in the next row with it on.
        QTest::newRow("invalid, validation off")
            << withDtd + "<books><film/></books>" << false << true << QStringList{};
        QTest::newRow("invalid, validation on")
            << withDtd + "<books><film/></books>" << true << true << QStringList{"Error in XML data:", invalid};
        // A grammar that cannot be found costs one warning and the tree is still filled. One that
        // is found but does not parse, as in the last row, has the document refused.
        QTest::newRow("missing DTD, validation on")
            << QByteArray("<!DOCTYPE a SYSTEM \"missing.dtd\"><a/>") << true << true << QStringList{unread};
        QTest::newRow("missing schema, validation on")
            << QByteArray("<a xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                          "xsi:noNamespaceSchemaLocation=\"missing.xsd\"/>")
            << true << true << QStringList{unread};
        QTest::newRow("DTD that does not parse, validation on")
            << QByteArray("<!DOCTYPE a SYSTEM \"broken.dtd\"><a/>") << true << true
            << QStringList{"Error in XML data:", invalid};
    }
    void badInputGivesItsMessage()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, validate);
        QFETCH(bool, opens);
        QFETCH(QStringList, messages);
        XmlWindows w;
        w.preferences.m_bValidateOnLoad = validate;
        w.write(QStringLiteral("books.dtd"), kDtd);
        // The group is never closed, so this DTD is itself malformed. It lies in the folder for
        // every row but matters only to the one that names it.
        w.write(QStringLiteral("broken.dtd"), "<!ELEMENT a (b");
        const QString path = w.write(QStringLiteral("in.xml"), content);
        fw::PromptScript prompts;
        CLexaraDoc *doc = w.open(path);
        QCOMPARE(doc != nullptr, opens);
        const QStringList shown = prompts.texts();
        // Comparing the counts first ends the test on a mismatch, so the loop below cannot index
        // past the end of the messages shown.
        QCOMPARE(shown.size(), messages.size());
        for (int i = 0; i < messages.size(); ++i)
            QVERIFY2(shown.at(i).startsWith(messages.at(i)), qPrintable(shown.at(i)));
        const bool refused = messages.contains(text(61457));
        if (opens && refused) {
            // The text is there to be mended; the tree shows nothing; the file stays whole.
            QVERIFY(!doc->GetDom()->documentElement());
            QCOMPARE(treeItems(doc), 0);
            QVERIFY(!doc->buffer().text().isEmpty());
            QCOMPARE(doc->GetDocKind(), int(XmlDocKindXml));
            // The save may be turned down or go through, but if it reports success the file must
            // hold the very bytes it had before.
            QVERIFY(!doc->onSaveDocument(path) || contentOf(path) == content);
        }
        if (opens && !refused && !messages.isEmpty()) {
            // What could not be read is named; the tree shows the document.
            QVERIFY2(shown.first().contains(QStringLiteral("missing.")), qPrintable(shown.first()));
            QVERIFY(doc->GetDom()->documentElement());
        }
        QCOMPARE(contentOf(path), content);
    }

    // A document the tree refuses opens at the error in the source tab; when only its validity
    // kept it out, the message says how to open it in the tree anyway.
    void refusedDocumentOpensAtTheError_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("onlyInvalid");
        QTest::newRow("malformed") << QByteArray("<books>\n<book>\n</books>\n") << false;
        QTest::newRow("invalid") << QByteArray("<!DOCTYPE books SYSTEM \"books.dtd\">\n<books>\n<film/>\n</books>\n")
                                 << true;
    }
    void refusedDocumentOpensAtTheError()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, onlyInvalid);
        XmlWindows w;
        w.preferences.m_bValidateOnLoad = true;
        w.write(QStringLiteral("books.dtd"), kDtd);
        fw::PromptScript prompts;
        CLexaraDoc *doc = w.open(w.write(QStringLiteral("in.xml"), content));
        QVERIFY(doc);
        // The parser's message comes first and the refusal second. The hint about the preference
        // belongs to the second, which is why the next check looks at the last text.
        QCOMPARE(prompts.texts().size(), 2);
        QCOMPARE(prompts.texts().last().contains(QStringLiteral("\"Validate document while loading\"")), onlyInvalid);
        CChildFrame &frame = frameOf(doc);
        QCOMPARE(frame.GetActiveTab(), int(SourceViewTab));
        auto *source = dynamic_cast<CSourceView *>(frame.mainTab().GetTabView(SourceViewTab));
        QCOMPARE(source->text(), QString::fromUtf8(content));
        int caretLine = -1;
        int caretIndex = -1;
        source->getCursorPosition(&caretLine, &caretIndex);
        QCOMPARE(caretLine + 1, 3);
    }

    // Real files whose grammar nothing resolves open in the tree, as xmllint opens them.
    void fontconfigOpensInTheTree()
    {
        const QString fonts = QStringLiteral("/etc/fonts/fonts.conf");
        if (!QFile::exists(fonts))
            QSKIP("fontconfig is not installed");
        XmlWindows w;
        w.preferences.m_bValidateOnLoad = true;
        fw::PromptScript prompts;
        CLexaraDoc *doc = w.open(fonts);
        QVERIFY(doc);
        // The grammar's name cannot be resolved to a file, which gives one warning that names it;
        // the document is not refused for that.
        QCOMPARE(prompts.texts().size(), 1);
        QVERIFY2(prompts.texts().first().contains(QStringLiteral("urn:fontconfig:fonts.dtd")),
                 qPrintable(prompts.texts().first()));
        QCOMPARE(doc->GetDom()->documentElement()->nodeName(), QStringLiteral("fontconfig"));
        QCOMPARE(frameOf(doc).GetActiveTab(), int(TreeViewTab));
        doc->GetWindow()->RebuildTree();
        QVERIFY(treeItems(doc) > 0);
    }

    void missingOrUnreadableFileDoesNotOpen()
    {
        XmlWindows w;
        fw::PromptScript prompts;
        QVERIFY(!w.open(w.folder.filePath(QStringLiteral("none.xml"))));
        QCOMPARE(prompts.texts().size(), 1);
        QVERIFY(prompts.texts().first().contains(QStringLiteral("none.xml")));
        // The name exists and has the right extension but belongs to a directory, so this is not
        // the missing-file case and has a message of its own.
        QDir(w.folder.path()).mkdir(QStringLiteral("folder.xml"));
        QVERIFY(!w.open(w.folder.filePath(QStringLiteral("folder.xml"))));
        QVERIFY(prompts.texts().last().contains(QStringLiteral("not a file")));
        // Permission bits do not hold root back, so the rest would prove nothing there. The checks
        // above have already run by then.
        if (geteuid() == 0)
            QSKIP("root reads every file");
        const QString locked = w.write(QStringLiteral("locked.xml"), kValid);
        QFile::setPermissions(locked, {});
        QVERIFY(!w.open(locked));
        // One message for each of the three attempts: the missing file, the folder and the locked
        // file.
        QCOMPARE(prompts.texts().size(), 3);
    }

    void relativeDtdResolvesAgainstTheDocumentFolder()
    {
        XmlWindows w;
        w.preferences.m_bValidateOnLoad = true;
        w.write(QStringLiteral("books.dtd"), kDtd);
        const QByteArray valid = "<!DOCTYPE books SYSTEM \"books.dtd\">\n<books><book id=\"1\">x</book></books>\n";
        fw::PromptScript prompts;
        CLexaraDoc *doc = w.open(w.write(QStringLiteral("valid.xml"), valid));
        QVERIFY(doc);
        QCOMPARE(prompts.texts(), QStringList());
        // The text parsed back from the source tab finds the DTD too, whatever the current folder.
        QDir::setCurrent(QDir::rootPath());
        // The current folder is now the root of the file system, so books.dtd can be found only by
        // way of the document's own path.
        type(doc, QString::fromUtf8(valid));
        int line = -1;
        int linePos = -1;
        QVERIFY(doc->ParseSourceText(line, linePos, true));
        type(doc, QStringLiteral("<!DOCTYPE books SYSTEM \"books.dtd\"><books><film/></books>"));
        // The text is well formed, but film is not declared in the DTD. The parse fails only
        // because the last argument asks for validation, and it has to report a line for the
        // caret.
        QVERIFY(!doc->ParseSourceText(line, linePos, true));
        QVERIFY(line >= 0);
        // A failed parse keeps the DOM the tree shows.
        QCOMPARE(doc->GetRootElementName(), QStringLiteral("books"));
        QVERIFY(doc->GetDom()->documentElement()->firstChild());
    }

    void newDocuments()
    {
        XmlWindows w;
        fw::PromptScript prompts;
        CLexaraDoc *doc = w.newDocument();
        // A new document counts as modified before anything is typed, so its title carries the
        // marker from the start.
        QVERIFY(doc->isModified());
        QCOMPARE(doc->title(), QStringLiteral("Lexara1 *"));
        doc->NewEmptyXml();
        QCOMPARE(doc->GetRootElementName(), QStringLiteral("Root"));
        QCOMPARE(treeItems(doc), 1);

        CLexaraDoc *schema = w.newDocument();
        schema->NewXsdSchema();
        QCOMPARE(schema->GetDocKind(), int(XmlDocKindXsd));
        // The kind set by NewXsdSchema has the same effect as opening an .xsd file: the schema tab
        // goes away.
        QVERIFY(!frameOf(schema).IsTabVisible(SchemaViewTab));
        QVERIFY(schema->GetDom()->saveBytes().contains("xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\""));

        CLexaraDoc *fromTemplate = w.newDocument();
        QVERIFY(fromTemplate->LoadTemplateFile(w.write(QStringLiteral("t.xml"), kValid)));
        QCOMPARE(fromTemplate->GetRootElementName(), QStringLiteral("books"));
        // A template that cannot be loaded leaves the document empty: the books root from the
        // template before is gone. This differs from a failed parse of the source text, which
        // keeps the old DOM.
        QVERIFY(!fromTemplate->LoadTemplateFile(w.write(QStringLiteral("empty.xml"), QByteArray())));
        QVERIFY(!fromTemplate->GetDom()->documentElement());
        QVERIFY(!fromTemplate->LoadTemplateFile(w.write(QStringLiteral("bad.xml"), "<a>")));
        QVERIFY(prompts.texts().last().startsWith(QStringLiteral("Error in XML data:")));

        // From an XSD: the generator is not there yet, and says so.
        CLexaraDoc *fromXsd = w.newDocument();
        // The failed template above has already left a message, so the new one is counted from
        // here.
        const int before = int(prompts.texts().size());
        fromXsd->InitFromXsd(w.write(QStringLiteral("s.xsd"), "<xs:schema xmlns:xs=\"x\"/>"));
        QCOMPARE(prompts.texts().size(), before + 1);
        QVERIFY(prompts.texts().last().contains(QStringLiteral("not available yet")));
    }

    void documentFromDtdProposesItsPathAndSavesThroughSaveAs()
    {
        XmlWindows w;
        fw::PromptScript prompts;
        // The dot in the folder's name is there on purpose: only the file's own extension may
        // change, so my.dtds/books.dtd has to lead to my.dtds/books.xml.
        QDir(w.folder.path()).mkpath(QStringLiteral("my.dtds"));
        const QString dtdPath = w.write(QStringLiteral("my.dtds/books.dtd"), kDtd);
        // A file already stands where the new document will propose to go. Its content shows later
        // whether anything was written over it.
        const QString existing = w.write(QStringLiteral("my.dtds/books.xml"), "mine");
        dom::DocumentPtr sample;
        HVXmlDom::CreateDOMDocument(sample);
        sample->loadXML(QStringLiteral("<books><book id=\"1\">x</book></books>"));
        CLexaraDoc *doc = w.newDocument();
        doc->InitFromDtd(dtdPath, sample, std::make_unique<dtd::DTDDocument>());
        QCOMPARE(doc->pathName(), existing);
        QVERIFY(doc->GetDtdDocument());
        QVERIFY(doc->isModified());
        QVERIFY(doc->title().endsWith(fw::Document::ModifiedMarker));
        QCOMPARE(frameOf(doc).GetActiveTab(), int(SourceViewTab));
        // Save asks for the name first; cancelling keeps the user's file.
        fw::FileDialogScript dialogs;
        // The dialog script holds no answer, which counts as a cancelled dialog, but the request
        // and the path it proposed are still recorded.
        doc->OnFileSave();
        QCOMPARE(dialogs.requests().size(), 1);
        QCOMPARE(dialogs.requests().first().path, existing);
        QCOMPARE(contentOf(existing), QByteArray("mine"));
        QVERIFY(doc->isModified());
    }

    void saveRoundTripIsStable()
    {
        XmlWindows w;
        fw::PromptScript prompts;
        const QString path = w.write(QStringLiteral("a.xml"), kValid);
        CLexaraDoc *doc = w.open(path);
        // The DOM is changed directly and not through an editing command, so the test sets the
        // modified flag itself before it saves.
        doc->GetDom()->documentElement()->setAttribute(QStringLiteral("n"), QStringLiteral("1"));
        doc->setModifiedFlag(true);
        QCOMPARE(doc->title(), QStringLiteral("a.xml *"));
        doc->OnFileSave();
        QVERIFY(!doc->isModified());
        QCOMPARE(doc->title(), QStringLiteral("a.xml"));
        // These bytes are the yardstick: a second save, and a save after reopening a copy, must
        // give exactly the same, so that repeated saving does not make the file drift.
        const QByteArray first = contentOf(path);
        QVERIFY(first.contains("n=\"1\""));
        doc->setModifiedFlag(true);
        doc->OnFileSave();
        QCOMPARE(contentOf(path), first);
        // Reopened, it saves the same bytes again.
        CLexaraDoc *again = w.open(w.write(QStringLiteral("b.xml"), first));
        again->setModifiedFlag(true);
        again->OnFileSave();
        QCOMPARE(contentOf(again->pathName()), first);

        // Save As proposes the root name with the kind's extension and takes the new path.
        fw::FileDialogScript dialogs({w.folder.filePath(QStringLiteral("copy.xml"))});
        // The script answers with copy.xml, so the path proposed in the request and the path the
        // document ends up with can be told apart.
        doc->OnFileSaveAs();
        QCOMPARE(QFileInfo(dialogs.requests().first().path).fileName(), QStringLiteral("books.xml"));
        QCOMPARE(dialogs.requests().first().filter, QStringLiteral("XML Files (*.xml)|*.xml|"));
        QCOMPARE(doc->pathName(), w.folder.filePath(QStringLiteral("copy.xml")));
        QCOMPARE(contentOf(doc->pathName()), first);
        QVERIFY(prompts.texts().isEmpty());
    }

    void saveFromTheSourceTab()
    {
        XmlWindows w;
        fw::PromptScript prompts;
        const QString path = w.write(QStringLiteral("a.xml"), kValid);
        CLexaraDoc *doc = w.open(path);
        CChildFrame &frame = frameOf(doc);
        frame.ActivateTab(SourceViewTab);
        // The save looks at this field to choose between the DOM and the typed text, so it has to
        // follow the tab change.
        QCOMPARE(doc->m_nActiveView, int(SourceViewTab));
        // Well formed: the DOM of the typed text is written.
        type(doc, QStringLiteral("<books><book id=\"2\">Emma</book></books>"));
        QVERIFY(doc->isModified());
        doc->OnFileSave();
        QVERIFY(!doc->isModified());
        QVERIFY(contentOf(path).contains("Emma"));
        // Malformed: No keeps everything and shows the error line.
        type(doc, QStringLiteral("<books>\n<book>\n</books>"));
        // The parser's message first, then the question.
        prompts.add(Answer::Ok);
        prompts.add(Answer::No);
        doc->OnFileSave();
        QVERIFY(doc->isModified());
        QVERIFY(contentOf(path).contains("Emma"));
        QCOMPARE(prompts.texts().last(), text(61462));
        auto *source = dynamic_cast<CSourceView *>(frame.mainTab().GetTabView(SourceViewTab));
        int caretLine = -1;
        int caretIndex = -1;
        source->getCursorPosition(&caretLine, &caretIndex);
        QCOMPARE(caretLine + 1, 3);
        // Yes writes the text as typed.
        prompts.add(Answer::Ok);
        prompts.add(Answer::Yes);
        doc->OnFileSave();
        QVERIFY(!doc->isModified());
        // Exactly the typed characters, with no declaration or formatting added: text that does
        // not parse gives no DOM to write from.
        QCOMPARE(contentOf(path), QByteArray("<books>\n<book>\n</books>"));
    }

    void readOnlyFileGoesThroughSaveAs()
    {
        XmlWindows w;
        fw::PromptScript prompts;
        const QString path = w.write(QStringLiteral("a.xml"), kValid);
        CLexaraDoc *doc = w.open(path);
        // The permission is taken away only after the document is open, so the save is the first
        // step to meet a file it may not write.
        QFile::setPermissions(path, QFileDevice::ReadOwner);
        doc->setModifiedFlag(true);
        fw::FileDialogScript dialogs;
        doc->OnFileSave();
        QCOMPARE(prompts.texts(), QStringList{text(153)});
        // The message is followed by one Save As dialog, and since the script has no answer for it
        // the test ends there.
        QCOMPARE(dialogs.requests().size(), 1);
    }

    void failedWritesKeepTheFileAndTheChanges()
    {
        XmlWindows w;
        fw::PromptScript prompts;
        // A failed load made modified through the DTD tab writes nothing over the file.
        const QString broken = w.write(QStringLiteral("broken.xml"), "<a><b></a>");
        CLexaraDoc *doc = w.open(broken);
        // Text in the DTD buffer alone makes the document count as modified, although its XML
        // never reached the DOM.
        doc->GetDtdBuffer().appendText(QStringLiteral("<!ELEMENT a ANY>"));
        QVERIFY(doc->isModified());
        // A refused document opens on the source tab. Setting the field directly makes the save
        // take the tree's route without a tab change, which would parse the text first.
        doc->m_nActiveView = TreeViewTab;
        // With the source text emptied too, neither the DOM nor the buffer has anything worth
        // writing, so the save must fail and leave the file alone.
        type(doc, QString());
        QVERIFY(!doc->SaveXml(broken));
        QCOMPARE(contentOf(broken), QByteArray("<a><b></a>"));

        // A file too big for the disk: the old file stays whole and the document modified.
        const QString path = w.write(QStringLiteral("big.xml"), kValid);
        CLexaraDoc *big = w.open(path);
        dom::ElementPtr root = big->GetDom()->documentElement();
        // 64 KiB of text against the limit of 16 KiB set below makes the write fail part of the
        // way. A save that wrote straight over the old file would have destroyed it by then.
        root->appendChild(big->GetDom()->createTextNode(QString(64 * 1024, u'x')));
        big->setModifiedFlag(true);
        const int shownBefore = int(prompts.texts().size());
        {
            // The limit holds for this one save only, because the rest of the test writes files of
            // its own.
            FileSizeLimit limit(16 * 1024);
            QVERIFY(limit.isSet());
            big->OnFileSave();
        }
        QVERIFY(big->isModified());
        QCOMPARE(contentOf(path), kValid);
        QCOMPARE(prompts.texts().size(), shownBefore + 1);
        QVERIFY2(prompts.texts().last().contains(QStringLiteral("cannot be saved: File too large")),
                 qPrintable(prompts.texts().last()));

        // The root removed in the tree, the source tab never shown: the old text is not written back.
        const QString emptied = w.write(QStringLiteral("emptied.xml"), kValid);
        CLexaraDoc *gone = w.open(emptied);
        // A DOM without a root element is no document to save, while the source buffer may still
        // hold the text from the load. Falling back to that would undo the user's removal without
        // a word.
        gone->GetDom()->removeChild(gone->GetDom()->documentElement());
        gone->setModifiedFlag(true);
        gone->OnFileSave();
        QVERIFY(gone->isModified());
        QCOMPARE(contentOf(emptied), kValid);
        // The question names the first error as a load does.
        const QString question = prompts.texts().last();
        QVERIFY2(question.startsWith(QStringLiteral("Invalid document, do you still want to save?\n\n"
                                                    "Error in XML data:\n\nLine No. = ")),
                 qPrintable(question));
    }

    void folderWithoutWritePermission()
    {
        XmlWindows w;
        fw::PromptScript prompts;
        const QString path = w.write(QStringLiteral("a.xml"), kValid);
        CLexaraDoc *doc = w.open(path);
        doc->setModifiedFlag(true);
        // A folder nobody may write into, root included.
        QVERIFY(!doc->SaveXml(QStringLiteral("/proc/a.xml")));
        QVERIFY(doc->isModified());
        QCOMPARE(prompts.texts().size(), 1);
        // A folder that takes no new file has its writable file written over in place.
        doc->GetDom()->documentElement()->setAttribute(QStringLiteral("added"), QStringLiteral("1"));
        OpenDataFolder data;
        QVERIFY(FilePermissionsApply::grantToEveryone(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        // The folder can be read and entered but not written to, so no new file can be made beside
        // a.xml, while the file itself stays writable.
        QVERIFY(FilePermissionsApply::grantToEveryone(w.folder.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        // Taken before the save: the same number afterwards proves that the file was written in
        // place, since a new file moved over the old one would have another inode.
        const quint64 inode = files::FileStamp::of(path).inode;
        // Kept outside the block, so that the guard has ended and the folder's permissions are
        // back before a check looks at the result.
        bool saved = false;
        {
            FilePermissionsApply asAUser;
            saved = doc->SaveXml(path);
        }
        // Comes before the checks because a failing QVERIFY leaves the test at once, and a folder
        // without write permission could not be emptied and removed.
        QFile::setPermissions(w.folder.path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QVERIFY(saved);
        QVERIFY(!doc->isModified());
        QVERIFY(contentOf(path).contains("added=\"1\""));
        QCOMPARE(files::FileStamp::of(path).inode, inode);
        // Hidden files are listed as well, so a temporary or backup file left behind by the save
        // would show up here.
        QCOMPARE(QDir(w.folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"a.xml"});
    }

    void everyPathOffTheSourceTabParsesFirst()
    {
        XmlWindows w;
        fw::PromptScript prompts;
        CLexaraDoc *doc = w.open(w.write(QStringLiteral("a.xml"), kValid));
        CChildFrame &frame = frameOf(doc);
        frame.ActivateTab(SourceViewTab);
        // Neither element is closed, so each attempt to leave the tab has to fail in the parse.
        type(doc, QStringLiteral("<books><book>"));
        // A click, a command and Generate DTD all stay, with the text kept.
        clickTab(frame, TreeViewTab);
        QCOMPARE(frame.GetActiveTab(), int(SourceViewTab));
        frame.ActivateTab(DTDViewTab);
        QCOMPARE(frame.GetActiveTab(), int(SourceViewTab));
        doc->OnGenerateDtd();
        QCOMPARE(frame.GetActiveTab(), int(SourceViewTab));
        QCOMPARE(doc->buffer().text(), QStringLiteral("<books><book>"));
        // Each of the three refused attempts shows at least one message.
        QVERIFY(prompts.texts().size() >= 3);
        // Mended text: the click goes through and the tree shows the new DOM.
        type(doc, QStringLiteral("<films><film/><film/></films>"));
        clickTab(frame, TreeViewTab);
        QCOMPARE(frame.GetActiveTab(), int(TreeViewTab));
        QCOMPARE(doc->GetRootElementName(), QStringLiteral("films"));
        // The tree is nested as document item, root element, children. The item at (0, 0) under
        // the document item is therefore films, and its two rows are the film elements.
        const TreeItemModel &items = *treeOf(doc).itemModel();
        const QModelIndex documentItem = items.index(0, 0);
        QCOMPARE(items.rowCount(items.index(0, 0, documentItem)), 2);
        // Clicking the active tab or beside the tabs does nothing.
        clickTab(frame, TreeViewTab);
        // Twenty pixels past the right end of the last tab, still on the strip's own height, so
        // the click hits the tab window but none of its tabs.
        QTest::mouseClick(&frame.mainTab(), Qt::LeftButton, {}, QPoint(frame.mainTab().strip().totalWidth() + 20, 20));
        QCOMPARE(frame.GetActiveTab(), int(TreeViewTab));
    }

    void reloadDiscardsAfterTheUserAgreed()
    {
        XmlWindows w;
        fw::PromptScript prompts;
        const QString path = w.write(QStringLiteral("a.xml"), kValid);
        CLexaraDoc *doc = w.open(path);
        CChildFrame &frame = frameOf(doc);
        // Unchanged: the file's new content shows in the tree.
        w.write(QStringLiteral("a.xml"), "<films><film/></films>");
        // Returns whether the new content was taken over. Here the root changes from books to
        // films, and the document ends up unmodified.
        QVERIFY(doc->doReload());
        QCOMPARE(doc->GetRootElementName(), QStringLiteral("films"));
        QCOMPARE(treeItems(doc), 1);
        QVERIFY(!doc->isModified());
        // Changed text that does not parse: reload leaves the source tab without parsing it.
        frame.ActivateTab(SourceViewTab);
        type(doc, QStringLiteral("<broken"));
        QVERIFY(doc->isModified());
        w.write(QStringLiteral("a.xml"), kValid);
        QVERIFY(doc->doReload());
        // The reload has moved the window to the tree tab. An ordinary tab change would have been
        // refused here, as "<broken" does not parse.
        QCOMPARE(frame.GetActiveTab(), int(TreeViewTab));
        QCOMPARE(doc->GetRootElementName(), QStringLiteral("books"));
        QVERIFY(!doc->isModified());
        frame.ActivateTab(SourceViewTab);
        // Returning to the source tab has to show the text of the reloaded file; the "<broken"
        // typed before must not come back.
        QVERIFY(doc->buffer().text().contains(QStringLiteral("Dune")));
        // A file that no longer parses: the reload fails and the document keeps its DOM.
        w.write(QStringLiteral("a.xml"), "<a>");
        QVERIFY(!doc->doReload());
        QCOMPARE(doc->GetRootElementName(), QStringLiteral("books"));
    }

    void closeQuestionsComeInOrderAndCancelStops_data()
    {
        QTest::addColumn<QList<Answer>>("answers");
        QTest::addColumn<int>("asked");
        QTest::addColumn<bool>("closes");
        // The second column counts the questions shown. Each No leads on to the next one and a
        // Cancel ends the series, so No followed by Cancel gives two questions and a document that
        // stays open.
        QTest::newRow("no to all") << QList<Answer>{Answer::No, Answer::No, Answer::No} << 3 << true;
        QTest::newRow("cancel first") << QList<Answer>{Answer::Cancel} << 1 << false;
        QTest::newRow("cancel schema") << QList<Answer>{Answer::No, Answer::Cancel} << 2 << false;
        QTest::newRow("cancel DTD") << QList<Answer>{Answer::No, Answer::No, Answer::Cancel} << 3 << false;
    }
    void closeQuestionsComeInOrderAndCancelStops()
    {
        QFETCH(QList<Answer>, answers);
        QFETCH(int, asked);
        QFETCH(bool, closes);
        XmlWindows w;
        CLexaraDoc *doc = w.open(w.write(QStringLiteral("a.xml"), kValid));
        doc->setModifiedFlag(true);
        // Together with the flag set above, text in each of the two buffers gives three separately
        // modified parts, and so three questions.
        doc->GetSchemaBuffer().appendText(QStringLiteral("<schema/>"));
        doc->GetDtdBuffer().appendText(QStringLiteral("<!ELEMENT a ANY>"));
        fw::PromptScript prompts(answers);
        QCOMPARE(doc->queryClose(), closes);
        const QStringList expected{fw::StringTable::format(fw::str::AskToSave, {doc->pathName()}), text(61546),
                                   text(61547)};
        // Only the questions reached are expected: for "cancel schema" the first two remain, the
        // document's and the schema's.
        QCOMPARE(prompts.texts(), expected.mid(0, asked));
    }

    void modifiedIsTheOrOfContentAndTabTexts()
    {
        XmlWindows w;
        fw::PromptScript prompts;
        const QString path = w.write(QStringLiteral("a.xml"), kValid);
        CLexaraDoc *doc = w.open(path);
        doc->GetDtdBuffer().appendText(QStringLiteral("<!ELEMENT books ANY>"));
        QVERIFY(doc->isModified());
        QCOMPARE(doc->title(), QStringLiteral("a.xml *"));
        // The document's own save leaves the DTD tab's change, and the marker, in place.
        doc->setModifiedFlag(true);
        doc->OnFileSave();
        QVERIFY(!doc->IsOwnContentModified());
        QVERIFY(doc->isModified());
        // Undoing the DTD tab's change back to its save point ends the modified state.
        doc->GetDtdBuffer().undo();
        QVERIFY(!doc->isModified());
        QCOMPARE(doc->title(), QStringLiteral("a.xml"));
        // Every edit of the text, not only the first, marks the content as changed.
        type(doc, QStringLiteral("<a/>"));
        // Clearing the flag by hand after the first edit means that only the second edit can have
        // set it again.
        doc->SetContentChanged(false);
        type(doc, QStringLiteral("<b/>"));
        QVERIFY(doc->IsContentChanged());
        // Marking the document not modified leaves the content-changed flag alone.
        doc->setModifiedFlag(false);
        QVERIFY(doc->IsContentChanged());
    }

    void titleKeepsItsMarkerWhenThePathChanges()
    {
        XmlWindows w;
        CLexaraDoc *doc = w.newDocument();
        // The document is new and so already modified. The new path changes the name in the title,
        // and the marker has to be put behind it again.
        doc->setPathName(w.folder.filePath(QStringLiteral("named.xml")), false);
        QCOMPARE(doc->title(), QStringLiteral("named.xml *"));
        doc->setModifiedFlag(false);
        QCOMPARE(doc->title(), QStringLiteral("named.xml"));
    }

    void companionPaths_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("dtdFile");
        QTest::addColumn<QString>("dtd");
        QTest::addColumn<QString>("schema");
        // Without a DTD name the document's own is used, so /docs/a.xml gives /docs/a.dtd. A bare
        // or relative name is joined to the document's folder, and an absolute path or an address
        // stands as it is. The schema path follows the document alone and ignores the DTD name.
        QTest::newRow("no DTD named") << "/docs/a.xml" << "" << "/docs/a.dtd" << "/docs/a.xsd";
        QTest::newRow("bare name") << "/docs/a.xml" << "b.dtd" << "/docs/b.dtd" << "/docs/a.xsd";
        QTest::newRow("relative sub-path") << "/docs/a.xml" << "sub/b.dtd" << "/docs/sub/b.dtd" << "/docs/a.xsd";
        QTest::newRow("absolute") << "/docs/a.xml" << "/dtd/b.dtd" << "/dtd/b.dtd" << "/docs/a.xsd";
        QTest::newRow("address") << "/docs/a.xml" << "http://h/b.dtd" << "http://h/b.dtd" << "/docs/a.xsd";
        // readme has no extension and the only dot is in the folder's name, so .dtd and .xsd must
        // be added at the end and nothing cut off at my.docs.
        QTest::newRow("dotted folder") << "/a/my.docs/readme" << "" << "/a/my.docs/readme.dtd"
                                       << "/a/my.docs/readme.xsd";
        // Without a path there is no folder to resolve against, so both results stay empty even
        // though a DTD is named.
        QTest::newRow("untitled") << "" << "b.dtd" << "" << "";
    }
    void companionPaths()
    {
        QFETCH(QString, path);
        QFETCH(QString, dtdFile);
        QFETCH(QString, dtd);
        QFETCH(QString, schema);
        // Stands alone, without template, manager or window, because the path functions are tested
        // with nothing but the path and m_strDtdFile.
        CLexaraDoc doc;
        if (!path.isEmpty())
            doc.setPathName(path, false);
        doc.m_strDtdFile = dtdFile;
        QCOMPARE(doc.GetDtdPath(), dtd);
        QCOMPARE(doc.GetSchemaPath(), schema);
        // The folder comes back with its closing slash, so /docs/a.xml gives /docs/ and a file
        // name can be added directly.
        QCOMPARE(doc.GetDocumentFolder(), path.isEmpty() ? QString() : QFileInfo(path).path() + u'/');
    }

    // The TreeView tab's grid and pane find their tree in the window; leaving the tab writes
    // the grid's edit into the DOM, and the document's insert commands reach the grid.
    void treeTabCommitsWhenLeft()
    {
        XmlWindows w;
        // Attributes, texts and comments as grid rows, as a new user has them.
        w.preferences.m_bTreeAttributes = w.preferences.m_bTreeText = w.preferences.m_bTreeComments = true;
        w.preferences.m_bTreePI = true;
        fw::PromptScript prompts;
        CLexaraDoc *doc = w.open(w.write(QStringLiteral("a.xml"), kValid));
        auto &tree = dynamic_cast<CLexaraTreeView &>(treeOf(doc));
        // Two steps down from the root item, which stands for the document: first books, then
        // book. The text check below guards the rest of the test against a tree of another shape.
        CTreeCursor book = tree.GetRootItem().GetChild().GetChild();
        QCOMPARE(book.GetText(), QStringLiteral("book"));
        // Selecting the element fills the grid with its rows, so this has to come before the grid
        // is read.
        book.Select();
        CLexaraGridView *grid = tree.GetGridView();
        QVERIFY(grid && tree.GetTextPane());
        // Row 1 holds the book's attribute, with the name in column 1 and the value in column 2,
        // which the next step changes from 1 to 7.
        QCOMPARE(grid->grid().GetItemText(1, 1), QStringLiteral("id"));
        grid->grid().SetItemText(1, 2, QStringLiteral("7"));
        const int rows = grid->GetNodeRowCount();
        // Sent to the document and not to the grid; the extra row shows that the command found its
        // way there.
        QVERIFY(doc->onCommand(app::cmd::InsertComment));
        QCOMPARE(grid->GetNodeRowCount(), rows + 1);
        clickTab(frameOf(doc), SourceViewTab);
        QCOMPARE(frameOf(doc).GetActiveTab(), int(SourceViewTab));
        // The 7 comes from the grid's edit and the empty comment after Dune from the insert
        // command. Both have to be in the DOM once the tab has been left.
        QCOMPARE(doc->GetDom()->documentElement()->firstChild()->xml(),
                 QStringLiteral("<book id=\"7\">Dune<!----></book>"));
        QVERIFY(prompts.texts().isEmpty());
    }

    void commandsOfLaterViewsSayTheyAreNotThereYet()
    {
        XmlWindows w;
        fw::PromptScript prompts;
        CLexaraDoc *doc = w.open(w.write(QStringLiteral("a.xml"), kValid));
        doc->OnGenerateDtd();
        QCOMPARE(prompts.texts().size(), 1);
        QVERIFY(prompts.texts().last().contains(QStringLiteral("not available yet")));
        // Generate DTD refuses documents opened from files over 100000 bytes.
        QByteArray big = "<a>" + QByteArray(100000, 'x') + "</a>";
        CLexaraDoc *large = w.open(w.write(QStringLiteral("big.xml"), big));
        large->OnGenerateDtd();
        QCOMPARE(prompts.texts().last(), text(61510));
        // Validation of a document without grammar from the tree: the DOM itself is checked.
        QVERIFY(doc->ValidateDocument());
        QCOMPARE(prompts.texts().last(), text(61463));
        // Good news, not a warning.
        QCOMPARE(prompts.requests().last().icon, fw::Prompt::Icon::Information);
    }
};

LEXARA_TEST(TestXmlWindow);
#include "tst_xmlwindow.moc"
