#include "platform/dom/Dom.h"
#include "tests/support/FilePermissionsApply.h"
#include "tests/support/TestMain.h"
#include "tests/support/TestPaths.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace dom;

namespace {

QString fixture(const char *name)
{
    return QStringLiteral(LEXARA_TEST_DATA "/dom/") + QLatin1String(name);
}

// One line per node: kind, name, namespace, value and attributes, indented by depth.
void describe(const NodePtr &node, int depth, QStringList &out)
{
    QString line = QStringLiteral("%1%2 %3 {%4} %5")
                       .arg(QString(depth * 2, u' '), QString::number(node->nodeType()), node->nodeName(),
                            node->namespaceURI(), node->nodeValue());
    if (NamedNodeMapPtr attributes = node->attributes())
        for (long i = 0; i < attributes->length(); ++i)
            line += u' ' + attributes->item(i)->nodeName() + u'=' + attributes->item(i)->nodeValue();
    out << line;
    for (NodePtr child = node->firstChild(); child; child = child->nextSibling())
        describe(child, depth + 1, out);
}

QStringList structure(const DocumentPtr &doc)
{
    QStringList out;
    describe(doc, 0, out);
    return out;
}

DocumentPtr loaded(const QString &path, bool preserve = false)
{
    DocumentPtr doc = Document::create();
    doc->setPreserveWhiteSpace(preserve);
    if (!doc->load(path))
        qWarning() << path << doc->parseError().reason;
    return doc;
}

} // namespace

class TestDomIO : public QObject
{
    Q_OBJECT

private slots:
    void roundTripIsStable_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("preserve");
        for (const char *name :
             {"doctype.xml", "namespaces.xml", "mixed.xml", "latin1.xml", "utf16.xml", "local-dtd.xml"})
            for (bool preserve : {false, true})
                QTest::addRow("%s %s", name, preserve ? "preserving" : "dropping") << fixture(name) << preserve;
    }

    void roundTripIsStable()
    {
        QFETCH(QString, file);
        QFETCH(bool, preserve);
        DocumentPtr first = loaded(file, preserve);
        QVERIFY(first->documentElement());
        const QByteArray once = first->saveBytes();
        DocumentPtr second = Document::create();
        second->setPreserveWhiteSpace(preserve);
        QVERIFY2(second->loadBytes(once, file), qPrintable(second->parseError().reason));
        QCOMPARE(structure(second), structure(first));
        QCOMPARE(second->saveBytes(), once);
    }

    void prologIsKeptAsWritten()
    {
        DocumentPtr doc = loaded(fixture("doctype.xml"));
        ProcessingInstructionPtr declaration(doc->firstChild());
        QVERIFY(declaration);
        QCOMPARE(declaration->target(), QStringLiteral("xml"));
        QCOMPARE(declaration->data(), QStringLiteral("version=\"1.0\" standalone='yes'"));
        QCOMPARE(doc->doctype()->name(), QStringLiteral("catalog"));
        QVERIFY(doc->doctype()->internalSubset().contains(QStringLiteral("'quotes' ] -->")));
        QCOMPARE(doc->doctype()->entities()->length(), 1L);
        const QString xml = doc->xml();
        QVERIFY(xml.contains(QStringLiteral("<!ENTITY % kinds \"book|disc\">")));
        QVERIFY(xml.contains(QStringLiteral("<item kind=\"&company;\">Made by &company;</item>")));
        QVERIFY(xml.endsWith(QStringLiteral("<?after the root?>\n<!-- trailing comment -->\n")));
        QCOMPARE(ElementPtr(doc->documentElement()->firstChild())->text(), QStringLiteral("Made by Halvery & Sons"));
        // The declaration is an ordinary first child: removable, and the document still writes.
        doc->removeChild(declaration);
        QVERIFY(doc->xml().startsWith(QStringLiteral("<!-- before the DOCTYPE -->")));
    }

    void whiteSpaceModel()
    {
        DocumentPtr doc = loaded(fixture("mixed.xml"));
        ElementPtr root = doc->documentElement();
        ElementPtr p(root->firstChild());
        QCOMPARE(p->childNodes()->length(), 4L); // the blank between </b> and <i> is gone
        QCOMPARE(p->text(), QStringLiteral("Some bold italic text."));
        ElementPtr code(p->nextSibling());
        QCOMPARE(code->firstChild()->nodeValue(), QStringLiteral("  keep\n    this   "));
        QVERIFY(root->xml().contains(QStringLiteral("<b>bold</b>\n<i>italic</i>")));
        QVERIFY(root->xml().contains(QStringLiteral("<spaced>\n</spaced>")));
        QVERIFY(root->xml().contains(QStringLiteral("<empty/>")));

        DocumentPtr kept = loaded(fixture("mixed.xml"), true);
        QCOMPARE(ElementPtr(kept->documentElement()->childNodes()->item(1))->childNodes()->length(), 5L);
    }

    void namespacesStandWhereTheyWere()
    {
        DocumentPtr doc = loaded(fixture("namespaces.xml"));
        ElementPtr root = doc->documentElement();
        QCOMPARE(root->namespaceURI(), QStringLiteral("urn:default"));
        QCOMPARE(root->attributes()->length(), 3L);
        QCOMPARE(root->getAttribute(QStringLiteral("xmlns:a")), QStringLiteral("urn:a"));
        NodeListPtr children = root->childNodes();
        QCOMPARE(children->item(1)->namespaceURI(), QStringLiteral("urn:other"));
        ElementPtr plain(doc->getElementsByTagName(QStringLiteral("plain"))->item(0));
        QCOMPARE(plain->namespaceURI(), QString());
        // Moved out of its declarations' scope, a node carries what it needs.
        NodePtr leaf = doc->getElementsByTagName(QStringLiteral("b:leaf"))->item(0);
        root->appendChild(leaf);
        QVERIFY(root->xml().contains(QStringLiteral("<b:leaf xmlns:b=\"urn:b\"/>")));
        DocumentPtr again = Document::create();
        QVERIFY(again->loadXML(doc->xml()));

        // Declarations keep their written place among the attributes.
        const QString mixed = QStringLiteral("<r a=\"1\" xmlns:p=\"urn:p\" b=\"2\" p:c=\"3\" xmlns=\"urn:d\"/>");
        QVERIFY(again->loadXML(mixed));
        QStringList names;
        NamedNodeMapPtr attributes = again->documentElement()->attributes();
        while (NodePtr attribute = attributes->nextNode())
            names << attribute->nodeName();
        QCOMPARE(names, QStringList({"a", "xmlns:p", "b", "p:c", "xmlns"}));
        QCOMPARE(again->documentElement()->xml(), mixed);
    }

    void createdNamesGetXmlnsEmptyOnlyUnderARealDefaultNamespace_data()
    {
        QTest::addColumn<bool>("parsedRoot");
        QTest::addColumn<QString>("expected");
        // A root built in memory with a default declaration as a plain attribute is itself in
        // no namespace: its created children need no xmlns="" and the declaration is not doubled.
        QTest::newRow("built root") << false << QStringLiteral("<r xmlns=\"urn:d\"><c/></r>");
        QTest::newRow("parsed root") << true << QStringLiteral("<r xmlns=\"urn:d\"><c xmlns=\"\"/></r>");
    }

    void createdNamesGetXmlnsEmptyOnlyUnderARealDefaultNamespace()
    {
        QFETCH(bool, parsedRoot);
        QFETCH(QString, expected);
        DocumentPtr doc = Document::create();
        if (parsedRoot) {
            QVERIFY(doc->loadXML(QStringLiteral("<r xmlns=\"urn:d\"/>")));
        } else {
            ElementPtr root = doc->createElement(QStringLiteral("r"));
            root->setAttribute(QStringLiteral("xmlns"), QStringLiteral("urn:d"));
            doc->appendChild(root);
        }
        doc->documentElement()->appendChild(doc->createElement(QStringLiteral("c")));
        QCOMPARE(doc->documentElement()->xml(), expected);
    }

    void encodingsAreReadAndWritten_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("start");
        QTest::newRow("latin-1") << fixture("latin1.xml") << QStringLiteral("na\u00efve \u00e0 la carte")
                                 << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<r a=\"caf\xe9\">");
        QTest::newRow("utf-16") << fixture("utf16.xml") << QStringLiteral("\u00fcber \u20ac")
                                << QByteArray("\xff\xfe<\0?\0", 6);
    }

    void encodingsAreReadAndWritten()
    {
        QFETCH(QString, file);
        DocumentPtr doc = loaded(file);
        QTEST(doc->documentElement()->text(), "text");
        QFETCH(QByteArray, start);
        QVERIFY(doc->saveBytes().startsWith(start));
    }

    void charactersOutsideTheEncodingBecomeReferences()
    {
        DocumentPtr doc = Document::create();
        QVERIFY(doc->loadXML(QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r>\u20ac\u00e9</r>")));
        QVERIFY(doc->saveBytes().contains("<r>&#8364;\xe9</r>"));
        doc->firstChild()->setNodeValue(QStringLiteral("version=\"1.0\" encoding=\"no-such-encoding\""));
        try {
            doc->saveBytes();
            QFAIL("no exception");
        } catch (const ComError &e) {
            QVERIFY(e.description().contains(QStringLiteral("no-such-encoding")));
        }
    }

    void badInputFailsCleanly_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<long>("line");
        QTest::addColumn<QString>("srcText");
        QTest::newRow("truncated") << fixture("truncated.xml") << 4L << "<b>";
        QTest::newRow("wrong encoding") << fixture("wrong-encoding.xml") << 2L << "";
        QTest::newRow("billion laughs") << fixture("billion-laughs.xml") << -1L << "";
        QTest::newRow("http DTD on a closed port") << fixture("http-dtd.xml") << -1L << "";
        QTest::newRow("breaks its DTD") << fixture("invalid-dtd.xml") << 7L << "<b/>";
    }

    void badInputFailsCleanly()
    {
        QFETCH(QString, file);
        QFETCH(long, line);
        DocumentPtr doc = Document::create();
        doc->appendChild(doc->createElement(QStringLiteral("old")));
        QVERIFY(!doc->load(file));
        const ParseError error = doc->parseError();
        QVERIFY(error.errorCode < 0);
        QVERIFY(!error.reason.isEmpty());
        QVERIFY(error.line >= 0 && error.linepos >= 0);
        if (line >= 0)
            QCOMPARE(error.line, line);
        QFETCH(QString, srcText);
        if (!srcText.isEmpty())
            QCOMPARE(error.srcText, srcText);
        QVERIFY(!doc->hasChildNodes());
    }

    void validationNeedsAGrammar()
    {
        DocumentPtr doc = Document::create();
        QVERIFY(doc->validateOnParse());
        QVERIFY(doc->loadXML(QStringLiteral("<r><anything/></r>")));
        doc->setValidateOnParse(false);
        QVERIFY(doc->load(fixture("invalid-dtd.xml")));
        doc->setValidateOnParse(true);
        QVERIFY2(doc->load(fixture("local-dtd.xml")), qPrintable(doc->parseError().reason));
        QCOMPARE(doc->documentElement()->text(), QStringLiteral("hello"));
    }

    void missingFileIsObjectNotFound()
    {
        DocumentPtr doc = Document::create();
        QVERIFY(!doc->load(fixture("no-such-file.xml")));
        QCOMPARE(doc->parseError().errorCode, XML_E_OBJECT_NOT_FOUND);
        QCOMPARE(doc->parseError().line, 0L);
        QCOMPARE(doc->url(), fixture("no-such-file.xml"));
    }

    void loadXMLReportsPosition()
    {
        DocumentPtr doc = Document::create();
        QVERIFY(!doc->loadXML(QStringLiteral("<r>\n<a>\n</r>")));
        QCOMPARE(doc->parseError().line, 3L);
        QVERIFY(doc->parseError().linepos > 0);
        QCOMPARE(doc->parseError().srcText, QStringLiteral("</r>"));
        QVERIFY(!doc->loadXML(QStringLiteral("<p:r/>"))); // an undeclared prefix is an error
    }

    void saveIsAtomic()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out file #1 \u00e9.xml"));
        DocumentPtr doc = loaded(fixture("namespaces.xml"));
        doc->save(path);
        DocumentPtr back = loaded(path);
        QCOMPARE(back->saveBytes(), doc->saveBytes());

        // A document that cannot be written leaves the old file as it was.
        doc->firstChild()->setNodeValue(QStringLiteral("version=\"1.0\" encoding=\"no-such-encoding\""));
        QVERIFY_THROWS_EXCEPTION(ComError, doc->save(path));
        QCOMPARE(loaded(path)->saveBytes(), back->saveBytes());

        const QString unwritable = path + QStringLiteral("/below-a-file.xml");
        try {
            back->save(unwritable);
            QFAIL("no exception");
        } catch (const ComError &e) {
            QVERIFY(e.description().contains(unwritable));
        }
    }

    // A writable file in a folder that refuses the atomic save's temporary file is written in place.
    void aFolderWithoutWritePermissionStillTakesTheSave()
    {
        QTemporaryDir dir;
        QVERIFY(FilePermissionsApply::grantToEveryone(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        const QString path = dir.filePath(QStringLiteral("open.xml"));
        DocumentPtr doc = loaded(fixture("namespaces.xml"));
        doc->save(path);
        QVERIFY(FilePermissionsApply::grantToEveryone(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        doc->documentElement()->setAttribute(QStringLiteral("added"), QStringLiteral("1"));
        {
            FilePermissionsApply asAUser;
            doc->save(path);
        }
        QCOMPARE(loaded(path)->saveBytes(), doc->saveBytes());
        QVERIFY(QFile::setPermissions(dir.path(),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    }

    void longInternalSubsetIsKeptWhole()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("long-subset.xml"));
        const QByteArray comment = "<!-- " + QByteArray(400 * 1024, 'x') + " -->";
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<!DOCTYPE r [\n" + comment + "\n<!ELEMENT r EMPTY>\n]>\n<r/>\n");
        file.close();
        DocumentPtr doc = loaded(path);
        QVERIFY(doc->documentElement());
        QCOMPARE(doc->doctype()->internalSubset(), QString::fromLatin1("\n" + comment + "\n<!ELEMENT r EMPTY>\n"));
    }

    void loadReplacesContentButKeepsHandlesAlive()
    {
        DocumentPtr doc = loaded(fixture("mixed.xml"));
        NodePtr oldRoot = doc->documentElement();
        QVERIFY(doc->loadXML(QStringLiteral("<new/>")));
        QCOMPARE(doc->documentElement()->nodeName(), QStringLiteral("new"));
        QVERIFY(!oldRoot->parentNode());
        QCOMPARE(oldRoot->firstChild()->nodeName(), QStringLiteral("p"));
        doc->documentElement()->appendChild(oldRoot->firstChild());
        QVERIFY(doc->xml().startsWith(QStringLiteral("<new><p>Some")));
        // A node of the new tree given to the old one goes in as a copy of that tree's own.
        NodePtr fresh = doc->createElement(QStringLiteral("fresh"));
        QCOMPARE(oldRoot->appendChild(fresh)->nodeName(), QStringLiteral("fresh"));
        QVERIFY(oldRoot->lastChild() != fresh);
        doc = nullptr;
        QVERIFY(oldRoot->xml().endsWith(QStringLiteral("<fresh/></doc>")));
    }

    void entityContentIsReadOnly()
    {
        DocumentPtr doc = loaded(fixture("doctype.xml"));
        ElementPtr item(doc->documentElement()->firstChild());
        NodePtr reference = item->lastChild();
        QCOMPARE(int(reference->nodeType()), int(NODE_ENTITY_REFERENCE));
        NodePtr content = reference->firstChild();
        QCOMPARE(content->nodeValue(), QStringLiteral("Halvery & Sons"));
        QVERIFY_THROWS_EXCEPTION(ComError, item->appendChild(content));
        QVERIFY_THROWS_EXCEPTION(ComError, doc->doctype()->removeChild(doc->doctype()->entities()->item(0)));
        QVERIFY(doc->xml().contains(QStringLiteral("Made by &company;</item>")));
    }

    void selectionProperties()
    {
        DocumentPtr doc = Document::create();
        QCOMPARE(doc->getProperty(QStringLiteral("SelectionLanguage")).toString(), QStringLiteral("XPath"));
        doc->setProperty(QStringLiteral("SelectionNamespaces"), QStringLiteral("xmlns:p='urn:p'"));
        QCOMPARE(doc->getProperty(QStringLiteral("SelectionNamespaces")).toString(), QStringLiteral("xmlns:p='urn:p'"));
        QVERIFY_THROWS_EXCEPTION(ComError, doc->setProperty(QStringLiteral("NoSuchProperty"), 1));
        QVERIFY_THROWS_EXCEPTION(ComError,
                                 doc->setProperty(QStringLiteral("SelectionLanguage"), QStringLiteral("SQL")));
    }
};

LEXARA_TEST(TestDomIO);
#include "tst_io.moc"
