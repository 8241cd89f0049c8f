#include "platform/dom/Dom.h"
#include "tests/support/TestMain.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <libxml/tree.h>

#include <functional>

using namespace dom;

namespace {

// Puts one piece of the given size into <r/>.
using Build = std::function<void(const DocumentPtr &, const ElementPtr &, qsizetype)>;

struct Kind
{
    const char *name;
    qsizetype limit;
    Build build;
    const char *refusal; // the message's words after "as ", with the size just over the limit
};

const QString X = QStringLiteral("x");

QString xs(qsizetype size)
{
    return X.repeated(size);
}

void named(const NodePtr &node, qsizetype size)
{
    xmlNodeSetName(node->rawNode(), BAD_CAST xs(size).toUtf8().constData());
}

// Each kind at its limit reads back; one more byte (or level) is refused.
const QList<Kind> &kinds()
{
    static const QList<Kind> all{
        {"comment", 10'000'000, [](auto doc, auto root, qsizetype n) { root->appendChild(doc->createComment(xs(n))); },
         "a comment in the element /r takes 10,000,001 bytes, and a comment is read up to 10,000,000 bytes"},
        {"CDATA section", 10'000'000,
         [](auto doc, auto root, qsizetype n) { root->appendChild(doc->createCDATASection(xs(n))); },
         "a CDATA section in the element /r takes 10,000,001 bytes"},
        {"processing instruction", 10'000'000,
         [](auto doc, auto root, qsizetype n) { root->appendChild(doc->createProcessingInstruction("p", xs(n))); },
         "a processing instruction in the element /r takes 10,000,001 bytes"},
        // <r a="..."/>: nine bytes around the value.
        {"start tag", 9'000'000, [](auto, auto root, qsizetype n) { root->setAttribute("a", xs(n - 9)); },
         "the start tag of the element /r, with its attributes, takes 9,000,001 bytes, and a start tag is read up "
         "to 9,000,000 bytes"},
        // The DOM's calls refuse such names; a name set by other means is still caught at the save.
        {"element name", 50'000,
         [](auto doc, auto root, qsizetype n) { named(root->appendChild(doc->createElement("e")), n); },
         "the name of the element /r/xxxxxxxxxxxxxxxxxxxx\u2026xxxxxxxxxx takes 50,001 bytes, and a name is read up to "
         "50,000 bytes"},
        {"element prefix", 50'000,
         [](auto doc, auto root, qsizetype n) {
             xmlNode *element = root->appendChild(doc->createElement("e"))->rawNode();
             xmlSetNs(element, xmlNewNs(element, BAD_CAST "urn:x", BAD_CAST xs(n).toUtf8().constData()));
         },
         "the prefix of the element /r/xxxxxxxxxxxxxxxxxxxx\u2026xxxxxxxx:e takes 50,001 bytes"},
        {"attribute name", 50'000,
         [](auto, auto root, qsizetype n) {
             xmlNewProp(root->rawNode(), BAD_CAST xs(n).toUtf8().constData(), BAD_CAST "1");
         },
         "the name of an attribute of the element /r takes 50,001 bytes"},
        {"processing instruction target", 50'000,
         [](auto doc, auto root, qsizetype n) {
             named(root->appendChild(doc->createProcessingInstruction("p", "d")), n);
         },
         "the target of a processing instruction in the element /r takes 50,001 bytes"},
        // r and n - 1 elements below it, nested.
        {"nesting", 257,
         [](auto doc, auto root, qsizetype n) {
             NodePtr at = root;
             for (qsizetype level = 1; level < n; ++level)
                 at = at->appendChild(doc->createElement("a"));
         },
         "the element /r/a/a/a/a/a/\u2026/a/a/a/a/a/a is nested 258 deep, and elements are read to a depth of 257"},
    };
    return all;
}

const Kind &kindNamed(const QString &name)
{
    return *std::find_if(kinds().begin(), kinds().end(), [&](const Kind &kind) { return name == kind.name; });
}

DocumentPtr holding(const Kind &kind, qsizetype size)
{
    DocumentPtr doc = Document::create();
    if (!doc->loadXML(QStringLiteral("<r/>")))
        qFatal("no document");
    kind.build(doc, doc->documentElement(), size);
    return doc;
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// What the editor writes, it reads again: libxml2 keeps limits on what it reads (its "huge"
// mode would lift them with its guard against entity expansion), and a document beyond them is
// refused before anything is written, saying what and where.
class TestDomReadBack : public QObject
{
    Q_OBJECT

private slots:
    void whatWouldNotReadBackIsNotWritten_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("over");
        for (const Kind &kind : kinds()) {
            QTest::newRow(qPrintable(QStringLiteral("%1 at the limit").arg(kind.name))) << kind.name << false;
            QTest::newRow(qPrintable(QStringLiteral("%1 over it").arg(kind.name))) << kind.name << true;
        }
    }

    void whatWouldNotReadBackIsNotWritten()
    {
        QFETCH(QString, kind);
        QFETCH(bool, over);
        const Kind &piece = kindNamed(kind);
        const DocumentPtr doc = holding(piece, piece.limit + over);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("saved.xml"));
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("<old/>") == 6);
        old.close();
        if (over) {
            const QString expected =
                QStringLiteral("The document is not written: it could not be read again, as ") + piece.refusal;
            for (const auto &write :
                 {std::function<void()>([&] { doc->save(path); }), std::function<void()>([&] { doc->saveBytes(); })}) {
                try {
                    write();
                    QFAIL("no exception");
                } catch (const ComError &e) {
                    QVERIFY2(e.description().startsWith(expected), qPrintable(e.description().left(400)));
                }
            }
            QCOMPARE(contentOf(path), QByteArray("<old/>"));
            QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"saved.xml"});
            return;
        }
        doc->save(path);
        const QByteArray saved = doc->saveBytes();
        QCOMPARE(contentOf(path), saved);
        // Read from the file, and from memory as loadXML reads the DOM's own text.
        DocumentPtr back = Document::create();
        QVERIFY2(back->load(path), qPrintable(back->parseError().reason));
        QCOMPARE(back->saveBytes(), saved);
        QVERIFY2(back->loadXML(doc->xml()), qPrintable(back->parseError().reason));
        QCOMPARE(back->saveBytes(), saved);
    }

    // Characters the declared encoding lacks are written as references, which a start tag counts:
    // 4.5 MB of euro signs take 10.5 MB as "&#8364;".
    void startTagsCountCharacterReferences()
    {
        DocumentPtr doc = Document::create();
        QVERIFY(doc->loadXML(QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r/>")));
        doc->documentElement()->setAttribute("a", QString(1'500'000, u'\u20ac'));
        try {
            doc->saveBytes();
            QFAIL("no exception");
        } catch (const ComError &e) {
            QVERIFY2(e.description().contains("the start tag of the element /r, with its attributes, takes"),
                     qPrintable(e.description()));
        }
    }
};

LEXARA_TEST(TestDomReadBack);
#include "tst_readback.moc"
