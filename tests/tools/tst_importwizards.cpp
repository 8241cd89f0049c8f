// The text and Excel import wizards walked page by page on real files.
#include "tests/support/TestMain.h"
#include "tests/support/TestPaths.h"
#include "tests/tools/WizardFixtures.h"

#include "platform/framework/FileDialogs.h"
#include "platform/framework/PromptScript.h"
#include "preferences/LexaraPreferences.h"
#include "tools/excel/ExcelImportWizard.h"
#include "tools/text/TextImportWizard.h"
#include "tools/wizard/ImportLastPage.h"
#include "tools/wizard/ImportMapPage.h"
#include "xmlutil/CXmlDom.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

// LEXARA_TEST_DATA must be a string literal: the compiler joins it to the text after it, and
// QStringLiteral takes nothing else.
const QString workbook = QStringLiteral(LEXARA_TEST_DATA "/db/workbook.xls");

// A text import wizard on its first page, mapping fields as elements with this delimiter, its
// documents kept by opened.
std::unique_ptr<CTextImportWizard> startedTextWizard(QChar delimiter, OpenedDocuments &opened)
{
    // The delimiter and the mapping reach the wizard only through the preferences passed to its
    // constructor, so both are set before the wizard is made. Callers declare opened ahead of the
    // returned wizard, so it is destroyed after the wizard that was given its output.
    CLexaraPreferences preferences;
    preferences.m_chDelimiter = delimiter;
    preferences.m_nMapAs = 0;
    auto wizard = std::make_unique<CTextImportWizard>(QStringLiteral("Import Text File"), nullptr, 0, preferences);
    wizard->setOutput(opened.output());
    wizard->start();
    return wizard;
}

// Gives the column names in order, as a list to compare in one step. horizontalHeaderItem()
// returns null for a column whose header was never set, so the table must have an item for each
// column; a table without columns gives an empty list.
QStringList headers(const QTableWidget &table)
{
    QStringList names;
    for (int column = 0; column < table.columnCount(); ++column)
        names.append(table.horizontalHeaderItem(column)->text());
    return names;
}

} // namespace

// Each test builds its own wizard and drives it as a user would: fill in a page, call next(), look
// at the page that follows, and call finish() at the end. The tests share only the temporary
// folder. QVERIFY and QCOMPARE leave the test at the first failure, so a later step can rely on
// the page reached by the earlier ones.
class TestImportWizards : public QObject
{
    Q_OBJECT

private:
    // One folder serves the whole test object and is deleted with it, so files of one test are
    // still there in the next. Tests that need an absent file rely on no other test writing that
    // name: data.xml, missing.txt and sheet.csv are never created.
    QTemporaryDir m_folder;
    QString path(const QString &name) const { return m_folder.filePath(name); }

private slots:
    // Qt Test pairs this slot with the test by its _data suffix and runs the test once per row.
    // The column names must match the QFETCH names, and the enum values are cast to int to fit the
    // column type.
    void textDelimiterFromPreferences_data()
    {
        QTest::addColumn<QChar>("preference");
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("delimiter");
        // A bar has no choice of its own, so it must select Other, with the bar itself as the
        // delimiter in use.
        QTest::newRow("bar") << QChar('|') << int(CTextImportPage1::Other) << "|";
        QTest::newRow("semicolon") << QChar(';') << int(CTextImportPage1::Semicolon) << ";";
        QTest::newRow("tab") << QChar('\t') << int(CTextImportPage1::Tab) << "\t";
        QTest::newRow("blank") << QChar(' ') << int(CTextImportPage1::Space) << " ";
    }
    void textDelimiterFromPreferences()
    {
        QFETCH(QChar, preference);
        QFETCH(int, choice);
        QFETCH(QString, delimiter);
        CLexaraPreferences preferences;
        preferences.m_chDelimiter = preference;
        // The wizard is never started here: the constructor alone must carry the preference over
        // to page 1.
        CTextImportWizard wizard(QStringLiteral("Import Text File"), nullptr, 0, preferences);
        QCOMPARE(int(wizard.page1()->delimiterChoice()), choice);
        // The edit field for a custom delimiter is open only while Other is chosen, so of the four
        // rows just "bar" expects it enabled.
        QCOMPARE(wizard.page1()->otherDelimiter()->isEnabled(), choice == CTextImportPage1::Other);
        QCOMPARE(wizard.page1()->GetDelimiter(), delimiter);
        // Other with nothing typed passes an empty delimiter.
        wizard.page1()->otherDelimiter()->clear();
        wizard.page1()->chooseDelimiter(CTextImportPage1::Other);
        QVERIFY(wizard.page1()->GetDelimiter().isEmpty());
    }

    void textFileWalkedToXml()
    {
        QByteArray text = "1st col;Name;City\n";
        // Row 1 is 1;"N;1";Oslo and row 2 is 2;"N;2"; with an empty city. The quoted name holds
        // the delimiter, so a plain split at semicolons would give four fields, and the even rows
        // show that an empty last field is kept.
        for (int i = 1; i <= 100; ++i)
            text += QByteArray::number(i) + ";\"N;" + QByteArray::number(i) + "\";" + (i % 2 ? "Oslo" : "") + "\n";
        writeText(path(QStringLiteral("People.CSV")), text);
        OpenedDocuments opened;
        const auto started = startedTextWizard(QLatin1Char(';'), opened);
        CTextImportWizard &wizard = *started;
        // The scripted answer has to be in place before browse() asks for a file.
        fw::FileDialogScript dialogs({path(QStringLiteral("People.CSV"))});
        wizard.page1()->browse();
        QVERIFY(wizard.next());
        QCOMPARE(wizard.m_outputName, QStringLiteral("People"));
        // An XML name can't start with a digit or hold a space, so "1st col" has to change while
        // the other two stay. Comparing with correctIfInvalidName() alone would also pass if it
        // returned its input, hence the separate check that the name differs.
        QCOMPARE(headers(*wizard.page2()->preview()),
                 QStringList({CXmlDom::correctIfInvalidName("1st col"), "Name", "City"}));
        QVERIFY(headers(*wizard.page2()->preview()).first() != QLatin1String("1st col"));
        // The preview stops at 25 of the 100 records; the last page and the finished document must
        // still have them all.
        QCOMPARE(wizard.page2()->preview()->rowCount(), 25);
        QCOMPARE(wizard.page2()->recordsShown()->text(), QStringLiteral("25"));
        wizard.page2()->recordName()->setText(QStringLiteral("Person"));
        QVERIFY(wizard.next());
        QCOMPARE(wizard.mapPage()->grid()->item(0, 2)->text(), QStringLiteral("Element"));
        // Column 1 of the grid is the name written to the document. The first field becomes ID
        // here, and the rows are later looked up under that name, inside the Person element named
        // on page 2.
        wizard.mapPage()->grid()->item(0, 1)->setText(QStringLiteral("ID"));
        QVERIFY(wizard.next());
        QCOMPARE(wizard.lastPage()->recordCount()->text(), QStringLiteral("100"));
        {
            // A cancel in the conversion opens nothing and keeps the wizard on its last page.
            const ProgressScript cancelled(3);
            QVERIFY(!wizard.finish());
            QCOMPARE(cancelled.reports(),
                     QStringList({"Retrieving table data... 1/100", "Retrieving table data... 2/100",
                                  "Retrieving table data... 3/100"}));
            QVERIFY(opened.paths().isEmpty());
        }
        const ProgressScript progress;
        // The same wizard finishes on a second call, so the cancelled run must leave its record
        // set and settings usable.
        QVERIFY(wizard.finish());
        QCOMPARE(progress.reports().last(), QStringLiteral("Retrieving table data... 100/100"));
        QCOMPARE(opened.paths().first(), QStringLiteral("/project/People.xml"));
        const QStringList rows = rowsOf(opened.document(0), "Person", {"ID", "Name", "City"});
        QCOMPARE(rows.size(), 100);
        QCOMPARE(rows.mid(0, 2), QStringList({"1|N;1|Oslo", "2|N;2|"}));
    }

    // The import writes each value as the file has it, and shows it so: no rounding of "3.50",
    // no separators in "1965" whatever the locale; the document names the stylesheet made with it.
    void textFileValuesAsWritten()
    {
        // A default-constructed QLocale copies the current default, which is put back after
        // finish(). In the US locale 1965 formatted as a number would read "1,965", so any number
        // formatting on the way would show.
        const QLocale previous;
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // The first record covers two lines of the file: its quoted name holds doubled quotes,
        // which stand for single ones, and a line break. Four lines thus give a header and two
        // records.
        writeText(path(QStringLiteral("people.csv")),
                  "Name,Born,Price\n\"Ann \"\"A\"\"\nSmith\",1965,3.50\nBø,2001,12\n");
        OpenedDocuments opened;
        const auto started = startedTextWizard(QLatin1Char(','), opened);
        CTextImportWizard &wizard = *started;
        wizard.page1()->path()->setText(path(QStringLiteral("people.csv")));
        wizard.page1()->headerInFirstRow()->setChecked(true);
        QVERIFY(wizard.next());
        QCOMPARE(wizard.page2()->preview()->item(0, 1)->text(), QStringLiteral("1965"));
        QCOMPARE(wizard.page2()->preview()->item(0, 2)->text(), QStringLiteral("3.50"));
        QVERIFY(wizard.next());
        // Row 2 is Price. Its values look like numbers but are mapped as Text; a numeric type
        // could turn "3.50" into "3.5".
        QCOMPARE(wizard.mapPage()->grid()->item(2, 3)->text(), QStringLiteral("Text"));
        QVERIFY(wizard.next());
        QVERIFY(wizard.finish());
        QLocale::setDefault(previous);
        QCOMPARE(opened.paths(), QStringList({"/project/people.xml", "/project/people.xsd", "/project/people.xsl"}));
        const dom::DocumentPtr xml = opened.document(0);
        // No record name was typed on page 2, so the elements have the default name Record.
        QCOMPARE(rowsOf(xml, "Record", {"Name", "Born", "Price"}),
                 QStringList({"Ann \"A\"\nSmith|1965|3.50", "Bø|2001|12"}));
        // The instruction stands beside the root element, not in it, so the path starts at the
        // document. Its href is the bare file name, which resolves to the stylesheet in the same
        // folder as the XML.
        const dom::NodePtr stylesheet =
            xml->selectSingleNode(QStringLiteral("/processing-instruction('xml-stylesheet')"));
        QVERIFY(stylesheet);
        QCOMPARE(stylesheet->nodeValue(), QStringLiteral("type=\"text/xsl\" href=\"people.xsl\""));
    }

    void textFileBadInput()
    {
        fw::PromptScript prompts;
        CLexaraPreferences preferences;
        CTextImportWizard wizard(QStringLiteral("Import Text File"), nullptr, 0, preferences);
        wizard.start();
        // The file doesn't exist, but that isn't what stops page 1: missing.txt, equally absent,
        // gets past it further down. The extension decides.
        wizard.page1()->path()->setText(path(QStringLiteral("data.xml")));
        QVERIFY(!wizard.next());
        QCOMPARE(prompts.texts(), QStringList{"Select valid Text file"});

        // A delimiter that never occurs: each line is one field, nothing lost.
        writeText(path(QStringLiteral("three.txt")), "a,b\nc,d\ne,f\n");
        wizard.page1()->path()->setText(path(QStringLiteral("three.txt")));
        wizard.page1()->chooseDelimiter(CTextImportPage1::Tab);
        wizard.page1()->headerInFirstRow()->setChecked(false);
        QVERIFY(wizard.next());
        // Without a header line the field name is generated, and the first line counts as a
        // record, giving three.
        QCOMPARE(headers(*wizard.page2()->preview()), QStringList{"F1"});
        QCOMPARE(wizard.page2()->recordsShown()->text(), QStringLiteral("3"));
        QCOMPARE(rowsOf(*wizard.m_recordSet), QStringList({"a,b", "c,d", "e,f"}));

        // A file that cannot be read: its error is shown and there is nothing to map.
        wizard.back();
        wizard.page1()->path()->setText(path(QStringLiteral("missing.txt")));
        QVERIFY(wizard.next());
        // The prompts add up over the test: one for the extension, one for the unreadable file.
        // next() itself succeeds, and it is page 2 that refuses to go on without columns.
        QCOMPARE(prompts.texts().size(), 2);
        QCOMPARE(wizard.page2()->preview()->columnCount(), 0);
        QVERIFY(!wizard.next());
    }

    // Finish reads the rows from the file again: a file changed since page 1 is reported and
    // nothing is made from it.
    void textFileChangedBeforeFinish()
    {
        fw::PromptScript prompts;
        OpenedDocuments opened;
        CLexaraPreferences preferences;
        CTextImportWizard wizard(QStringLiteral("Import Text File"), nullptr, 0, preferences);
        wizard.setOutput(opened.output());
        wizard.start();
        writeText(path(QStringLiteral("changing.txt")), "k,v\n1,a\n2,b\n");
        wizard.page1()->path()->setText(path(QStringLiteral("changing.txt")));
        wizard.page1()->chooseDelimiter(CTextImportPage1::Comma);
        wizard.page1()->headerInFirstRow()->setChecked(true);
        // Three steps lead from page 1 over the preview and the mapping to the last page.
        for (int page = 1; page <= 3; ++page)
            QVERIFY(wizard.next());
        QCOMPARE(wizard.lastPage()->recordCount()->text(), QStringLiteral("2"));
        // The file loses its second record after the wizard has counted two.
        writeText(path(QStringLiteral("changing.txt")), "k,v\n1,a\n");
        // finish() returns true here, unlike after a cancel, so its result doesn't tell whether a
        // document was made; the prompt and the empty list of opened paths do.
        QVERIFY(wizard.finish());
        QCOMPARE(prompts.texts().size(), 1);
        QVERIFY2(prompts.texts().first().contains(QLatin1String("changed after it was read")),
                 qPrintable(prompts.texts().first()));
        QVERIFY(opened.paths().isEmpty());
    }

    void excelWorkbookWalkedToXml()
    {
        OpenedDocuments opened;
        CExcelImportWizard wizard(QStringLiteral("Import Excel File"), nullptr, 0);
        wizard.setOutput(opened.output(path(QStringLiteral("proj"))));
        wizard.start();
        fw::FileDialogScript dialogs({workbook});
        wizard.page1()->browse();
        QVERIFY(wizard.next());
        QComboBox &sheets = *wizard.page2()->sheets();
        QCOMPARE(sheets.count(), 3);
        QCOMPARE(sheets.itemText(1), QStringLiteral("My Data"));
        // The preview: the field names in row 1, the records below.
        QCOMPARE(wizard.page2()->preview()->item(0, 0)->text(), QStringLiteral("Name"));
        // Four rows are the field names and three records, the same three that
        // excelRangeAndBadInput counts for this sheet.
        QCOMPARE(wizard.page2()->preview()->rowCount(), 4);
        sheets.setCurrentIndex(1);
        QCOMPARE(wizard.page2()->preview()->item(0, 1)->text(), QStringLiteral("When"));
        // Button 1 maps the fields as attributes, which the grid on the next page must show.
        wizard.page2()->mapAs()->button(1)->setChecked(true);
        QVERIFY(wizard.next());
        // The output name joins the workbook's base name and the chosen sheet, so sheets of one
        // workbook get different files.
        QCOMPARE(wizard.m_outputName, QStringLiteral("workbook_My Data"));
        QCOMPARE(wizard.mapPage()->grid()->item(0, 2)->text(), QStringLiteral("Attribute"));
        // Back to page 1 and on without browsing keeps list and selection.
        wizard.back();
        wizard.back();
        QVERIFY(wizard.next());
        QCOMPARE(sheets.currentIndex(), 1);
        QVERIFY(wizard.next());
        QVERIFY(wizard.next());
        QVERIFY(wizard.finish());
        QCOMPARE(opened.paths().first(), path(QStringLiteral("proj/workbook_My Data.xml")));
        // Date cells come out in ISO 8601 form with a T between date and time, not as the number a
        // workbook stores.
        QCOMPARE(rowsOf(opened.document(0), "Record", {"Code", "When"}),
                 QStringList({"1|2024-01-02T10:30:00", "2|2024-01-03T08:00:00"}));
    }

    void excelRangeAndBadInput()
    {
        fw::PromptScript prompts;
        CExcelImportWizard wizard(QStringLiteral("Import Excel File"), nullptr, 0);
        wizard.start();
        wizard.page1()->path()->setText(path(QStringLiteral("sheet.csv")));
        QVERIFY(!wizard.next());
        QCOMPARE(prompts.texts().last(), QStringLiteral("Select valid Excel file"));

        // Another program's lock file beside the workbook.
        QFile::copy(workbook, path(QStringLiteral("locked.xls")));
        writeText(path(QStringLiteral(".~lock.locked.xls#")), "someone");
        wizard.page1()->path()->setText(path(QStringLiteral("locked.xls")));
        QVERIFY(!wizard.next());
        QCOMPARE(prompts.texts().last(),
                 QStringLiteral("Current file is already open.  Close the file before starting the operation"));

        // Typed, not browsed: still opened.
        wizard.page1()->path()->setText(workbook);
        QVERIFY(wizard.next());
        QCOMPARE(wizard.page2()->sheets()->itemText(2), QStringLiteral("Q'1; x"));
        wizard.page2()->sheets()->setCurrentIndex(2);
        QVERIFY(wizard.next());
        QCOMPARE(rowsOf(*wizard.m_recordSet), QStringList{"row"});
        QCOMPARE(wizard.m_outputName, QStringLiteral("workbook_Q'1; x"));
        wizard.back();
        wizard.page2()->sheets()->setCurrentIndex(0);
        // With both cells filled in, text that is no cell reference is refused: page 2 stays and
        // the third prompt appears.
        wizard.page2()->firstCell()->setText(QStringLiteral("A1]; DROP"));
        wizard.page2()->lastCell()->setText(QStringLiteral("B2"));
        QVERIFY(!wizard.next());
        QCOMPARE(prompts.texts().size(), 3);
        // Only From given: the whole sheet.
        wizard.page2()->lastCell()->clear();
        // From still holds the refused text, but without a To it isn't used, so all three records
        // arrive.
        QVERIFY(wizard.next());
        QCOMPARE(wizard.m_recordSet->recordCount(), 3);
        wizard.back();
        wizard.page2()->firstCell()->setText(QStringLiteral("A1"));
        wizard.page2()->lastCell()->setText(QStringLiteral("B2"));
        QVERIFY(wizard.next());
        // A1 to B2 is two rows of two columns: the first row gives the field names, which leaves
        // one record.
        QCOMPARE(rowsOf(*wizard.m_recordSet), QStringList{"Ann|12.5"});

        // A workbook that breaks freexl: reported as damaged, no sheets, and page 2 cannot go on.
        wizard.back();
        wizard.back();
        wizard.page1()->path()->setText(QStringLiteral(LEXARA_TEST_DATA "/db/damaged.xls"));
        // As with the unreadable text file, page 1 lets the damaged workbook through with a
        // prompt, the fourth, and page 2 is where the wizard stops.
        QVERIFY(wizard.next());
        QCOMPARE(prompts.texts().size(), 4);
        QVERIFY2(prompts.texts().last().contains(QLatin1String("damaged.xls' is damaged")),
                 qPrintable(prompts.texts().last()));
        QCOMPARE(wizard.page2()->sheets()->count(), 0);
        QVERIFY(!wizard.next());
    }
};

LEXARA_TEST(TestImportWizards);

#include "tst_importwizards.moc"
