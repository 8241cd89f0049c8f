// The new-document sheet: the kind, the starting document, and the DTD or schema file checks.
#include "tests/support/TestMain.h"

#include "platform/framework/PromptScript.h"
#include "platform/framework/StringTable.h"
#include "tools/dialogs/FileEditCtrl.h"
#include "tools/newdoc/CDocPropertySheet.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Expected messages are looked up by the ids that the checks name, so a rewording in the string
// table does not break these tests.
QString text(int id)
{
    return fw::StringTable::text(id);
}

// The sheet shown and started on its first page.
struct Sheet
{
    // The window has to be on screen: a Qt widget counts as visible only when its parents are
    // shown too, and finishChecksTheFile tests isVisible() and the focus.
    Sheet()
    {
        sheet.show();
        sheet.start();
    }
    // The kind is the row number in the first page's list. A failed QVERIFY here leaves just this
    // helper; the calling test runs on with the failure recorded.
    void chooseKind(int kind)
    {
        sheet.page1()->list()->setCurrentRow(kind);
        QVERIFY(sheet.next());
    }
    // Selecting a row from code does not send itemClicked, so the signal is emitted by hand to
    // take the sheet down the same route as a real click.
    void chooseEntry(int entry)
    {
        CDocListCtrl *list = sheet.page2()->list();
        list->setCurrentRow(entry);
        emit list->itemClicked(list->item(entry));
    }
    // visualItemRect() answers in viewport coordinates, which is why the event goes to the
    // viewport and not to the list widget itself.
    void doubleClick(CDocListCtrl *list, int row)
    {
        const QRect place = list->visualItemRect(list->item(row));
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, place.center());
    }

    // Declared before the sheet, so the script exists before the sheet is built and is destroyed
    // after it.
    fw::PromptScript prompts;
    CDocPropertySheet sheet;
};

} // namespace

// Each test works on a Sheet of its own, so no choice, path or recorded prompt carries over from
// one test to the next.
class TestNewDocSheet : public QObject
{
    Q_OBJECT

private slots:
    void nextWithoutAKindStays()
    {
        Sheet s;
        QCOMPARE(s.sheet.windowTitle(), QStringLiteral("Wizard"));
        QCOMPARE(s.sheet.page1()->list()->count(), 6);
        // With no row chosen, next() must fail, show one prompt and leave the sheet on its first
        // page.
        QVERIFY(!s.sheet.next());
        QCOMPARE(s.prompts.texts(), QStringList{text(61470)});
        QCOMPARE(s.sheet.currentIndex(), 0);
    }

    void eachKindOffersItsEntries_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("XSD: one entry") << 3 << QStringList{"Empty Schema File"};
        QTest::newRow("DTD") << 1 << QStringList{"Empty DTD File", "WML DTD",        "Math DTD",  "Chemical DTD",
                                                 "Healthcare DTD", "Multimedia DTD", "Travel DTD"};
        QTest::newRow("XML") << 0 << QStringList{"Empty XML File", "XML from DTD", "XML from Schema"};
    }

    void eachKindOffersItsEntries()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, labels);
        Sheet s;
        s.chooseKind(kind);
        QStringList shown;
        for (int i = 0; i < s.sheet.page2()->list()->count(); ++i)
            shown.append(s.sheet.page2()->list()->item(i)->text());
        QCOMPARE(shown, labels);
        // The file field stays hidden until an entry that needs a file is picked; merely arriving
        // on the second page does not show it.
        QVERIFY(s.sheet.page2()->fileField()->isHidden());
    }

    // An entry of -1 means that none is clicked. The refusal is the string id of the single prompt
    // expected, so one column gives both the result and the message.
    void finishChecksTheFile_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("refusal"); // 0: accepted
        QTest::newRow("no entry") << -1 << "" << 61471;
        QTest::newRow("DTD: empty path") << 1 << "" << 61512;
        // This row and the next differ only in the extension: for entry 1, .xsd is refused and
        // .dtd accepted.
        QTest::newRow("DTD: a schema") << 1 << "/data/a.xsd" << 61512;
        QTest::newRow("DTD: a DTD") << 1 << "/data/a.dtd" << 0;
        QTest::newRow("schema: a DTD") << 2 << "/data/a.dtd" << 61513;
        QTest::newRow("schema: XSD") << 2 << "/data/a.xsd" << 0;
        QTest::newRow("schema: XDR") << 2 << "/data/a.xdr" << 0;
        QTest::newRow("empty XML needs no file") << 0 << "" << 0;
    }

    void finishChecksTheFile()
    {
        QFETCH(int, entry);
        QFETCH(QString, path);
        QFETCH(int, refusal);
        Sheet s;
        s.chooseKind(0);
        if (entry >= 0)
            s.chooseEntry(entry);
        CFileEditCtrl *field = s.sheet.page2()->fileField();
        // Entries 1 and 2 need a file. The string that labels the field is also the refusal
        // message: 61512 for a DTD, 61513 for a schema.
        if (entry > 0) {
            QVERIFY(field->isVisible());
            QCOMPARE(s.sheet.page2()->fileLabel()->text(), text(entry == 1 ? 61512 : 61513));
        }
        field->SetFilePath(path);
        QCOMPARE(s.sheet.finish(), refusal == 0);
        QCOMPARE(s.prompts.texts(), refusal ? QStringList{text(refusal)} : QStringList());
        // After a refused path the focus must be in the path's edit box, ready for a correction.
        // Without an entry there is no such field to go to.
        if (refusal && entry > 0)
            QCOMPARE(s.sheet.focusWidget(), field->edit());
        if (!refusal) {
            QCOMPARE(s.sheet.choice().kind, 0);
            QCOMPARE(s.sheet.choice().entry(), entry);
            QCOMPARE(s.sheet.choice().filePath, path);
        }
    }

    // A DTD or schema offers the elements a document may start with, the likeliest first; the
    // one chosen goes with the choice. A file that does not parse offers none.
    void rootsOffered_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("roots");
        // doc stands in no other element's content, sec stands in doc and in itself, and p is an
        // empty leaf, which gives the order doc, sec, p.
        QTest::newRow("DTD") << 1 << "a.dtd"
                             << QByteArray("<!ELEMENT doc (sec*)><!ELEMENT sec (sec|p)*><!ELEMENT p EMPTY>")
                             << QStringList{"doc", "sec", "p"};
        // The two elements refer to each other, so neither is purely the outer one. Both must be
        // offered, with a first.
        QTest::newRow("schema") << 2 << "a.xsd"
                                << QByteArray("<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'>"
                                              "<xs:element name='a'><xs:complexType><xs:sequence><xs:element ref='b'/>"
                                              "</xs:sequence></xs:complexType></xs:element><xs:element name='b'>"
                                              "<xs:complexType><xs:sequence><xs:element ref='a' minOccurs='0'/>"
                                              "</xs:sequence></xs:complexType></xs:element></xs:schema>")
                                << QStringList{"a", "b"};
        // q is left out because its type T is abstract, so a plain q element could not be valid. x
        // and y are declared locally, inside a type, and cannot start a document. b has just an
        // attribute and is still offered.
        QTest::newRow("schema with an element of an abstract type")
            << 2 << "c.xsd"
            << QByteArray("<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'>"
                          "<xs:complexType name='T' abstract='true'><xs:sequence><xs:element name='x'/></xs:sequence>"
                          "</xs:complexType><xs:element name='q' type='T'/><xs:element name='a'><xs:complexType>"
                          "<xs:sequence><xs:element name='y'/></xs:sequence></xs:complexType></xs:element>"
                          "<xs:element name='b'><xs:complexType><xs:attribute name='k'/></xs:complexType>"
                          "</xs:element></xs:schema>")
            << QStringList{"a", "b"};
        // The content model breaks off after the comma, so the parse fails and the list must stay
        // empty.
        QTest::newRow("broken DTD") << 1 << "b.dtd" << QByteArray("<!ELEMENT a (b,>") << QStringList();
    }
    void rootsOffered()
    {
        QFETCH(int, entry);
        QFETCH(QString, fileName);
        QFETCH(QByteArray, text);
        QFETCH(QStringList, roots);
        QTemporaryDir folder;
        QFile file(folder.filePath(fileName));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(text) == text.size());
        // Closing writes out what QFile still buffers; without it the sheet could read a file that
        // is cut short.
        file.close();
        Sheet s;
        s.chooseKind(0);
        s.chooseEntry(entry);
        s.sheet.page2()->fileField()->SetFilePath(file.fileName());
        // The list is refreshed by a direct call, so it belongs to the new path before it is
        // compared.
        s.sheet.page2()->refreshRoots();
        QComboBox *offered = s.sheet.page2()->rootField();
        QStringList listed;
        for (int i = 0; i < offered->count(); ++i)
            listed << offered->itemText(i);
        QCOMPARE(listed, roots);
        QCOMPARE(offered->isHidden(), roots.isEmpty());
        // With no roots the rest would select an item that does not exist. The other rows have at
        // least two roots, which makes index 1 valid below.
        if (roots.isEmpty())
            return;
        // The second root is taken, not the first, so the result must come from the selection: sec
        // for the DTD, b for the schemas.
        offered->setCurrentIndex(1);
        QVERIFY(s.sheet.finish());
        QCOMPARE(s.sheet.choice().rootElement, roots.at(1));
    }

    // Back keeps the path; another kind's entry is kept apart from this one's.
    void backKeepsTheFileAndEntriesAreByKind()
    {
        Sheet s;
        s.chooseKind(0);
        s.chooseEntry(1);
        s.sheet.page2()->fileField()->SetFilePath("/data/a.dtd");
        QVERIFY(s.sheet.back());
        // back() has returned to the first page, so another kind can be chosen from there. The
        // field is hidden again although it still holds the path.
        s.chooseKind(5);
        QVERIFY(s.sheet.page2()->fileField()->isHidden());
        s.chooseEntry(0);
        QVERIFY(s.sheet.finish());
        QCOMPARE(s.sheet.choice().kind, 5);
        QCOMPARE(s.sheet.choice().entry(), 0);
        // Entry 1 was clicked under kind 0, yet the finished choice holds -1 for that kind;
        // entry() reads the slot of kind 5.
        QCOMPARE(s.sheet.choice().entries[0], -1);
        QCOMPARE(s.sheet.page2()->fileField()->GetFilePath(), QStringLiteral("/data/a.dtd"));
    }

    void doubleClicksMoveOnAndFinishOnlyWhenTheChecksPass()
    {
        Sheet s;
        // A double click on a kind acts as selection plus next(), and one on an entry as selection
        // plus finish().
        s.doubleClick(s.sheet.page1()->list(), 5);
        QCOMPARE(s.sheet.currentIndex(), 1);
        s.doubleClick(s.sheet.page2()->list(), 0);
        QVERIFY(s.sheet.isFinished());
        QCOMPARE(s.sheet.choice().kind, 5);
        QCOMPARE(s.sheet.choice().entry(), 0);

        // Entry 1 needs a file and no path was given, so the double click runs into the same check
        // as finish() and the sheet stays open.
        Sheet failing;
        failing.chooseKind(0);
        failing.doubleClick(failing.sheet.page2()->list(), 1);
        QVERIFY(!failing.sheet.isFinished());
        QCOMPARE(failing.prompts.texts(), QStringList{text(61512)});
    }
};

LEXARA_TEST(TestNewDocSheet);

#include "tst_newdocsheet.moc"
