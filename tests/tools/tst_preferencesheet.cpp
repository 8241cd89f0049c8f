// The preference sheet's pages against the preferences record.
#include "tests/support/TestMain.h"

#include "platform/framework/PromptScript.h"
#include "preferences/LexaraPreferences.h"
#include "tools/dialogs/ModalRun.h"
#include "tools/preferences/LexaraPrefGeneralPg.h"
#include "tools/preferences/LexaraPrefImportTextPg.h"
#include "tools/preferences/LexaraPrefSrcViewPg.h"
#include "tools/preferences/LexaraPrefTreeViewPg.h"
#include "tools/preferences/LexaraPreferenceSht.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTest>

namespace {

// Every field the pages edit, away from its record default and from the pages' own
// construction values.
CLexaraPreferences changedRecord()
{
    // The round trip in everyPageCarriesEveryFieldThrough can notice a lost field only if its
    // value here differs from the default. A field added to a page needs a changed value here as
    // well.
    CLexaraPreferences p;
    p.m_bValidateOnLoad = true;
    p.m_bReadNetwork = true;
    p.m_nDefaultSchema = 1;
    p.m_bShowSourceView = p.m_bShowPreview = p.m_bShowSchemaView = p.m_bShowDTDView = false;
    p.m_bShowProjectFolder = p.m_bShowDTDElements = false;
    p.SetUserXmlFileTypes({QStringLiteral(".svg"), QStringLiteral(".rss")});
    p.m_bTreeAttributes = p.m_bTreeCDATA = p.m_bTreeComments = p.m_bTreeText = false;
    p.m_bTreePI = true;
    p.m_bFormatSource = p.m_bShowLineNumbers = false;
    p.m_bShowWhiteSpace = true;
    p.m_nTabSize = 8;
    // The six colours are made of 18 different bytes, 01 to 12 in hexadecimal, so two swapped
    // colours or swapped components show up in a comparison.
    p.SetColors(0x010203, 0x040506, 0x070809, 0x0A0B0C, 0x0D0E0F, 0x101112);
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPointSize(13);
    p.SetSourceViewFont(&font);
    p.m_bHeaderInFirstRow = true;
    p.m_nMapAs = 1;
    p.m_chDelimiter = QLatin1Char('|');
    p.m_strRootName = QStringLiteral("Rows");
    p.m_strRecordName = QStringLiteral("Row");
    return p;
}

// The label must match exactly, including an ampersand that marks a shortcut. A missing box ends
// the program through qFatal, so callers get a valid pointer and need no check.
QCheckBox *checkBox(const QWidget &page, const QString &label)
{
    for (QCheckBox *box : page.findChildren<QCheckBox *>()) {
        if (box->text() == label)
            return box;
    }
    qFatal("no check box %s", qPrintable(label));
}

// Runs the sheet's modal loop as the user would: the script acts, then OK or Cancel.
class SheetScript
{
public:
    // setRunner() hands back the runner it replaces, which is kept for the destructor. The lambda
    // copies act and ok because it is called after the constructor has returned. It casts the
    // dialog without a check, so no modal dialog other than the preference sheet may run while a
    // script is alive.
    SheetScript(std::function<void(CLexaraPreferenceSht &)> act, bool ok)
        : m_previous(modal::setRunner([act, ok](QDialog &dialog) {
            if (act)
                act(static_cast<CLexaraPreferenceSht &>(dialog));
            return ok ? QDialog::Accepted : QDialog::Rejected;
        }))
    {}
    // Restoring in the destructor also covers a test that a failed check leaves early.
    ~SheetScript() { modal::setRunner(m_previous); }

private:
    modal::Runner m_previous;
};

} // namespace

// Some tests drive the whole sheet and others a single page with OnInitDialog() called by hand. In
// both cases values go from a record into the controls and come back through SaveTo() or the
// page's getters, and the records are compared.
class TestPreferenceSheet : public QObject
{
    Q_OBJECT

private slots:
    void everyPageCarriesEveryFieldThrough()
    {
        const CLexaraPreferences record = changedRecord();
        CLexaraPreferenceSht sheet(QStringLiteral("Preferences"), record);
        // A page takes its values from the record when it is first opened, and a page that was not
        // opened is not saved. The loop starts after the general page, which is already active.
        for (int page = CLexaraPreferenceSht::TreeViewPage; page <= CLexaraPreferenceSht::ImportTextPage; ++page)
            sheet.setActivePage(page);
        // The target starts with the defaults, so a field that a page fails to write keeps its
        // default and the comparison fails.
        CLexaraPreferences copied;
        sheet.SaveTo(copied);
        QCOMPARE(copied, record);
    }

    void controlsWriteTheirFields()
    {
        CLexaraPreferences record;
        CLexaraPreferenceSht sheet(QStringLiteral("Preferences"), record);
        // The pages are opened before their controls are used; otherwise the changes on the later
        // pages would not reach the record.
        for (int page = CLexaraPreferenceSht::TreeViewPage; page <= CLexaraPreferenceSht::ImportTextPage; ++page)
            sheet.setActivePage(page);
        // click() toggles the box, so the result depends on the default: the element bar goes from
        // on to off, network reads from off to on.
        checkBox(*sheet.generalPage(), QStringLiteral("Show DTD Element Bar"))->click();
        checkBox(*sheet.generalPage(), QStringLiteral("Read DTDs, entities and schemas over the network"))->click();
        // The button's id in its group is the number stored in the record, here 1.
        sheet.generalPage()->defaultSchema()->button(1)->click();
        // Button 1 of a node kind stands for true. Kind 0 is saved in m_bTreeAttributes and kind 2
        // in m_bTreeComments.
        sheet.treeViewPage()->nodeKind(0)->button(1)->click();
        sheet.treeViewPage()->nodeKind(2)->button(1)->click();
        checkBox(*sheet.sourceViewPage(), QStringLiteral("&Show White Space Characters"))->click();
        sheet.sourceViewPage()->tabSize()->setValue(6);
        sheet.importTextPage()->delimiters()->radios()->button(DelimiterChoice::Semicolon)->click();
        sheet.importTextPage()->mapAs()->button(1)->click();
        sheet.importTextPage()->rootName()->setText(QStringLiteral("Table"));

        // Copied before SaveTo() changes the record. Comparing whole records also catches a
        // control that writes to a field other than its own.
        CLexaraPreferences expected = record;
        expected.m_bShowDTDElements = false;
        expected.m_bReadNetwork = true;
        expected.m_nDefaultSchema = 1;
        expected.m_bTreeAttributes = true;
        expected.m_bTreeComments = true;
        expected.m_bShowWhiteSpace = true;
        expected.m_nTabSize = 6;
        expected.m_chDelimiter = QLatin1Char(';');
        expected.m_nMapAs = 1;
        expected.m_strRootName = QStringLiteral("Table");
        sheet.SaveTo(record);
        QCOMPARE(record, expected);
    }

    void okAtOnceWritesOnlyTheGeneralPage()
    {
        CLexaraPreferences record = changedRecord();
        const CLexaraPreferences before = record;
        bool applied = false;
        SheetScript script(
            [](CLexaraPreferenceSht &sheet) {
                // A failed check in this lambda leaves the lambda only; the runner still answers
                // OK and the test goes on.
                QVERIFY(sheet.generalPage()->IsInitialized());
                // The source view page has not been opened, so it still holds construction values
                // that must stay out of the record.
                QVERIFY(!sheet.sourceViewPage()->IsInitialized());
                checkBox(*sheet.generalPage(), QStringLiteral("Show Folder Bar"))->click();
            },
            true);
        QVERIFY(ShowPreferences(nullptr, record, [&](const CLexaraPreferences &changed) {
            applied = true;
            // The callback must receive the caller's own record, not a copy, hence the comparison
            // of addresses.
            QCOMPARE(&changed, &record);
        }));
        QVERIFY(applied);
        CLexaraPreferences expected = before;
        // The folder bar is off in changedRecord(), so the one click turns it on. It is the sole
        // difference expected.
        expected.m_bShowProjectFolder = true;
        // The other pages' construction values (tab size 1, tree nodes as list items) never arrive.
        QCOMPARE(record, expected);
    }

    void cancelWritesNothing()
    {
        CLexaraPreferences record;
        SheetScript script(
            [](CLexaraPreferenceSht &sheet) { checkBox(*sheet.generalPage(), QStringLiteral("Preview"))->click(); },
            false);
        bool applied = false;
        // The click did change a control, but Cancel must return false, skip the callback and
        // leave the record at its defaults.
        QVERIFY(!ShowPreferences(nullptr, record, [&](const CLexaraPreferences &) { applied = true; }));
        QVERIFY(!applied);
        QCOMPARE(record, CLexaraPreferences());
    }

    void fixedControlsCannotBeChanged()
    {
        const CLexaraPreferences record;
        // The last argument opens the sheet on the tree view page instead of the general page.
        CLexaraPreferenceSht sheet(QStringLiteral("Preferences"), record, nullptr, CLexaraPreferenceSht::TreeViewPage);
        QVERIFY(!checkBox(*sheet.generalPage(), QStringLiteral("Tree View"))->isEnabled());
        // Both ways of showing node kind 3 are disabled. Kind 0 is checked afterwards to show that
        // the page as a whole is not.
        for (QAbstractButton *radio : sheet.treeViewPage()->nodeKind(3)->buttons())
            QVERIFY(!radio->isEnabled());
        QVERIFY(sheet.treeViewPage()->nodeKind(0)->button(0)->isEnabled());
        // The font text is for display; the font is changed through OnChoose().
        QVERIFY(!sheet.sourceViewPage()->fontText()->isEnabled());
    }

    void addFileType_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("types");
        QTest::addColumn<QString>("message");
        // A dot is put in front of a type that has none, so svg becomes .svg.
        QTest::newRow("no dot") << "svg" << QStringList{".rss", ".svg"} << "";
        // The star is dropped and the dot kept, so this gives the same entry as the row above.
        QTest::newRow("wildcard") << "*.svg" << QStringList{".rss", ".svg"} << "";
        // A dot inside the text is enough: nothing is put in front of my.ext.
        QTest::newRow("as typed") << "my.ext" << QStringList{".rss", "my.ext"} << "";
        QTest::newRow("built-in") << ".xml" << QStringList{".rss"} << "File type already exists";
        // Types are compared with regard to case, so .XML is not the built-in .xml and is added.
        QTest::newRow("built-in in capitals") << ".XML" << QStringList{".rss", ".XML"} << "";
        // The dot is added before the search for duplicates: rss becomes .rss, which is already
        // there.
        QTest::newRow("a user type") << "rss" << QStringList{".rss"} << "File type already exists";
        QTest::newRow("comma") << ".a,.b" << QStringList{".rss"} << "A file type cannot contain commas or blanks";
        QTest::newRow("blank") << ".a b" << QStringList{".rss"} << "A file type cannot contain commas or blanks";
        // Adding nothing is no error: the list stays as it is and no message appears.
        QTest::newRow("empty") << "" << QStringList{".rss"} << "";
    }

    void addFileType()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, types);
        QFETCH(QString, message);
        CLexaraPreferences record;
        record.SetUserXmlFileTypes({QStringLiteral(".rss")});
        CLexaraPrefGeneralPg page;
        // The page stands alone here, without a sheet to fill it, so the test has to load the
        // record itself.
        page.OnInitDialog(record);
        fw::PromptScript prompts;
        page.newFileType()->setText(typed);
        page.OnAdd();
        QCOMPARE(page.userFileTypes(), types);
        QCOMPARE(prompts.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(page.fileTypeList()->count(), types.size());
        // The entry field is cleared after a type is added but keeps a refused text, so that the
        // user can correct it.
        QCOMPARE(page.newFileType()->text().isEmpty(), message.isEmpty());
    }

    void removeTakesTheSelectedType()
    {
        CLexaraPrefGeneralPg page;
        page.OnInitDialog(CLexaraPreferences());
        // Added in reverse alphabetical order, so that the stored order (.zz, .aa) and the order
        // on screen (.aa, .zz) differ.
        for (const char *typed : {"zz", "aa"}) {
            page.newFileType()->setText(QString::fromLatin1(typed));
            page.OnAdd();
        }
        // With no row selected, removing must do nothing.
        page.OnRemove();
        QCOMPARE(page.userFileTypes(), (QStringList{".zz", ".aa"}));
        page.fileTypeList()->setCurrentRow(0);
        QCOMPARE(page.fileTypeList()->currentItem()->text(), QStringLiteral(".aa"));
        // Row 0 on screen is .aa, while position 0 in the stored list is .zz. The removal has to
        // go by the text; going by the row number would delete the wrong type.
        page.OnRemove();
        QCOMPARE(page.userFileTypes(), QStringList{".zz"});
        QCOMPARE(page.fileTypeList()->item(0)->text(), QStringLiteral(".zz"));
    }

    void fontTextAndChoice()
    {
        CLexaraPrefSrcViewPg page;
        page.OnInitDialog(CLexaraPreferences());
        QCOMPARE(page.fontText()->text(), QStringLiteral("Courier,10"));

        QFont asked;
        const auto previous = CLexaraPrefSrcViewPg::setFontChooser([&](const QFont &current, QWidget *) {
            asked = current;
            QFont chosen(QStringLiteral("DejaVu Sans Mono"));
            chosen.setPointSize(12);
            return std::optional<QFont>(chosen);
        });
        page.OnChoose();
        // An empty optional is what a cancelled font dialog returns. The font from the first
        // choice must survive it.
        CLexaraPrefSrcViewPg::setFontChooser([](const QFont &, QWidget *) { return std::optional<QFont>(); });
        page.OnChoose(); // cancelled: nothing changes
        // Put back before the checks: a failing check returns at once and would leave this test's
        // chooser in place for later tests.
        CLexaraPrefSrcViewPg::setFontChooser(previous);

        // The chooser must start from the page's current font, which was still Courier at the
        // first call.
        QCOMPARE(asked.family(), QStringLiteral("Courier"));
        QCOMPARE(page.fontText()->text(), QStringLiteral("DejaVu Sans Mono,12"));
        CLexaraPreferences record;
        page.SaveTo(record);
        QCOMPARE(record.m_fontSourceView.family(), QStringLiteral("DejaVu Sans Mono"));
        QCOMPARE(record.m_fontSourceView.pointSize(), 12);
    }

    // Tab and blank have radio buttons of their own. A character without one, such as #, must
    // select Other and come back from the text field beside it.
    void delimiterPage_data()
    {
        QTest::addColumn<QChar>("stored");
        QTest::addColumn<int>("choice");
        QTest::addColumn<QChar>("written");
        QTest::newRow("tab") << QChar('\t') << int(DelimiterChoice::Tab) << QChar('\t');
        QTest::newRow("blank") << QChar(' ') << int(DelimiterChoice::Space) << QChar(' ');
        QTest::newRow("other") << QChar('#') << int(DelimiterChoice::Other) << QChar('#');
    }

    void delimiterPage()
    {
        QFETCH(QChar, stored);
        QFETCH(int, choice);
        QFETCH(QChar, written);
        CLexaraPreferences record;
        record.m_chDelimiter = stored;
        CLexaraPrefImportTextPg page;
        page.OnInitDialog(record);
        QCOMPARE(int(page.delimiters()->delimiterChoice()), choice);
        // The text field is enabled for Other alone; with a fixed delimiter selected it cannot be
        // typed in.
        QCOMPARE(page.delimiters()->otherDelimiter()->isEnabled(), choice == DelimiterChoice::Other);
        QCOMPARE(page.GetDelimiterChar(), written);
    }

    void emptyOtherDelimiterIsTheZeroCharacter()
    {
        CLexaraPrefImportTextPg page;
        page.OnInitDialog(CLexaraPreferences());
        page.delimiters()->radios()->button(DelimiterChoice::Other)->click();
        QVERIFY(page.delimiters()->otherDelimiter()->isEnabled());
        // Other with nothing typed gives the character with code 0, so code that uses the
        // delimiter must be ready for it.
        QCOMPARE(page.GetDelimiterChar(), QChar(0));
        // Going back to a fixed delimiter must disable the field again.
        page.delimiters()->radios()->button(DelimiterChoice::Comma)->click();
        QVERIFY(!page.delimiters()->otherDelimiter()->isEnabled());
    }

    void emptyNamesKeepTheConstructionValues()
    {
        CLexaraPreferences record;
        // An empty name in the record does not replace the page's own RecordSet, while a name with
        // text, such as Item, does.
        record.m_strRootName.clear();
        record.m_strRecordName = QStringLiteral("Item");
        CLexaraPrefImportTextPg page;
        page.OnInitDialog(record);
        QCOMPARE(page.rootName()->text(), QStringLiteral("RecordSet"));
        QCOMPARE(page.recordName()->text(), QStringLiteral("Item"));
    }
};

LEXARA_TEST(TestPreferenceSheet);

#include "tst_preferencesheet.moc"
