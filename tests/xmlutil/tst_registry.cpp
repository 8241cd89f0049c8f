/*
 * Checks how the HVUtil registry functions store values, read them back and refuse. The tests run
 * on settings that are emptied before each one, and they seed keys directly through
 * IsolatedSettings, because the HVUtil writers refuse a key that does not exist. One test writes
 * each kind of value and reads it from a copy of the file; the others cover missing keys, keys
 * known only by their subkeys, the read-only machine root and values stored as another kind than
 * the one asked for.
 */
#include "tests/support/IsolatedSettings.h"
#include "tests/support/TestMain.h"
#include "xmlutil/dom/HVUtil.h"

#include <QFont>
#include <QtTest>

namespace {

const QString kKey = QStringLiteral("Software\\Halvery\\Test App 1.0\\Section");
// Has the same parent as kKey, but no test makes it.
const QString kMissingKey = QStringLiteral("Software\\Halvery\\Test App 1.0\\Missing");

// Makes the key exist, as the installer would.
void makeKey(const QString &path)
{
    // A key exists through what is stored in or below it, so one marker value is enough.
    IsolatedSettings::put(HKEY_CURRENT_USER, path, QStringLiteral("Marker"), 1);
}

} // namespace

class TestRegistry : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and each data row, so no key is left over from
    // the one before.
    void init() { IsolatedSettings::clear(); }

    void everyKindSurvivesTheFile()
    {
        // Without this the writes below would return ERROR_FILE_NOT_FOUND.
        makeKey(kKey);
        QFont font(QStringLiteral("DejaVu Sans Mono"));
        font.setPixelSize(13);
        font.setBold(true);
        // Uses characters that have a meaning in settings files, a letter outside ASCII and a tail
        // of 400 characters, all of which must come back unchanged.
        QCOMPARE(HVUtil::SetRegKeyEx(HKEY_CURRENT_USER, kKey, QStringLiteral("Text"),
                                     QStringLiteral("@at, \"quoted\", = and ; ä and a long tail ") + QString(400, 'x')),
                 ERROR_SUCCESS);
        QCOMPARE(HVUtil::SetRegKeyBinary(HKEY_CURRENT_USER, kKey, QStringLiteral("On"), true), ERROR_SUCCESS);
        QCOMPARE(HVUtil::SetRegKeyBinary(HKEY_CURRENT_USER, kKey, QStringLiteral("Off"), false), ERROR_SUCCESS);
        QVERIFY(HVUtil::WriteProfileColor(HKEY_CURRENT_USER, kKey, QStringLiteral("Colour"), 0x00808000));
        // All 32 bits set: read back through a signed type this would be -1. The reads below pass
        // 0 as fallback, so a lost colour can't pass for a stored one.
        QVERIFY(HVUtil::WriteProfileColor(HKEY_CURRENT_USER, kKey, QStringLiteral("White"), 0xFFFFFFFF));
        QVERIFY(HVUtil::WriteProfileFont(HKEY_CURRENT_USER, kKey, QStringLiteral("Font"), &font));

        // Read everything back from a copy of the file, so nothing comes from memory.
        m_settings.readFromCopy();

        QCOMPARE(HVUtil::GetRegKeyEx(HKEY_CURRENT_USER, kKey, QStringLiteral("Text")),
                 QStringLiteral("@at, \"quoted\", = and ; ä and a long tail ") + QString(400, 'x'));
        QCOMPARE(HVUtil::GetRegKeyBinary(HKEY_CURRENT_USER, kKey, QStringLiteral("On")), 1u);
        QCOMPARE(HVUtil::GetRegKeyBinary(HKEY_CURRENT_USER, kKey, QStringLiteral("Off")), 0u);
        QCOMPARE(HVUtil::ReadProfileColor(HKEY_CURRENT_USER, kKey, QStringLiteral("Colour"), 0), 0x00808000u);
        QCOMPARE(HVUtil::ReadProfileColor(HKEY_CURRENT_USER, kKey, QStringLiteral("White"), 0), 0xFFFFFFFFu);
        QFont read;
        QVERIFY(HVUtil::ReadProfileFont(HKEY_CURRENT_USER, kKey, QStringLiteral("Font"), &read));
        // Compares the whole font, so the pixel size and the bold flag must survive along with the
        // family.
        QCOMPARE(read, font);

        m_settings.readFromOriginal();
    }

    void missingKeyIsNeverCreated()
    {
        QFont font(QStringLiteral("Courier"));
        QCOMPARE(HVUtil::SetRegKeyEx(HKEY_CURRENT_USER, kMissingKey, QStringLiteral("Text"), QStringLiteral("x")),
                 ERROR_FILE_NOT_FOUND);
        QCOMPARE(HVUtil::SetRegKeyBinary(HKEY_CURRENT_USER, kMissingKey, QStringLiteral("On"), true),
                 ERROR_FILE_NOT_FOUND);
        QVERIFY(!HVUtil::WriteProfileColor(HKEY_CURRENT_USER, kMissingKey, QStringLiteral("Colour"), 0x123456));
        QVERIFY(!HVUtil::WriteProfileFont(HKEY_CURRENT_USER, kMissingKey, QStringLiteral("Font"), &font));

        // The fallback comes back unchanged when there is nothing to read.
        QCOMPARE(HVUtil::ReadProfileColor(HKEY_CURRENT_USER, kMissingKey, QStringLiteral("Colour"), 0xABCDEF),
                 0xABCDEFu);
        QVERIFY(!HVUtil::ReadProfileFont(HKEY_CURRENT_USER, kMissingKey, QStringLiteral("Font"), &font));
        // A failed read leaves the caller's font as it was.
        QCOMPARE(font.family(), QStringLiteral("Courier"));
        QCOMPARE(HVUtil::GetRegKeyEx(HKEY_CURRENT_USER, kMissingKey, QStringLiteral("Text")), QString());
        QVERIFY(!settings::RegistryKey::open(HKEY_CURRENT_USER, kMissingKey, settings::RegistryKey::Access::Read));
        // Neither the refused writes nor the reads may leave an entry; this counts on the store
        // having been emptied first.
        QVERIFY(settings::openStore(HKEY_CURRENT_USER)->allKeys().isEmpty());
    }

    void keyWithOnlySubkeysExists()
    {
        makeKey(kKey);
        // This key holds no value of its own, only the branch down to kKey, and still takes a
        // write.
        QCOMPARE(HVUtil::SetRegKeyEx(HKEY_CURRENT_USER, QStringLiteral("Software\\Halvery"), QStringLiteral("Text"),
                                     QStringLiteral("x")),
                 ERROR_SUCCESS);
        // Slashes name the same key as backslashes.
        QCOMPARE(HVUtil::GetRegKeyEx(HKEY_CURRENT_USER, QStringLiteral("Software/Halvery"), QStringLiteral("Text")),
                 QStringLiteral("x"));
    }

    void machineRootIsReadOnlyAndSeparate()
    {
        // The name @ stands for the key's default value: GetRegKey, which takes no value name,
        // reads it, and so does an empty name further down.
        IsolatedSettings::put(HKEY_LOCAL_MACHINE, kKey, QStringLiteral("@"), QStringLiteral("/usr/bin/browser"));
        QString value;
        QCOMPARE(HVUtil::GetRegKey(HKEY_LOCAL_MACHINE, kKey, value), ERROR_SUCCESS);
        QCOMPARE(value, QStringLiteral("/usr/bin/browser"));

        // The key exists here, so the refusal is for access and not for a missing key.
        QCOMPARE(HVUtil::SetRegKeyEx(HKEY_LOCAL_MACHINE, kKey, QString(), QStringLiteral("/bin/evil")),
                 ERROR_ACCESS_DENIED);
        QVERIFY(!HVUtil::WriteProfileColor(HKEY_LOCAL_MACHINE, kKey, QStringLiteral("Colour"), 1));
        QCOMPARE(HVUtil::GetRegKeyEx(HKEY_LOCAL_MACHINE, kKey, QString()), QStringLiteral("/usr/bin/browser"));

        QString user;
        // The same path under the user root is not found: a read there does not fall back to the
        // machine root.
        QCOMPARE(HVUtil::GetRegKey(HKEY_CURRENT_USER, kKey, user), ERROR_FILE_NOT_FOUND);
        QVERIFY(user.isEmpty());
    }

    void valuesOfAnotherKind_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<quint32>("asColour");
        QTest::addColumn<quint32>("asBinary");
        // Must equal the fallback passed in the test below.
        const quint32 fallback = 0x00C0FFEE;
        QTest::newRow("text") << QVariant(QStringLiteral("blue")) << fallback << 0u;
        // Blanks around the digits are ignored and the text counts as a number for a colour, but
        // not as binary.
        QTest::newRow("number text") << QVariant(QStringLiteral(" 255 ")) << 255u << 0u;
        QTest::newRow("negative number") << QVariant(-1) << 0xFFFFFFFFu << 0u;
        // This is 2 to the power of 32, one more than fits. The fallback is used, not the 0 that
        // cutting off the high bits would give.
        QTest::newRow("beyond 32 bits") << QVariant(QStringLiteral("4294967296")) << fallback << 0u;
        // The low byte comes first, so 01 02 03 04 reads as 0x04030201. Any other length gives 0,
        // as the next two rows show.
        QTest::newRow("four bytes") << QVariant(QByteArray("\x01\x02\x03\x04", 4)) << fallback << 0x04030201u;
        QTest::newRow("five bytes") << QVariant(QByteArray("\x01\x02\x03\x04\x05", 5)) << fallback << 0u;
        QTest::newRow("empty bytes") << QVariant(QByteArray()) << fallback << 0u;
    }

    void valuesOfAnotherKind()
    {
        QFETCH(QVariant, stored);
        QFETCH(quint32, asColour);
        QFETCH(quint32, asBinary);
        IsolatedSettings::put(HKEY_CURRENT_USER, kKey, QStringLiteral("Value"), stored);
        QCOMPARE(HVUtil::ReadProfileColor(HKEY_CURRENT_USER, kKey, QStringLiteral("Value"), 0x00C0FFEE), asColour);
        QCOMPARE(HVUtil::GetRegKeyBinary(HKEY_CURRENT_USER, kKey, QStringLiteral("Value")), asBinary);
    }

private:
    // One store serves the whole class and lives as long as the test object.
    IsolatedSettings m_settings;
};

LEXARA_TEST(TestRegistry);
#include "tst_registry.moc"
