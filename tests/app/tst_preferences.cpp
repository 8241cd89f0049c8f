/*
 * Checks how CLexaraPreferences reads and writes its stored settings: the defaults when nothing is
 * stored, a full round trip, single values, values out of range or of the wrong type, and a
 * damaged settings file. store() puts one value under the profile key and loaded() returns a new
 * record read from whatever is stored at that moment, so a test stores first and loads after.
 * everythingChanged() supplies a record far from the defaults for the tests that save. The
 * settings are cleared before each test, because the tests share one store.
 */
#include "preferences/LexaraPreferences.h"
#include "tests/support/IsolatedSettings.h"
#include "tests/support/TestMain.h"
#include "xmlutil/dom/HVUtil.h"

#include <QtTest>

namespace {

// Ends with a backslash because store() appends the section name directly: "General" gives
// "Software\Halvery\Lexara Pro v4.0\General".
const QString kProfile = QStringLiteral("Software\\Halvery\\Lexara Pro v4.0\\");
// A complete key in another branch than kProfile, so store() cannot reach it; the tests name it
// directly.
const QString kSourceViewKey = QStringLiteral("Software\\Halvery\\Lexara Pro v3.0\\Sourceview");

CLexaraPreferences loaded()
{
    CLexaraPreferences preferences;
    preferences.Load();
    return preferences;
}

void store(const QString &section, const QString &name, const QVariant &value)
{
    IsolatedSettings::put(HKEY_CURRENT_USER, kProfile + section, name, value);
}

// Every field away from both its construction and its loading default.
CLexaraPreferences everythingChanged()
{
    CLexaraPreferences p;
    // Loads first, so that the changes below are made to a record in its loaded state, as in the
    // running program.
    p.Load();
    p.m_bValidateOnLoad = false;
    p.m_bReadNetwork = true;
    p.m_nDefaultSchema = 1;
    p.m_bShowTreeView = p.m_bShowSourceView = p.m_bShowPreview = p.m_bShowSchemaView = p.m_bShowDTDView = false;
    p.m_bShowProjectFolder = p.m_bShowDTDElements = false;
    p.m_bTreeAttributes = p.m_bTreeComments = p.m_bTreeText = false;
    p.m_bFormatSource = p.m_bShowLineNumbers = false;
    p.m_bShowWhiteSpace = true;
    p.m_nTabSize = 4;
    p.m_bHeaderInFirstRow = false;
    p.m_nMapAs = 1;
    p.m_chDelimiter = QChar(0xA7); // above 127
    // A letter outside ASCII, so that the round trip also covers the encoding of stored text.
    p.m_strRootName = QStringLiteral("Bücher");
    p.m_strRecordName = QStringLiteral("Buch");
    // No byte occurs twice in the first five colours, so two swapped colours or swapped channels
    // would show in the comparison. The last argument is the one GetPIColor() gives back.
    p.SetColors(0x010203, 0x040506, 0x070809, 0x0A0B0C, 0x0D0E0F, 0xFFFFFF);
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPointSize(12);
    font.setItalic(true);
    p.SetSourceViewFont(&font);
    p.SetUserXmlFileTypes({QStringLiteral(".rss"), QStringLiteral(".svg")});
    return p;
}

} // namespace

class TestPreferences : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again before each data row, so a value
    // stored for one row does not reach the next.
    void init() { IsolatedSettings::clear(); }

    // Changes a constructed record in just the fields where loading differs, then compares whole
    // records. A field given a loading default of its own fails here until it is added to the
    // list.
    void freshSettingsGiveTheLoadingDefaults()
    {
        const CLexaraPreferences constructed;
        const CLexaraPreferences fresh = loaded();
        // Only these differ between construction and loading from nothing.
        CLexaraPreferences expected = constructed;
        expected.m_bValidateOnLoad = true;
        expected.m_bTreeAttributes = expected.m_bTreeCDATA = expected.m_bTreeComments = true;
        expected.m_bTreePI = expected.m_bTreeText = true;
        expected.m_nMapAs = 0;
        QCOMPARE(fresh, expected);
        // Fixed values as well, since the comparison of records would still pass if construction
        // and loading were wrong in the same way.
        QCOMPARE(fresh.GetElementColor(), 0xFF0000u);
        QCOMPARE(fresh.m_chDelimiter, QLatin1Char(','));
        QCOMPARE(fresh.m_fontSourceView.family(), QStringLiteral("Courier"));
        QCOMPARE(fresh.m_fontSourceView.pixelSize(), 10);
        QCOMPARE(fresh.GetOpenFileFilter(),
                 QStringLiteral("XML Files (.xml,.xsl,.xslt,.xsd,.xdr)|*.xml;*.xsl;*.xslt;*.xsd;*.xdr|"));
    }

    void firstStartMakesTheSourceViewKey()
    {
        // The record is dropped: what counts is that loading from nothing has itself written the
        // colours and the font under the source view key.
        loaded();
        QCOMPARE(HVUtil::ReadProfileColor(HKEY_CURRENT_USER, kSourceViewKey, QStringLiteral("PIColor"), 0), 0x808000u);
        QFont font;
        QVERIFY(HVUtil::ReadProfileFont(HKEY_CURRENT_USER, kSourceViewKey, QStringLiteral("SourceViewFont"), &font));
        QCOMPARE(font, CLexaraPreferences().m_fontSourceView);
    }

    void savedRecordLoadsBackEqual()
    {
        const CLexaraPreferences saved = everythingChanged();
        saved.Save();
        m_settings.readFromCopy();
        const CLexaraPreferences back = loaded();
        // Switched back before the comparisons, because a failing QCOMPARE leaves the function at
        // once and the later tests would go on reading from the copy.
        m_settings.readFromOriginal();
        QCOMPARE(back, saved);
        QCOMPARE(back.m_chDelimiter, QChar(0xA7));
        QCOMPARE(back.GetPIColor(), 0xFFFFFFu);
    }

    void loadingTwiceKeepsOneCopyOfTheUserTypes()
    {
        everythingChanged().Save();
        CLexaraPreferences preferences;
        preferences.Load();
        // The second load has to replace the list. If it appended, the result would be .rss, .svg,
        // .rss, .svg.
        preferences.Load();
        QCOMPARE(preferences.m_arrUserXmlTypes, QStringList({QStringLiteral(".rss"), QStringLiteral(".svg")}));
    }

    void storedValuesOneByOne()
    {
        store(QStringLiteral("General"), QStringLiteral("Preview"), 0);
        store(QStringLiteral("General"), QStringLiteral("Schemaview"), 1);
        store(QStringLiteral("Treeview"), QStringLiteral("Comment"), 0);
        // A stored but empty root name counts as not set and loads as "RecordSet", while the
        // record name beside it is taken as stored.
        store(QStringLiteral("ImportText"), QStringLiteral("RootName"), QString());
        store(QStringLiteral("ImportText"), QStringLiteral("RecordName"), QStringLiteral("Row"));
        const CLexaraPreferences preferences = loaded();
        QCOMPARE(preferences.m_bShowPreview, false);
        QCOMPARE(preferences.m_bShowSchemaView, true);
        QCOMPARE(preferences.m_bTreeComments, false);
        // Nothing is stored for this one, which shows that the stored "Comment" value leaves its
        // neighbour in the same section at its default.
        QCOMPARE(preferences.m_bTreePI, true);
        QCOMPARE(preferences.m_strRootName, QStringLiteral("RecordSet"));
        QCOMPARE(preferences.m_strRecordName, QStringLiteral("Row"));
    }

    void storedDelimiter_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QChar>("delimiter");
        // Zero cannot serve as a delimiter, so it loads as the comma, just as text that is no
        // number does in the last row.
        QTest::newRow("zero") << QVariant(0) << QChar(QLatin1Char(','));
        QTest::newRow("semicolon") << QVariant(int(';')) << QChar(QLatin1Char(';'));
        // In 32 bits -89 is 0xFFFFFFA7, which is what a signed char holding 0xA7 becomes when
        // widened to int; its low byte gives 0xA7 back. In the next row 0x109 keeps 0x09, the tab.
        QTest::newRow("sign-widened above 127") << QVariant(-89) << QChar(0xA7);
        QTest::newRow("low 8 bits only") << QVariant(0x109) << QChar(QLatin1Char('\t'));
        QTest::newRow("not a number") << QVariant(QStringLiteral("tab")) << QChar(QLatin1Char(','));
    }

    void storedDelimiter()
    {
        QFETCH(QVariant, stored);
        QFETCH(QChar, delimiter);
        store(QStringLiteral("ImportText"), QStringLiteral("Delimiter"), stored);
        QCOMPARE(loaded().m_chDelimiter, delimiter);
    }

    void numbersOutOfRangeLoadAsDefaults_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("loaded");
        // A size outside 1 to 32 falls back to the default 1 and is not moved to the nearest
        // limit: 33 gives 1, not 32, while 32 itself is kept.
        QTest::newRow("tab size 0") << "Sourceview" << "TabSize" << 0 << 1;
        QTest::newRow("tab size 33") << "Sourceview" << "TabSize" << 33 << 1;
        QTest::newRow("tab size 32") << "Sourceview" << "TabSize" << 32 << 32;
        QTest::newRow("negative tab size") << "Sourceview" << "TabSize" << -4 << 1;
        // For the two kinds of choice, 1 is kept and a number beyond the known ones (2 for the
        // schema, 5 for the mapping) loads as 0.
        QTest::newRow("schema kind 2") << "General" << "DefaultSchema" << 2 << 0;
        QTest::newRow("schema kind XDR") << "General" << "DefaultSchema" << 1 << 1;
        QTest::newRow("map as 5") << "ImportText" << "MapAs" << 5 << 0;
        QTest::newRow("map as attribute") << "ImportText" << "MapAs" << 1 << 1;
    }

    void numbersOutOfRangeLoadAsDefaults()
    {
        QFETCH(QString, section);
        QFETCH(QString, name);
        QFETCH(int, stored);
        QFETCH(int, loaded);
        store(section, name, stored);
        // The leading :: is needed because QFETCH has just declared a local int of the same name,
        // which hides the function.
        const CLexaraPreferences preferences = ::loaded();
        // The row's setting name picks the field to compare. Any name but the first two ends at
        // m_nMapAs, so rows for a further setting need a branch of their own here.
        const int value = name == QLatin1String("TabSize")         ? preferences.m_nTabSize
                          : name == QLatin1String("DefaultSchema") ? preferences.m_nDefaultSchema
                                                                   : preferences.m_nMapAs;
        QCOMPARE(value, loaded);
    }

    void xmlFileTypes_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("types");
        QTest::addColumn<QString>("joined");
        QTest::newRow("nothing") << "" << QStringList() << "";
        // The text is cut at the commas and the blanks around each piece go. The empty piece
        // inside the doubled comma is dropped, which leaves three types.
        QTest::newRow("blanks and a doubled comma")
            << " .rss , .svg,,.xhtml " << QStringList{".rss", ".svg", ".xhtml"} << ".rss,.svg,.xhtml";
        QTest::newRow("outer commas") << ",,.rss,," << QStringList{".rss"} << ".rss";
        // A piece made of blanks is not empty when the text is cut, so it survives and is then
        // trimmed to "". Joining therefore gives two commas in a row, unlike the doubled comma
        // above.
        QTest::newRow("blank entry") << ".rss,   ,.svg" << QStringList{".rss", "", ".svg"} << ".rss,,.svg";
        // No dot is put before "rss", and ".xml" stays in the user's list although it is a
        // built-in type.
        QTest::newRow("kept as written") << "rss,.xml" << QStringList{"rss", ".xml"} << "rss,.xml";
    }

    void xmlFileTypes()
    {
        QFETCH(QString, stored);
        QFETCH(QStringList, types);
        QFETCH(QString, joined);
        store(QStringLiteral("General"), QStringLiteral("XMLFileTypes"), stored);
        const CLexaraPreferences preferences = loaded();
        QCOMPARE(preferences.m_arrUserXmlTypes, types);
        QCOMPARE(preferences.JoinXmlFileTypes(), joined);
    }

    void userTypeJoinsTheOpenFilter()
    {
        CLexaraPreferences preferences;
        // Set on a record that was never loaded: the filter is built from the record's own list,
        // with the user's types after the five built-in ones.
        preferences.SetUserXmlFileTypes({QStringLiteral(".rss")});
        QStringList all;
        preferences.GetAllXmlFileTypes(all);
        QCOMPARE(all.last(), QStringLiteral(".rss"));
        QCOMPARE(preferences.GetOpenFileFilter(),
                 QStringLiteral("XML Files (.xml,.xsl,.xslt,.xsd,.xdr,.rss)|*.xml;*.xsl;*.xslt;*.xsd;*.xdr;*.rss|"));
    }

    void corruptSettingsGiveTheDefaults()
    {
        // Each value has the wrong type for its setting: a word for a number, raw bytes for a
        // flag, a word for a colour.
        store(QStringLiteral("Sourceview"), QStringLiteral("TabSize"), QStringLiteral("wide"));
        store(QStringLiteral("General"), QStringLiteral("ValidateOnLoad"), QByteArray("\x00\x01", 2));
        IsolatedSettings::put(HKEY_CURRENT_USER, kSourceViewKey, QStringLiteral("ElementColor"),
                              QStringLiteral("blue"));
        {
            // The block's end closes the file, which writes out the buffered bytes before the
            // settings are read again.
            QFile file(IsolatedSettings::fileOf(HKEY_CURRENT_USER));
            QVERIFY(file.open(QIODevice::Append));
            file.write(
                "\n\x01\xff\xfe[[[ broken\n=value without key\n@Variant(\\0\\0\\xff)\n[unclosed\nk=@ByteArray(\n");
        }
        m_settings.readFromCopy();
        const CLexaraPreferences preferences = loaded();
        // Loading a second time gives an equal record, so the damage has the same effect on each
        // load.
        QCOMPARE(preferences, loaded());
        QCOMPARE(preferences.m_nTabSize, 1);
        QCOMPARE(preferences.m_bValidateOnLoad, true);
        QCOMPARE(preferences.GetElementColor(), 0xFF0000u);

        // Saving over the damaged file keeps what is saved.
        const CLexaraPreferences saved = everythingChanged();
        saved.Save();
        QCOMPARE(loaded(), saved);
        m_settings.readFromOriginal();
    }

private:
    // One object for the whole run, so a test that calls readFromCopy() also has to call
    // readFromOriginal().
    IsolatedSettings m_settings;
};

LEXARA_TEST(TestPreferences);
#include "tst_preferences.moc"
