/*
 * Checks how a document becomes a preview: PreviewBuilder writes a copy into the temp folder,
 * together with the stylesheets, DTD and entity files it names, and reports the names it refuses.
 * The first slots test its static naming and loading rules on plain strings. Those after them
 * mostly lay out doc, outside and temp folders, load or parse a document, call build() and then
 * inspect both the files in temp and refused(). Two slots stand apart: one decides whether the
 * browser engine may start, the other goes through the real preview tab, whose folder comes from
 * the shared PreviewFolder source.
 */
#include "tests/views/XmlTabsFixture.h"

#include "platform/framework/PromptScript.h"
#include "tests/support/TestMain.h"
#include "tests/views/PreviewFolders.h"
#include "views/preview/BrowserEngineCheck.h"
#include "views/preview/PreviewBuilder.h"
#include "views/preview/PreviewFolder.h"
#include "xmlutil/dom/HVXmlDom.h"

#include <QDir>
#include <QTest>

namespace {

// Makes a document from text alone, with no folder in which a DTD or entity file could be found.
// Tests that need those load a file through HVXmlDom::Load instead.
dom::DocumentPtr parse(const QString &text)
{
    dom::DocumentPtr doc;
    HVXmlDom::CreateDOMDocument(doc);
    int line = -1;
    int linePos = -1;
    HVXmlDom::LoadXMLString(doc, text, line, linePos);
    return doc;
}

} // namespace

class TestPreviewFiles : public QObject
{
    Q_OBJECT

private slots:
    // The name is judged as text, with no folder given, so links cannot be noticed at this stage;
    // buildCopiesConfined covers them. Backslashes and drive letters are refused on every
    // platform.
    void confinedNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("confined");
        QTest::newRow("plain") << "style.xsl" << true;
        QTest::newRow("sub-folder") << "sub/style.xsl" << true;
        QTest::newRow("dot folder") << "./style.xsl" << true;
        QTest::newRow("parent") << "../../x.xsl" << false;
        // Starting in a sub-folder is not enough: sub/ goes down one level and the two ".." go up
        // two, which ends one level above the folder.
        QTest::newRow("parent inside") << "sub/../../x.xsl" << false;
        QTest::newRow("backslash parent") << "..\\x.xsl" << false;
        QTest::newRow("absolute") << "/etc/passwd" << false;
        QTest::newRow("drive") << "C:\\x.xsl" << false;
        QTest::newRow("address") << "http://example.com/x.xsl" << false;
        QTest::newRow("file address") << "file:///etc/x.xsl" << false;
        QTest::newRow("folder only") << "sub/" << false;
        QTest::newRow("empty") << "" << false;
    }
    void confinedNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, confined);
        QCOMPARE(DocumentFolderFiles::isConfinedName(name), confined);
    }

    // A quoted value is taken when it contains .xsl or .css in lower case, whatever the attribute
    // is called. That is why media="x.css.bak" counts, while style.XSL does not, and
    // type="text/xsl" never does because it has no dot before xsl.
    void stylesheetNames_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("double quotes") << "type=\"text/xsl\" href=\"style.xsl\"" << QStringList{"style.xsl"};
        QTest::newRow("single quotes") << "type='text/css' href='look.css'" << QStringList{"look.css"};
        QTest::newRow("extension anywhere")
            << "href=\"a.xslt\" media=\"x.css.bak\"" << QStringList{"a.xslt", "x.css.bak"};
        QTest::newRow("none") << "type=\"text/xsl\" href=\"style.XSL\"" << QStringList{};
    }
    void stylesheetNames()
    {
        QFETCH(QString, data);
        QFETCH(QStringList, names);
        QCOMPARE(PreviewBuilder::stylesheetNames(data), names);
    }

    // The mark of a modified document is a space and a star together, so "odd*" keeps its star and
    // only gains ".xml". Folders are cut off at either kind of slash, and "..", which cannot name
    // a file, becomes preview.xml.
    void copyName_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("name");
        QTest::newRow("modified") << "books.xml *"
                                  << "books.xml";
        QTest::newRow("ends in a star") << "odd*"
                                        << "odd*.xml";
        QTest::newRow("untitled") << "Untitled1"
                                  << "Untitled1.xml";
        QTest::newRow("folders") << "a/b\\c.xml"
                                 << "c.xml";
        QTest::newRow("parent") << ".."
                                << "preview.xml";
    }
    void copyName()
    {
        QFETCH(QString, title);
        QFETCH(QString, name);
        QCOMPARE(PreviewBuilder::copyName(title), name);
    }

    // %1 is filled with the real path of the folder that holds temp, which is not known until the
    // test runs.
    void loadsAllowed_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("file inside") << "file://%1/temp/books.xml" << true;
        QTest::newRow("file in a sub-folder") << "file://%1/temp/sub/x.css" << true;
        // temp-other begins with the same characters as temp, so comparing the bare path as a
        // prefix would wrongly let it through.
        QTest::newRow("the folder's neighbour") << "file://%1/temp-other/x.css" << false;
        // This path does begin with temp/, so the ".." has to be resolved before the comparison.
        QTest::newRow("climbing out") << "file://%1/temp/../outside/x" << false;
        QTest::newRow("elsewhere") << "file:///etc/passwd" << false;
        QTest::newRow("http") << "http://127.0.0.1/x.css" << false;
        QTest::newRow("data") << "data:text/html,<b>x</b>" << false;
    }
    void loadsAllowed()
    {
        QFETCH(QString, url);
        QFETCH(bool, allowed);
        PreviewFolders folders;
        // The canonical path is used because the test's own folder may be reached through a link,
        // and build() likewise returns a canonical path.
        const QString root = QFileInfo(folders.root.path()).canonicalFilePath();
        // arg() is called only where there is a %1, since Qt prints a warning when it finds no
        // place to fill.
        QCOMPARE(PreviewBuilder::mayLoad(QUrl(url.contains("%1") ? url.arg(root) : url), folders.temp()), allowed);
    }

    // The copy and the files it names land in the preview folder; names that would lead out
    // of it (or read from outside the document's folder) are refused and reported, and
    // nothing is written outside.
    void buildCopiesConfined()
    {
        PreviewFolders folders;
        folders.write(folders.doc("style.xsl"), "<xsl/>");
        folders.write(folders.doc("sub/look.css"), "b {}");
        folders.write(folders.doc("books.dtd"), "<!ELEMENT books ANY>");
        folders.write(folders.doc("part.ent"), "<book/>");
        folders.write(folders.outside("x.xsl"), "outside");
        // The name linked.xsl passes as plain text; only looking at where the link leads can
        // refuse it.
        QFile::link(folders.outside("x.xsl"), folders.doc("linked.xsl"));
        // One instruction for each case: beside the document, in a sub-folder, climbing out, and
        // through a link. The upper-case one is a different instruction, as XML names are
        // case-sensitive, so its stylesheet must be left alone.
        folders.write(folders.doc("books.xml"),
                      "<?xml-stylesheet type=\"text/xsl\" href=\"style.xsl\"?>"
                      "<?xml-stylesheet href='sub/look.css' type='text/css'?>"
                      "<?xml-stylesheet href=\"../outside/x.xsl\"?>"
                      "<?xml-stylesheet href=\"linked.xsl\"?>"
                      "<?XML-STYLESHEET href=\"ignored.xsl\"?>"
                      "<!DOCTYPE books SYSTEM \"books.dtd\" [<!ENTITY part SYSTEM \"part.ent\">]>"
                      "<books/>");
        // Read from its folder, where its DTD and entity are found.
        dom::DocumentPtr dom;
        HVXmlDom::Load(dom, folders.doc("books.xml"));
        QVERIFY(dom && dom->documentElement());
        // The preview's sub-folder is made by the test, as in the other tests that expect copies
        // in one, so none of them shows whether build() would create it.
        QDir(folders.temp()).mkdir("sub");
        // The file has to exist beside the document, or its absence from the preview folder would
        // prove nothing.
        folders.write(folders.doc("ignored.xsl"), "no");

        PreviewBuilder builder(folders.temp());
        // Passes the document, its title, its path, its folder and the DTD's system name. The copy
        // is named after the title without its " *", giving books.xml.
        const QString copy = builder.build({dom, "books.xml *", folders.doc("books.xml"), folders.doc(), "books.dtd"});
        QCOMPARE(copy, QFileInfo(folders.temp()).canonicalFilePath() + "/books.xml");
        QVERIFY(XmlTabsFixture::read(copy).contains("<books/>"));
        QCOMPARE(XmlTabsFixture::read(folders.temp("style.xsl")), "<xsl/>");
        QCOMPARE(XmlTabsFixture::read(folders.temp("sub/look.css")), "b {}");
        QCOMPARE(XmlTabsFixture::read(folders.temp("books.dtd")), "<!ELEMENT books ANY>");
        QCOMPARE(XmlTabsFixture::read(folders.temp("part.ent")), "<book/>");
        QVERIFY(!QFile::exists(folders.temp("ignored.xsl")));
        QVERIFY(!QFile::exists(folders.temp("linked.xsl")));
        // Refusals keep the order of the instructions and the names as written. Both come from the
        // document itself, so neither carries a "(named in ...)" part.
        QCOMPARE(builder.refused(), (QStringList{"../outside/x.xsl", "linked.xsl"}));
        // Listing the folder above shows that no copy has landed beside the three folders.
        QCOMPARE(QDir(folders.root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 (QStringList{"doc", "outside", "temp"}));
    }

    void entitiesWrittenOut_data()
    {
        QTest::addColumn<QString>("dtdName");
        QTest::addColumn<bool>("expanded");
        QTest::newRow("DTD beside the document") << "books.dtd" << true;
        QTest::newRow("DTD outside its folder") << "../outside/books.dtd" << false;
        QTest::newRow("DTD through a link out") << "linked.dtd" << false;
        // The outside DTD's absolute path exists only at run time, so %1 marks the row and the
        // test puts the path in.
        QTest::newRow("DTD by absolute name") << "%1" << false;
    }

    // The browser reads no external DTD: the copy carries the content of the entities the DTD
    // beside the document declares (in text and attributes, nested, external files from the
    // folder), never what came from outside it; the internal subset's stay references.
    void entitiesWrittenOut()
    {
        QFETCH(QString, dtdName);
        QFETCH(bool, expanded);
        PreviewFolders folders;
        // The same DTD is written both inside and outside the folder, so the rows differ only in
        // where it lies and not in what it declares.
        const QByteArray dtd = "<!ELEMENT books ANY><!ATTLIST books a CDATA #IMPLIED>"
                               "<!ELEMENT chapter (#PCDATA)><!ELEMENT b (#PCDATA)>"
                               "<!ENTITY who \"the world\"><!ENTITY nested \"<b>&who;</b>\">"
                               "<!ENTITY ch SYSTEM \"ch.ent\"><!ENTITY out SYSTEM \"../outside/o.ent\">";
        folders.write(folders.doc("books.dtd"), dtd);
        folders.write(folders.outside("books.dtd"), dtd);
        QFile::link(folders.outside("books.dtd"), folders.doc("linked.dtd"));
        folders.write(folders.doc("ch.ent"), "<chapter>one</chapter>");
        // ch.ent lies beside the outside DTD as well. The reference &ch; staying in the copy is
        // therefore due to the refusal and not to a file that could not be found.
        folders.write(folders.outside("ch.ent"), "<chapter>one</chapter>");
        folders.write(folders.outside("o.ent"), "secret");
        const QString name = dtdName == "%1" ? folders.outside("books.dtd") : dtdName;
        folders.write(folders.doc("books.xml"),
                      "<!DOCTYPE books SYSTEM \"" + name.toUtf8()
                          + "\" [<!ENTITY mine \"internal\">]>"
                            "<books a=\"&who;!\">&who;, &ch;, &mine;, &nested;, &out;.</books>");
        dom::DocumentPtr dom;
        HVXmlDom::Load(dom, folders.doc("books.xml"));
        QVERIFY(dom && dom->documentElement());

        PreviewBuilder builder(folders.temp());
        const QByteArray copy =
            XmlTabsFixture::read(builder.build({dom, "books.xml", folders.doc("books.xml"), folders.doc(), name}));
        // With the DTD inside, &nested; becomes <b>&who;</b> and then <b>the world</b>, and &ch;
        // becomes the content of ch.ent. &mine; stays because the internal subset declares it, and
        // &out; because its file lies outside. With the DTD outside, every reference stays as
        // written.
        const QByteArray written = expanded ? "<books a=\"the world!\">the world, <chapter>one</chapter>, &mine;, "
                                              "<b>the world</b>, &out;.</books>"
                                            : "<books a=\"&who;!\">&who;, &ch;, &mine;, &nested;, &out;.</books>";
        QVERIFY2(copy.contains(written), copy.constData());
        // The document type has to survive in the copy, since the references left there still
        // depend on its declarations.
        QVERIFY(copy.contains("<!DOCTYPE books SYSTEM"));
        QVERIFY(!copy.contains("secret"));
        // The document itself keeps its references.
        QVERIFY(dom->xml().contains("&who;, &ch;"));
    }

    // A DocBook article names its DTD by public identifier; the catalogs give the installed
    // copy, and the entities of its entity sets reach the copy as their text. Nothing installed
    // is copied beside the preview.
    void catalogedDtdEntitiesWrittenOut()
    {
        if (!QFile::exists("/usr/share/xml/docbook/schema/dtd/4.5/docbookx.dtd"))
            QSKIP("docbook-xml is not installed");
        PreviewFolders folders;
        const QString systemId = "http://www.oasis-open.org/docbook/xml/4.5/docbookx.dtd";
        // The document uses one entity for a dash and one for a letter, each from a different
        // entity set of the DTD, so more than one module has to be read.
        folders.write(folders.doc("article.xml"),
                      "<?xml version='1.0'?><!DOCTYPE article PUBLIC "
                      "'-//OASIS//DTD DocBook XML V4.5//EN' '"
                          + systemId.toUtf8() + "'><article><para>1&ndash;2 &eacute;t&eacute;</para></article>");
        dom::DocumentPtr dom;
        HVXmlDom::Load(dom, folders.doc("article.xml"));
        QVERIFY(dom && dom->documentElement());

        PreviewBuilder builder(folders.temp());
        const QByteArray copy = XmlTabsFixture::read(
            builder.build({dom, "article.xml", folders.doc("article.xml"), folders.doc(), systemId}));
        // The copy must hold the characters themselves in UTF-8; numeric references such as
        // &#8211; would not match.
        QVERIFY2(copy.contains("<para>1\u20132 \u00e9t\u00e9</para>"), copy.constData());
        QCOMPARE(builder.refused(), QStringList{});
        QCOMPARE(QDir(folders.temp()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"article.xml"});
    }

    // The browser engine is not started where it would end the program (as root with its
    // sandbox on) or cannot run (its helper program missing); the tab says why instead.
    void browserEngineRefusals_data()
    {
        // The user number, variables, arguments and helper path are all handed in, so the root
        // cases can be tested without running as root.
        QTest::addColumn<unsigned>("user");
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("helperThere");
        QTest::addColumn<QString>("refusal"); // a part of it; empty: none
        const QString root = "runs as the root user";
        QTest::newRow("ordinary user") << 1000u << QStringList{} << QStringList{} << true << QString();
        QTest::newRow("root") << 0u << QStringList{} << QStringList{} << true << root;
        QTest::newRow("root, sandbox disabled")
            << 0u << QStringList{"QTWEBENGINE_DISABLE_SANDBOX=1"} << QStringList{} << true << QString();
        // Setting the variable is not enough: with the value 0 the sandbox counts as on, and root
        // is refused.
        QTest::newRow("root, sandbox variable 0")
            << 0u << QStringList{"QTWEBENGINE_DISABLE_SANDBOX=0"} << QStringList{} << true << root;
        // The flag is looked for among several in one value, so it need not stand first or alone.
        QTest::newRow("root, engine flag") << 0u << QStringList{"QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu --no-sandbox"}
                                           << QStringList{} << true << QString();
        QTest::newRow("root, argument") << 0u << QStringList{} << QStringList{"lexara", "--no-sandbox"} << true
                                        << QString();
        QTest::newRow("no helper program") << 1000u << QStringList{} << QStringList{} << false << "is not installed";
    }
    void browserEngineRefusals()
    {
        QFETCH(unsigned, user);
        QFETCH(QStringList, environment);
        QFETCH(QStringList, arguments);
        QFETCH(bool, helperThere);
        QFETCH(QString, refusal);
        // Starts out empty, so variables set on the machine running the test cannot change the
        // outcome.
        QProcessEnvironment variables;
        // Splits at the first equals sign only, so a value that contains another one stays whole.
        for (const QString &entry : environment)
            variables.insert(entry.section('=', 0, 0), entry.section('=', 1));
        // The running test program serves as the helper, being a file that certainly exists.
        const QString helper = helperThere ? QCoreApplication::applicationFilePath() : QString("/nonexistent/helper");
        const QString said = browserEngineRefusal(user, variables, arguments, helper);
        QVERIFY2(refusal.isEmpty() ? said.isEmpty() : said.contains(refusal), qPrintable(said));
    }

    // Parameter-entity files pulled in by the DTD are copied when they lie inside the
    // document's folder tree (relative to the DTD's own folder) and refused otherwise; what a
    // refused file declared stays a reference in the copy, whatever the DOM read.
    void parameterEntityFiles()
    {
        PreviewFolders folders;
        // Names are relative to doc/dtd, the DTD's own folder: 'ents/in.ent' is
        // doc/dtd/ents/in.ent, while the two ".." lead up past doc and then into outside.
        folders.lay({"doc/dtd/books.dtd=<!ELEMENT books ANY><!ENTITY % in SYSTEM 'ents/in.ent'>%in;"
                     "<!ENTITY % out SYSTEM '../../outside/out.ent'>%out;",
                     "doc/dtd/ents/in.ent=<!ENTITY who 'inside'>", "outside/out.ent=<!ENTITY secret 'leaked'>",
                     "doc/books.xml=<!DOCTYPE books SYSTEM 'dtd/books.dtd'><books>&who;, &secret;</books>"});
        QDir(folders.temp()).mkpath("dtd/ents");
        dom::DocumentPtr dom;
        HVXmlDom::Load(dom, folders.doc("books.xml"));
        // Makes sure that the DOM really did read the outside file. Without this, the missing
        // "leaked" in the copy could simply mean that it was never loaded.
        QVERIFY(dom && dom->documentElement()->text().contains("leaked"));

        PreviewBuilder builder(folders.temp());
        const QByteArray copy = XmlTabsFixture::read(
            builder.build({dom, "books.xml", folders.doc("books.xml"), folders.doc(), "dtd/books.dtd"}));
        QVERIFY2(copy.contains("<books>inside, &secret;</books>"), copy.constData());
        QVERIFY(!copy.contains("leaked"));
        // The entry tells which file asked, by its path from the document's folder, and gives the
        // refused name as that file wrote it.
        QCOMPARE(builder.refused(), QStringList{"../../outside/out.ent (named in dtd/books.dtd)"});
        QCOMPARE(XmlTabsFixture::read(folders.temp("dtd/ents/in.ent")), "<!ENTITY who 'inside'>");
        QVERIFY(QFile::exists(folders.temp("dtd/books.dtd")));
        QCOMPARE(QDir(folders.root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 (QStringList{"doc", "outside", "temp"}));
    }

    // What a stylesheet imports comes along from the stylesheet's own folder, under the same
    // rule (climbing back up inside the document's folder is fine); an import loop ends.
    void stylesheetImportsCopied()
    {
        PreviewFolders folders;
        const QString xslt = "<s:stylesheet version='1.0' xmlns:s='http://www.w3.org/1999/XSL/Transform'>%1"
                             "</s:stylesheet>";
        // style.xsl imports lib/base.xsl, which includes lib/more.xsl and imports style.xsl again,
        // while lib/more.xsl includes itself. This gives a loop through two files and a loop
        // within one, and build() has to return from both.
        folders.lay({"doc/style.xsl=" + xslt.arg("<s:import href='lib/base.xsl'/><s:include href='/etc/x.xsl'/>"),
                     "doc/lib/base.xsl=" + xslt.arg("<s:include href='more.xsl'/><s:import href='../style.xsl'/>"),
                     "doc/lib/more.xsl=" + xslt.arg("<s:include href='more.xsl'/>"),
                     "doc/look.css=@import 'sub/a.css'; @import url(../outside/b.css);", "doc/sub/a.css=p {}",
                     "outside/b.css=secret"});
        QDir(folders.temp()).mkpath("lib");
        QDir(folders.temp()).mkpath("sub");
        const dom::DocumentPtr dom =
            parse("<?xml-stylesheet href='style.xsl'?><?xml-stylesheet href='look.css' type='text/css'?><a/>");
        PreviewBuilder builder(folders.temp());
        // The last field is empty because the document has no DTD.
        QVERIFY(!builder.build({dom, "a.xml", folders.doc("a.xml"), folders.doc(), {}}).isEmpty());
        for (const char *copied : {"style.xsl", "lib/base.xsl", "lib/more.xsl", "look.css", "sub/a.css"})
            QVERIFY2(QFile::exists(folders.temp(copied)), copied);
        // '../style.xsl' is missing from this list because, seen from lib/, it is doc/style.xsl
        // and so inside. '../outside/b.css' starts the same way but ends outside.
        QCOMPARE(builder.refused(),
                 (QStringList{"/etc/x.xsl (named in style.xsl)", "../outside/b.css (named in look.css)"}));
        QVERIFY(!QFile::exists(folders.temp("b.css")));
    }

    // What an earlier preview left goes first: a missing stylesheet leaves no stale one, a
    // link left there is removed (its target untouched), and a sub-folder that is a link
    // is never written through.
    void staleFilesAndLinks()
    {
        PreviewFolders folders;
        // gone.xsl exists only in the preview folder, as if left by an earlier preview; the
        // document names it but has no such file beside it.
        folders.write(folders.temp("gone.xsl"), "stale");
        folders.write(folders.outside("target.xsl"), "outside");
        QFile::link(folders.outside("target.xsl"), folders.temp("link.xsl"));
        // out is a real folder beside the document but a link in the preview folder. Writing
        // out/s.xsl there without checking would create s.xsl in the outside folder.
        QFile::link(folders.outside(), folders.temp("out"));
        folders.write(folders.doc("link.xsl"), "fresh");
        QDir(folders.doc()).mkdir("out");
        folders.write(folders.doc("out/s.xsl"), "through the link");
        const dom::DocumentPtr dom = parse("<?xml-stylesheet href=\"gone.xsl\"?><?xml-stylesheet href=\"link.xsl\"?>"
                                           "<?xml-stylesheet href=\"out/s.xsl\"?><a/>");
        PreviewBuilder builder(folders.temp());
        // A stylesheet that cannot be copied does not fail the build; the copy of the document is
        // still made.
        QVERIFY(!builder.build({dom, "a.xml", folders.doc("a.xml"), folders.doc(), {}}).isEmpty());
        QVERIFY(!QFile::exists(folders.temp("gone.xsl")));
        QVERIFY(!QFileInfo(folders.temp("link.xsl")).isSymLink());
        QCOMPARE(XmlTabsFixture::read(folders.temp("link.xsl")), "fresh");
        // Had the link been written through instead of removed first, this file would now say
        // "fresh".
        QCOMPARE(XmlTabsFixture::read(folders.outside("target.xsl")), "outside");
        QVERIFY(!QFile::exists(folders.outside("s.xsl")));
    }

    // An untitled document is written under its title with ".xml", without stylesheets.
    void untitledDocument()
    {
        PreviewFolders folders;
        folders.write(folders.temp("style.xsl"), "stale");
        const dom::DocumentPtr dom = parse("<?xml-stylesheet href=\"style.xsl\"?><a/>");
        PreviewBuilder builder(folders.temp());
        // The path and folder are empty, so there is nowhere to look for style.xsl.
        const QString copy = builder.build({dom, "Untitled1 *", {}, {}, {}});
        QVERIFY(copy.endsWith("/Untitled1.xml"));
        // Stylesheets are passed over altogether here, clearing included, so the old file stays.
        // In staleFilesAndLinks, where the document has a folder, the old gone.xsl is removed.
        QCOMPARE(XmlTabsFixture::read(folders.temp("style.xsl")), "stale");
    }

    // Without a preview folder nothing is built; a document larger than the preview shows
    // says so instead, without writing a copy.
    void viewRefusals()
    {
        XmlTabsFixture files;
        PreviewFolders folders;
        CLexaraDoc *doc = files.open(files.write("books.xml", "<books/>"));
        auto *preview = XmlTabsFixture::tab<CLexaraPreview>(doc, PreViewTab);
        // The source is static and so shared by every preview in the program; an empty one means
        // that there is no preview folder.
        PreviewFolder::setSource({});
        QVERIFY(!preview->BuildPreview());
        QVERIFY(QDir(folders.temp()).isEmpty());

        QByteArray big("<books>");
        // The filler alone is one byte over the limit, so the file is too large whatever the tags
        // add.
        big.append(QByteArray(CLexaraPreview::MaxPreviewBytes + 1, 'x'));
        big.append("</books>");
        CLexaraDoc *large = files.open(files.write("large.xml", big));
        big.clear();
        // A folder is available this time, so the refusal below can only be about size.
        PreviewFolder::setSource([&folders] { return folders.temp(); });
        auto *largePreview = XmlTabsFixture::tab<CLexaraPreview>(large, PreViewTab);
        // Nothing calls BuildPreview() here; activating the tab is enough to bring up the message.
        large->GetWindow()->ActivateTab(PreViewTab);
        QVERIFY(largePreview->message().contains("too large to preview"));
        QVERIFY(!largePreview->browser());
        QVERIFY(QDir(folders.temp()).isEmpty());
        // The source refers to the local folders object, so it has to be cleared before that
        // object is destroyed.
        PreviewFolder::setSource({});
    }
};

// The class is declared in a .cpp file, so the code moc generates for Q_OBJECT has to be included
// at the end, after the class is complete.
LEXARA_TEST(TestPreviewFiles);

#include "tst_previewfiles.moc"
