/*
 * Tests DocumentDtdSources, which answers questions about children, ancestors, names and
 * attributes from a parsed DTD or a DTDDOM description, and finds the menu model section for a
 * document's kind. Query tests build their sources from short strings; loading tests write a model
 * into a DataFolder, which redirects the data folder while it lives. A PromptScript collects the
 * messages that would be shown, so tests can count and read them. The shipped model is checked by
 * spelling its entries as a DTD and parsing that.
 */
#include "documents/DocumentDtdSources.h"

#include "platform/dtdparser/DTDParseException.h"
#include "platform/dtdparser/Parser.h"
#include "platform/framework/PromptScript.h"
#include "platform/framework/StringTable.h"
#include "tests/support/TestMain.h"
#include "tests/support/TestPaths.h"
#include "xmlutil/dom/HVXmlDom.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {

// book holds title and chapter; chapter holds title and para: two levels below book.
const QString BooksDtd = QStringLiteral("<!ELEMENT book (title, chapter+)> <!ELEMENT title (#PCDATA)>"
                                        "<!ELEMENT chapter (title, para*)> <!ELEMENT para (#PCDATA)>"
                                        "<!ATTLIST chapter id ID #IMPLIED>");

// The same shape as a description: list holds item, item holds only text and has an attribute.
const QString ListDescription =
    QStringLiteral("<DTDDOM><Element name=\"list\"><StartGroup name=\"(\"/><Content name=\"item\" cardinality=\"+\"/>"
                   "<EndGroup name=\")\"/><ContentAttribute name=\"kind\"/></Element>"
                   "<Element name=\"item\"><Content name=\"(#PCDATA)\"/><ContentAttribute name=\"n\"/></Element>"
                   "<Element name=\"empty\"/></DTDDOM>");

// A text that cannot be parsed raises DTDParseException. A repeated declaration does not: it still
// gives a document, as invalidParsedDtdAnswersNoChildren needs.
std::unique_ptr<dtd::DTDDocument> parsedDtd(const QString &text)
{
    return dtd::Parser::parseText(text, QStringLiteral("test.dtd"), false);
}

// A fixture that does not load is a mistake in the test itself, so it ends the program instead of
// failing one slot.
dom::DocumentPtr description(const QString &xml = ListDescription)
{
    dom::DocumentPtr document = dom::Document::create();
    if (!document->loadXML(xml))
        qFatal("fixture does not load: %s", qPrintable(document->parseError().reason));
    return document;
}

// Direct children in document order. The node name is compared whole, so ContentAttribute nodes
// are passed over, while "(#PCDATA)" is returned like an element name.
QStringList contentNames(const dom::NodePtr &entry)
{
    QStringList names;
    for (dom::NodePtr child = entry->firstChild(); child; child = child->nextSibling())
        if (child->nodeName() == QLatin1String("Content"))
            names += dom::ElementPtr(child)->getAttribute(QStringLiteral("name"));
    return names;
}

// The entry's element declaration: its markers and Content names, read in order, spell the
// content model.
QString declaration(const dom::NodePtr &entry)
{
    // For the list entry above, the parts "(", "item" with "+", and ")" join to <!ELEMENT list
    // (item+)>. An entry without content, such as empty, becomes EMPTY.
    QString model;
    for (dom::NodePtr child = entry->firstChild(); child; child = child->nextSibling()) {
        // The cast gives null for nodes that are no elements, such as comments, which add nothing
        // to the model.
        if (const dom::ElementPtr part(child); part && child->nodeName() != QLatin1String("ContentAttribute"))
            model += part->getAttribute(QStringLiteral("name")) + part->getAttribute(QStringLiteral("cardinality"));
    }
    const QString name = dom::ElementPtr(entry)->getAttribute(QStringLiteral("name"));
    return QStringLiteral("<!ELEMENT %1 %2>\n").arg(name, model.isEmpty() ? QStringLiteral("EMPTY") : model);
}

// "./" keeps the search to the section's own children. The name is put between double quotes
// unescaped, so it must not contain one. The result is null when there is no such entry.
dom::NodePtr entryNamed(const dom::NodePtr &section, const QString &name)
{
    return HVXmlDom::selectSingleNodeUsingXPATH(section, QStringLiteral("./Element[@name = \"%1\"]").arg(name));
}

// Points the data folder at a folder of the test's own while it lives.
class DataFolder
{
public:
    DataFolder() { qputenv("LEXARA_DATA_DIR", m_dir.path().toLocal8Bit()); }
    // Goes back to the source data folder, not to the value found at construction, so two of these
    // must not overlap.
    ~DataFolder() { qputenv("LEXARA_DATA_DIR", LEXARA_DATA_SOURCE); }

    QString write(const QByteArray &content) const
    {
        // The path is asked for at each write, so it follows the variable set in the constructor.
        QFile file(DocumentDtdSources::menuModelPath());
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            qFatal("cannot write the menu model");
        return file.fileName();
    }
    QString path(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

// Empty sections are enough where a test looks just at which section is found.
const QByteArray SmallModel = "<MenuModel><XSD/><XDR/><XSLT/></MenuModel>";

} // namespace

// Each slot makes its own sources, so what one loads does not reach the next. The data folder
// variable is shared by the process, and DataFolder resets it at the end of the slot.
class TestDtdSources : public QObject
{
    Q_OBJECT

private slots:
    void parsedDtdAnswersChildrenAndNoAncestors()
    {
        DocumentDtdSources sources;
        sources.setDtdDocument(parsedDtd(BooksDtd));
        // The parsed DTD wins over a description the document also holds.
        sources.setDtdDom(description());

        // The old entry shows that the answer replaces what the list held.
        QStringList names{"stale"};
        sources.GetAllowedChildElements(QStringLiteral("chapter"), false, names);
        QCOMPARE(names, QStringList({"title", "para"}));
        // list is described in the description alone. The empty answer shows that it is not asked
        // as a fallback once a parsed DTD is set.
        sources.GetAllowedChildElements(QStringLiteral("list"), false, names);
        QCOMPARE(names, QStringList());
        names = QStringList{"stale"};
        // title lies in both book and chapter, yet the answer is empty: while a parsed DTD is set,
        // ancestors come neither from it nor from the description. The list is cleared all the
        // same.
        sources.GetElementAncestors(QStringLiteral("title"), names);
        QCOMPARE(names, QStringList());
    }

    void invalidParsedDtdAnswersNoChildren()
    {
        DocumentDtdSources sources;
        // Declaring a twice makes the DTD invalid. The query then gives no children and does not
        // turn to the description either.
        sources.setDtdDocument(parsedDtd(QStringLiteral("<!ELEMENT a (b)> <!ELEMENT a (c)> <!ELEMENT b EMPTY>")));
        sources.setDtdDom(description());
        QStringList names{"stale"};
        sources.GetAllowedChildElements(QStringLiteral("a"), false, names);
        QCOMPARE(names, QStringList());
        // Asked directly, the parsed DTD still answers.
        sources.GetChildElementsFromDtdDocument(QStringLiteral("a"), names);
        QCOMPARE(names, QStringList({"b"}));
    }

    void descriptionAnswersTheQueries()
    {
        DocumentDtdSources sources;
        const dom::DocumentPtr held = description();
        sources.setDtdDom(held);
        // The sources keep the document they were given and not a copy, so the pointers are equal.
        QCOMPARE(sources.GetDtdDom(), held);

        QStringList names{"stale"};
        sources.GetAllowedChildElements(QStringLiteral("list"), false, names);
        QCOMPARE(names, QStringList({"item"}));
        sources.GetElementAncestors(QStringLiteral("item"), names);
        QCOMPARE(names, QStringList({"list"}));

        // These add to what the caller has.
        names = QStringList{"kept"};
        sources.GetDtdElementNames(names);
        QCOMPARE(names, QStringList({"kept", "list", "item", "empty"}));
        names = QStringList{"kept"};
        sources.GetDtdContentElementNames(names);
        // empty has no Content node and is left out here, though GetDtdElementNames lists it.
        QCOMPARE(names, QStringList({"kept", "list", "item"}));
        names = QStringList{"kept"};
        sources.GetDtdElementAttributes(QStringLiteral("list"), names);
        QCOMPARE(names, QStringList({"kept", "kind"}));
    }

    void withoutSourcesTheListsStayEmpty()
    {
        fw::PromptScript prompts;
        DocumentDtdSources sources;
        QVERIFY(!sources.GetDtdDom());
        QStringList names{"stale"};
        sources.GetAllowedChildElements(QStringLiteral("a"), true, names);
        QCOMPARE(names, QStringList());
        names = QStringList{"kept"};
        // With no source at all, the queries for children and ancestors still clear the list, and
        // the three below leave it as it was.
        sources.GetElementAncestors(QStringLiteral("a"), names);
        QCOMPARE(names, QStringList());
        names = QStringList{"kept"};
        sources.GetDtdElementNames(names);
        sources.GetDtdContentElementNames(names);
        sources.GetDtdElementAttributes(QStringLiteral("a"), names);
        QCOMPARE(names, QStringList({"kept"}));
        // No source counts as success and shows no message, unlike a description that is too
        // shallow.
        QVERIFY(sources.GetMultiLevelChildElements(QStringLiteral("a"), 3, false, names));
        QCOMPARE(prompts.requests().size(), 0);
    }

    void levelsBelowAnElement_data()
    {
        QTest::addColumn<int>("levels");
        QTest::addColumn<bool>("reached");
        QTest::newRow("one level is there") << 1 << true;
        // Below list comes item, which holds only text, so there is one level to reach and not
        // three.
        QTest::newRow("three levels below a one-level element") << 3 << false;
    }

    void levelsBelowAnElement()
    {
        QFETCH(int, levels);
        QFETCH(bool, reached);
        fw::PromptScript prompts;
        DocumentDtdSources sources;
        sources.setDtdDom(description());
        QStringList names;
        QCOMPARE(sources.GetMultiLevelChildElements(QStringLiteral("list"), levels, false, names), reached);
        // What was found on the way stays in the list even when the call returns false.
        QCOMPARE(names.contains(QStringLiteral("item")), true);
        const QStringList expected =
            reached ? QStringList() : QStringList{"For the selected element, specified levels do not exist."};
        QCOMPARE(prompts.texts(), expected);
        if (!reached)
            QCOMPARE(prompts.requests().first().buttons, fw::Prompt::Buttons::Ok);
    }

    void menuModelNodeFollowsTheDocumentKind_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("node");
        QTest::newRow("plain XML has none") << 0 << QString();
        QTest::newRow("XDR") << 2 << "XDR";
        QTest::newRow("XSD") << 3 << "XSD";
        QTest::newRow("XSLT") << 4 << "XSLT";
        QTest::newRow("other kinds have none") << 5 << QString();
    }

    void menuModelNodeFollowsTheDocumentKind()
    {
        QFETCH(int, kind);
        QFETCH(QString, node);
        DataFolder folder;
        folder.write(SmallModel);
        DocumentDtdSources sources;
        // Asking before the model is loaded gives null and does not load it.
        QVERIFY(!sources.GetMenuModelNode(kind));
        QCOMPARE(sources.LoadMenuModel(), 1L);
        const dom::NodePtr found = sources.GetMenuModelNode(kind);
        QCOMPARE(found ? found->nodeName() : QString(), node);
    }

    void menuModelLoadsOnce()
    {
        DataFolder folder;
        folder.write(SmallModel);
        fw::PromptScript prompts;
        DocumentDtdSources sources;
        QCOMPARE(sources.LoadMenuModel(), 1L);
        const dom::DocumentPtr model = sources.menuModel();
        // With the file gone, a second read would fail and show a message, so the checks below
        // prove that the held model is used.
        QFile::remove(DocumentDtdSources::menuModelPath());
        // LoadMenuModel returns 1 when this call loaded the model. It returns 0 both when a model
        // is already held and when loading failed, so menuModel() has to tell the two apart.
        QCOMPARE(sources.LoadMenuModel(), 0L);
        QCOMPARE(sources.menuModel(), model);
        QCOMPARE(prompts.requests().size(), 0);
    }

    // Installed with the program, the file is read-only, and nothing may keep it from loading
    // because another program has it open.
    void menuModelThatCannotBeWrittenStillLoads_data()
    {
        QTest::addColumn<bool>("lockFileBeside");
        QTest::newRow("read-only") << false;
        QTest::newRow("open in an office suite") << true;
    }

    void menuModelThatCannotBeWrittenStillLoads()
    {
        QFETCH(bool, lockFileBeside);
        DataFolder folder;
        const QString path = folder.write(SmallModel);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        if (lockFileBeside) {
            // Hidden files of this form are left by an office suite beside a file it has open.
            QFile lock(folder.path(QStringLiteral(".~lock.XmlMenuModel.mnu#")));
            QVERIFY(lock.open(QIODevice::WriteOnly));
        }
        fw::PromptScript prompts;
        DocumentDtdSources sources;
        QCOMPARE(sources.LoadMenuModel(), 1L);
        QVERIFY(sources.GetMenuModelNode(XmlDocKindXsd));
        QCOMPARE(prompts.requests().size(), 0);
    }

    void missingMenuModelIsReportedEachTime_data()
    {
        QTest::addColumn<bool>("folderInItsPlace");
        QTest::newRow("no file") << false;
        QTest::newRow("a folder of that name") << true;
    }

    void missingMenuModelIsReportedEachTime()
    {
        QFETCH(bool, folderInItsPlace);
        DataFolder folder;
        // Something of that name exists here but cannot be read as a file, which has to be
        // reported like a file that is not there.
        if (folderInItsPlace)
            QVERIFY(QDir().mkpath(DocumentDtdSources::menuModelPath()));
        fw::PromptScript prompts;
        DocumentDtdSources sources;
        QCOMPARE(sources.LoadMenuModel(), 0L);
        // A failure is not remembered: the second call tries again and shows its message again,
        // hence two equal texts below.
        QCOMPARE(sources.LoadMenuModel(), 0L);
        QCOMPARE(prompts.texts(), QStringList(2, fw::StringTable::text(61543)));
        QCOMPARE(prompts.texts().first(), QStringLiteral("Error: Custom menu install failed."));
        QVERIFY(!sources.menuModel());
        QVERIFY(!sources.GetMenuModelNode(XmlDocKindXsl));
    }

    void malformedMenuModelShowsTheParserMessage()
    {
        DataFolder folder;
        // XSD is never closed, so the file is found but does not parse. The message then comes
        // from the parser and is not the one for a failed install.
        folder.write("<MenuModel><XSD></MenuModel>");
        fw::PromptScript prompts;
        DocumentDtdSources sources;
        QCOMPARE(sources.LoadMenuModel(), 0L);
        QCOMPARE(prompts.texts().size(), 1);
        QVERIFY2(prompts.texts().first().startsWith(QStringLiteral("Error in XML data:")),
                 qPrintable(prompts.texts().first()));
        QVERIFY(!sources.menuModel());
        QVERIFY(!sources.GetMenuModelNode(XmlDocKindXsd));

        // Mended, it loads at the next try.
        folder.write(SmallModel);
        // The failed load left no model behind, so this call reads the file again instead of
        // returning early.
        QCOMPARE(sources.LoadMenuModel(), 1L);
    }

    void shippedMenuModelOffersTheStylesheetChildren()
    {
        DocumentDtdSources sources;
        QCOMPARE(sources.LoadMenuModel(), 1L);
        const dom::NodePtr xslt = sources.GetMenuModelNode(XmlDocKindXsl);
        QVERIFY(xslt);
        const dom::NodePtr entry = entryNamed(xslt, QStringLiteral("template"));
        QVERIFY(entry);
        QCOMPARE(dom::ElementPtr(entry)->getAttribute(QStringLiteral("menuID")), QStringLiteral("2128"));
        QCOMPARE(contentNames(entry),
                 QStringList({"param", "apply-templates", "call-template", "apply-imports", "for-each", "value-of",
                              "copy-of", "number", "choose", "if", "text", "copy", "variable", "message", "fallback",
                              "processing-instruction", "comment", "element", "attribute"}));
        QCOMPARE(contentNames(entryNamed(xslt, QStringLiteral("choose"))), QStringList({"when", "otherwise"}));

        const dom::NodePtr xsd = sources.GetMenuModelNode(XmlDocKindXsd);
        QCOMPARE(contentNames(entryNamed(xsd, QStringLiteral("element"))),
                 QStringList({"annotation", "simpleType", "complexType", "unique", "key", "keyref"}));
    }

    // Every child an entry names has an entry of its own in the same section, the entries spell
    // content models a DTD parser reads back, and every insert command lies in the range of the
    // section's kind: the insert menus skip anything else.
    void shippedMenuModelIsComplete_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("firstId");
        QTest::addColumn<int>("lastId");
        QTest::addColumn<int>("entries");
        // Each range is exactly as wide as its count: 2000 to 2029 is 30 numbers, 2050 to 2057 is
        // 8 and 2100 to 2134 is 35. A new entry needs its id inside the range, and both the range
        // and the count have to grow with it.
        QTest::newRow("XSD") << int(XmlDocKindXsd) << 2000 << 2029 << 30;
        QTest::newRow("XDR") << int(XmlDocKindXdr) << 2050 << 2057 << 8;
        QTest::newRow("XSLT") << int(XmlDocKindXsl) << 2100 << 2134 << 35;
    }

    void shippedMenuModelIsComplete()
    {
        QFETCH(int, kind);
        QFETCH(int, firstId);
        QFETCH(int, lastId);
        QFETCH(int, entries);
        DocumentDtdSources sources;
        sources.LoadMenuModel();
        const dom::NodePtr section = sources.GetMenuModelNode(kind);
        QVERIFY(section);
        QSet<int> ids;
        QString dtdText;
        QList<dom::NodePtr> described;
        for (dom::NodePtr entry = section->firstChild(); entry; entry = entry->nextSibling()) {
            if (entry->nodeName() != QLatin1String("Element"))
                continue;
            long id = 0;
            // An entry without a menuID passes this check but is not counted.
            if (SUCCEEDED(HVXmlDom::GetLongAttribute(entry, QStringLiteral("menuID"), id))) {
                QVERIFY2(id >= firstId && id <= lastId, qPrintable(QString::number(id)));
                ids.insert(int(id));
            }
            // "(#PCDATA)" is text and no element, so it needs no entry.
            for (const QString &child : contentNames(entry))
                QVERIFY2(child == QLatin1String("(#PCDATA)") || entryNamed(section, child), qPrintable(child));
            dtdText += declaration(entry);
            described += entry;
        }
        // The set drops duplicates, so with ids kept to the range, this count is reached only if
        // every number in it is used.
        QCOMPARE(ids.size(), entries);

        std::unique_ptr<dtd::DTDDocument> dtd;
        try {
            // The declarations are parsed together, so that names in one entry can refer to the
            // others.
            dtd = parsedDtd(dtdText);
        } catch (const DTDParseException &error) {
            QFAIL(qPrintable(error.getMessage()));
        }
        QVERIFY(dtd && dtd->isValid());
        for (const dom::NodePtr &entry : described) {
            const QString name = dom::ElementPtr(entry)->getAttribute(QStringLiteral("name"));
            QStringList children = contentNames(entry);
            // The parser's child names leave text out, so it is removed here before comparing. The
            // order has to agree as well.
            children.removeAll(QStringLiteral("(#PCDATA)"));
            QCOMPARE(dtd->getElement(name)->getChildNames(), children);
        }
    }
};

LEXARA_TEST(TestDtdSources);

#include "tst_dtdsources.moc"
