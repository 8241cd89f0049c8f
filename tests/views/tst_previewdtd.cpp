/*
 * Lays small document folders on disk, walks their DTDs with DtdWalk and compares which entities
 * are vouched for, which files are refused and which confined files were named. The rows go
 * through walk(), which takes the internal subset first and the DTD second, the order in which XML
 * lets declarations bind. Further slots push the walk to its limits or run it on an installed
 * DocBook DTD, skipping themselves where that is missing. The last pair checks stylesheetImports,
 * which picks imported names out of XSLT or CSS text without touching files.
 */
#include "tests/support/TestMain.h"
#include "tests/views/PreviewFolders.h"
#include "views/preview/DtdWalk.h"
#include "views/preview/StylesheetImports.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QTest>

namespace {

// The entity names the rows ask about. Results come out in this order, not in that of declaration,
// so a row that declares ch before who still expects who first.
const QStringList kNames{"who", "ch", "mine"};

// An entity that was found but is not vouched for drops out just like one never declared; a test
// that must tell the two apart asks entity() itself.
QStringList vouchedNames(const DtdWalk &walk)
{
    QStringList names;
    for (const QString &name : kNames) {
        if (const DtdWalk::Entity *entity = walk.entity(name); entity && entity->vouched)
            names.append(name);
    }
    return names;
}

// Keeps the confined files among those the walk named, in the order first met. A file named twice,
// as a loop does, counts once.
QStringList readable(const DtdWalk &walk)
{
    QStringList files;
    for (const DocumentFolderFiles::Resolved &file : walk.named()) {
        if (file.confined && !files.contains(file.relative))
            files.append(file.relative);
    }
    return files;
}

void copyTree(const QString &from, const QString &to)
{
    QDirIterator files(from, QDir::Files, QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
    while (files.hasNext()) {
        const QString path = files.next();
        const QString target = to + "/" + QDir(from).relativeFilePath(path);
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::copy(path, target);
    }
}

} // namespace

// What a document's DTD pulls in: every file read must lie inside the document's folder tree,
// and an entity is vouched for only when no file outside it could have declared it first.
class TestPreviewDtd : public QObject
{
    Q_OBJECT

private slots:
    // An entry of files is "path=content", or "path->target" for a link, with paths starting at
    // the folder that holds both doc and outside. The subset column is the text of the document's
    // internal subset, walked before doc/books.dtd.
    void walk_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("subset");
        QTest::addColumn<QStringList>("vouched");
        QTest::addColumn<QStringList>("refused");
        QTest::addColumn<QStringList>("read");
        // Only %1 is a place for arg(); "% p" and "%p;" pass through as DTD text. Whatever a row
        // appends after pe.arg() stands in books.dtd behind the reference, and so is declared
        // after the file that p names.
        const QString pe = "doc/books.dtd=<!ENTITY % p SYSTEM \"%1\">%p;";
        QTest::newRow("parameter entity beside the DTD")
            << QStringList{pe.arg("p.ent"), "doc/p.ent=<!ENTITY who 'in'>"} << "" << QStringList{"who"} << QStringList{}
            << QStringList{"books.dtd", "p.ent"};
        // 'q.ent' is named inside ents/p.ent and so means ents/q.ent. The file of the same name
        // beside books.dtd would declare ch instead of who if the wrong base folder were used.
        QTest::newRow("nested, each relative to its own folder")
            << QStringList{pe.arg("ents/p.ent"), "doc/ents/p.ent=<!ENTITY % q SYSTEM 'q.ent'> %q;",
                           "doc/ents/q.ent=<!ENTITY who 'deep'>", "doc/q.ent=<!ENTITY ch 'wrong folder'>"}
            << "" << QStringList{"who"} << QStringList{} << QStringList{"books.dtd", "ents/p.ent", "ents/q.ent"};
        // From ents/, '../common.ent' comes to doc/common.ent, which is still inside. It is listed
        // as common.ent, so the ".." is resolved before the file is judged and recorded.
        QTest::newRow("climbing back up inside the folder")
            << QStringList{pe.arg("ents/p.ent"), "doc/ents/p.ent=<!ENTITY % c SYSTEM '../common.ent'>%c;",
                           "doc/common.ent=<!ENTITY who 'shared'>"}
            << "" << QStringList{"who"} << QStringList{} << QStringList{"books.dtd", "ents/p.ent", "common.ent"};
        QTest::newRow("parameter entity leading out")
            << QStringList{pe.arg("../outside/p.ent"), "outside/p.ent=<!ENTITY who 'secret'>"} << "" << QStringList{}
            << QStringList{"../outside/p.ent (named in books.dtd)"} << QStringList{"books.dtd"};
        QTest::newRow("nested one by absolute name")
            << QStringList{pe.arg("p.ent"), "doc/p.ent=<!ENTITY % q SYSTEM '%OUT%/q.ent'>%q;<!ENTITY who 'x'>",
                           "outside/q.ent=<!ENTITY who 'secret'>"}
            << "" << QStringList{} << QStringList{"%OUT%/q.ent (named in p.ent)"} << QStringList{"books.dtd", "p.ent"};
        // The name p.ent looks harmless and only its target lies outside, so the check has to
        // follow the link. The refusal still gives the name as the DTD wrote it.
        QTest::newRow("through a link") << QStringList{pe.arg("p.ent"), "outside/p.ent=<!ENTITY who 'secret'>",
                                                       "doc/p.ent->outside/p.ent"}
                                        << "" << QStringList{} << QStringList{"p.ent (named in books.dtd)"}
                                        << QStringList{"books.dtd"};
        QTest::newRow("through a linked folder")
            << QStringList{pe.arg("out/p.ent"), "outside/p.ent=<!ENTITY who 'secret'>", "doc/out->outside"} << ""
            << QStringList{} << QStringList{"out/p.ent (named in books.dtd)"} << QStringList{"books.dtd"};
        // An address is neither refused nor read, yet it costs who its voucher: the unread file
        // might have declared who first, and in XML the first declaration wins.
        QTest::newRow("address, not fetched and not vouched for after")
            << QStringList{pe.arg("http://127.0.0.1/p.ent") + "<!ENTITY who 'after'>"} << "" << QStringList{}
            << QStringList{} << QStringList{"books.dtd"};
        QTest::newRow("refused file first binds the name")
            << QStringList{pe.arg("../outside/p.ent") + "<!ENTITY who 'in'>", "outside/p.ent=<!ENTITY who 'x'>"} << ""
            << QStringList{} << QStringList{"../outside/p.ent (named in books.dtd)"} << QStringList{"books.dtd"};
        // The counterpart of the row above: who is bound before the refused file comes up, so
        // nothing in that file could change it.
        QTest::newRow("declared before the refused file")
            << QStringList{"doc/books.dtd=<!ENTITY who 'in'><!ENTITY % p SYSTEM '../outside/p.ent'>%p;"} << ""
            << QStringList{"who"} << QStringList{"../outside/p.ent (named in books.dtd)"} << QStringList{"books.dtd"};
        // Here who is declared in books.dtd itself, but its value would take in text from outside,
        // and that alone keeps it from being vouched for.
        QTest::newRow("value taking in a file outside")
            << QStringList{"doc/books.dtd=<!ENTITY % p SYSTEM '../outside/v'><!ENTITY who \"%p;\">", "outside/v=secret"}
            << "" << QStringList{} << QStringList{"../outside/v (named in books.dtd)"} << QStringList{"books.dtd"};
        // External general entities count as named once they are declared: ch.ent is listed
        // although nothing refers to &ch;.
        QTest::newRow("external general entities")
            << QStringList{"doc/books.dtd=<!ENTITY ch SYSTEM 'ch.ent'><!ENTITY who SYSTEM '../outside/w'>"} << ""
            << QStringList{"ch"} << QStringList{"../outside/w (named in books.dtd)"}
            << QStringList{"books.dtd", "ch.ent"};
        // Coming back to books.dtd ends that branch without a refusal, and who, declared behind
        // the loop, stays vouched for. A loop hides no declarations, unlike a file that was not
        // read.
        QTest::newRow("a loop stops") << QStringList{pe.arg("p.ent") + "<!ENTITY who 'in'>",
                                                     "doc/p.ent=<!ENTITY % q SYSTEM 'books.dtd'>%q;"}
                                      << "" << QStringList{"who"} << QStringList{} << QStringList{"books.dtd", "p.ent"};
        // p leads outside, but both of its references stand where they must not be followed, one
        // in a section that %no; turns into IGNORE and one in a comment. The empty refused list
        // shows this, since following either would add an entry.
        QTest::newRow("ignored and included sections")
            << QStringList{"doc/books.dtd=<!ENTITY % no 'IGNORE'><![%no;[<!ENTITY who 'x'> %p;]]>"
                           "<![INCLUDE[<!-- %p; --><!ENTITY ch 'y'>]]><!ENTITY who 'z'>"}
            << "<!ENTITY % p SYSTEM '../outside/p.ent'>" << QStringList{"who", "ch"} << QStringList{}
            << QStringList{"books.dtd"};
        // There is no books.dtd here, so only the internal subset is walked. Its refusals carry no
        // "(named in ...)" part, and even the document's own mine loses its voucher by coming
        // after %o;.
        QTest::newRow("internal subset pulling in files")
            << QStringList{"doc/p.ent=<!ENTITY who 'in'>", "outside/o.ent=<!ENTITY ch 'x'>"}
            << "<!ENTITY % p SYSTEM 'p.ent'>%p;<!ENTITY % o SYSTEM '../outside/o.ent'>%o;<!ENTITY mine 'own'>"
            << QStringList{"who"} << QStringList{"../outside/o.ent"} << QStringList{"p.ent"};
    }
    void walk()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, subset);
        QFETCH(QStringList, vouched);
        QFETCH(QStringList, refused);
        QFETCH(QStringList, read);
        PreviewFolders folders;
        folders.lay(files);
        DtdWalk walk{DocumentFolderFiles(folders.doc())};
        // The internal subset has to come first, because its declarations take precedence over
        // those of the external DTD.
        walk.walkInternalSubset(subset);
        if (QFile::exists(folders.doc("books.dtd")))
            walk.walkDtd("books.dtd");
        QCOMPARE(vouchedNames(walk), vouched);
        // The outside folder's path exists only once the folders do, so the expected entries are
        // completed here. The last character is cut because the rows write their own slash after
        // %OUT%.
        for (QString &entry : refused)
            entry.replace("%OUT%", folders.outside().chopped(1));
        QCOMPARE(walk.refused(), refused);
        QCOMPARE(readable(walk), read);
    }

    // Files nested deeper than the limit stop the walk, and nothing declared past the stop is
    // vouched for; references multiplying one another are each followed once.
    void walkLimits()
    {
        PreviewFolders folders;
        // With 0 and then 1 filled in, this gives doc/d0.ent holding <!ENTITY % d1 SYSTEM
        // 'd1.ent'>%d1; so each file pulls in the next. The last file, at MaxDepth + 4, is the one
        // that declares who, well past the limit.
        const QString chain = "doc/d%1.ent=<!ENTITY % d%2 SYSTEM 'd%2.ent'>%d%2;";
        for (int i = 0; i < DtdWalk::MaxDepth + 4; ++i)
            folders.lay({chain.arg(i).arg(i + 1)});
        folders.lay({QString("doc/d%1.ent=<!ENTITY who 'deep'>").arg(DtdWalk::MaxDepth + 4)});
        DtdWalk deep{DocumentFolderFiles(folders.doc())};
        deep.walkDtd("d0.ent");
        QVERIFY(!deep.entity("who"));
        // The stop is reported as a single refusal, not one for each file left unread.
        QCOMPARE(deep.refused().size(), 1);

        // l0 declares who, and each later entity refers ten times to the one before it, so l9
        // written out in full would hold 10^9 copies of that declaration. The time bound below can
        // be met only if repeated references are not expanded again.
        QString laughs = "<!ENTITY % l0 '<!ENTITY who \"x\">'>";
        for (int i = 1; i < 10; ++i)
            laughs += QString("<!ENTITY % l%1 '%2'>").arg(i).arg(QString("%l%1;").arg(i - 1).repeated(10));
        DtdWalk wide{DocumentFolderFiles(folders.doc())};
        QElapsedTimer timer;
        timer.start();
        wide.walkInternalSubset(laughs + "%l9;<!ENTITY ch 'after'>");
        QVERIFY(timer.elapsed() < 5000);
        QVERIFY(wide.entity("who") && wide.entity("who")->vouched);
        QVERIFY(wide.entity("ch") && wide.entity("ch")->vouched);
        QCOMPARE(wide.refused(), QStringList{});
    }

    // A real DTD of many modules and conditional sections, named by its public identifier:
    // the catalogs give the installed copy, and it names its modules and entity sets through
    // them or beside itself. All of it is read, nothing is copied or refused, no limit is
    // reached, and the entity sets' entities are vouched for.
    void walkDocBook()
    {
        if (!QFile::exists("/usr/share/xml/docbook/schema/dtd/4.5/docbookx.dtd"))
            QSKIP("docbook-xml is not installed");
        PreviewFolders folders;
        DtdWalk walk{DocumentFolderFiles(folders.doc())};
        // The system identifier is a web address, which the walk does not fetch; the public
        // identifier is what leads to the installed copy.
        walk.walkDtd("http://www.oasis-open.org/docbook/xml/4.5/docbookx.dtd", "-//OASIS//DTD DocBook XML V4.5//EN");
        QCOMPARE(walk.refused(), QStringList{});
        // readable() passes confined files only, so an empty list means that no installed module
        // is taken for one of the document's own files.
        QCOMPARE(readable(walk), QStringList{});
        for (const char *name : {"ndash", "eacute", "euro"}) // ISOpub, ISOlat1, and DocBook's own
            QVERIFY2(walk.entity(name) && walk.entity(name)->vouched, name);
    }

    // The document's own declarations bind first and stay confined: a parameter entity that a
    // catalogued DTD pulls in, declared by the document to name a file outside its folder, is
    // refused, and nothing after it is vouched for.
    void catalogedDtdKeepsTheDocumentsOwnEntitiesConfined()
    {
        if (!QFile::exists("/usr/share/xml/docbook/schema/dtd/4.5/docbookx.dtd"))
            QSKIP("docbook-xml is not installed");
        PreviewFolders folders;
        folders.lay({"outside/o.ent=<!ENTITY secret 'leaked'>"});
        DtdWalk walk{DocumentFolderFiles(folders.doc())};
        // This binds ISOpub before the DTD declares it, so when the DTD refers to %ISOpub; it gets
        // the document's file name, taken relative to the document's folder.
        walk.walkInternalSubset("<!ENTITY % ISOpub SYSTEM '../outside/o.ent'>");
        walk.walkDtd("docbookx.dtd", "-//OASIS//DTD DocBook XML V4.5//EN");
        QCOMPARE(walk.refused(), QStringList{"../outside/o.ent"});
        // secret is entirely unknown because its file was never opened, whereas forall below is
        // known but not vouched for.
        QVERIFY(!walk.entity("secret"));
        QVERIFY(walk.entity("eacute") && walk.entity("eacute")->vouched);  // ISOlat1 comes before
        QVERIFY(walk.entity("forall") && !walk.entity("forall")->vouched); // ISOtech after
    }

    void imports_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("names");
        // Elements are recognised by namespace and not by prefix: x:import counts, while the plain
        // import, which is in no namespace, does not.
        QTest::newRow("xslt") << QByteArray("<x:stylesheet xmlns:x='http://www.w3.org/1999/XSL/Transform'>"
                                            "<x:import href='a.xsl'/><x:include href=\"sub/b.xsl\"/>"
                                            "<import href='not-xslt.xsl'/></x:stylesheet>")
                              << QStringList{"a.xsl", "sub/b.xsl"};
        // Covers the quoted and the url() form, a media type after the name and an upper-case
        // keyword. The import inside a comment must not be found.
        QTest::newRow("css") << QByteArray("@import \"a.css\";\n@import url(b.css) screen;@IMPORT url('c.css');"
                                           "/* @import 'gone.css'; */ p { color: red }")
                             << QStringList{"a.css", "b.css", "c.css"};
        QTest::newRow("other XML") << QByteArray("<html><link href='a.css'/></html>") << QStringList{};
    }
    void imports()
    {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, names);
        QCOMPARE(stylesheetImports(text), names);
    }
};

LEXARA_TEST(TestPreviewDtd);

#include "tst_previewdtd.moc"
