#include "platform/dom/Document.h"
#include "platform/dom/DocumentFragment.h"
#include "tests/support/TestMain.h"
#include "views/tree/ClipboardNodes.h"
#include "xmlutil/dom/HVXException.h"

#include <QtTest>

namespace {

// Each node's XML, joined by "|".
QString outline(const dom::NodePtr &parent)
{
    QStringList parts;
    for (dom::NodePtr child = parent->firstChild(); child; child = child->nextSibling())
        parts << child->xml();
    return parts.join(QLatin1Char('|'));
}

} // namespace

class TestTreeClipboard : public QObject
{
    Q_OBJECT

private slots:
    void textFromOtherPrograms_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("nodes"); // empty: refused
        QTest::newRow("one element") << "<a x=\"1\"><b/></a>" << "<a x=\"1\"><b/></a>";
        QTest::newRow("a whole document, prolog left out")
            << "<?xml version=\"1.0\"?>\n<!DOCTYPE a [<!ELEMENT a EMPTY>]>\n<a/>" << "<a/>";
        QTest::newRow("a run of content") << "<a/>\n<!--c--><?pi d?><b/>" << "<a/>|<!--c-->|<?pi d?>|<b/>";
        QTest::newRow("plain words are text") << "two words" << "two words";
        QTest::newRow("unclosed element") << "<a>" << "";
        QTest::newRow("bare ampersand") << "a & b" << "";
    }

    void textFromOtherPrograms()
    {
        QFETCH(QString, text);
        QFETCH(QString, nodes);
        const dom::DocumentPtr target = dom::Document::create();
        try {
            const dom::DocumentFragmentPtr fragment = NodesFromClipboardText(target, text);
            QCOMPARE(outline(fragment), nodes);
            QCOMPARE(fragment->firstChild()->ownerDocument(), target);
        } catch (const HVXException &e) {
            QVERIFY2(nodes.isEmpty(), qPrintable(e.getMessage()));
            QVERIFY(e.getMessage().startsWith(QStringLiteral("The clipboard text is not well-formed XML:\n")));
            QVERIFY(!e.getMessage().contains(QStringLiteral("lexara-clipboard")));
        }
    }
};

LEXARA_TEST(TestTreeClipboard);
#include "tst_treeclipboard.moc"
