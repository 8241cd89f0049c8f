/*
 * Reads and writes single registry values as text, bytes, colours and fonts. Each function opens
 * the key for just the access it needs and does one read or write through it. A key that does not
 * open makes readers fall back to an empty, zero or default result, or false for a font, and makes
 * writers report failure.
 */
#include "xmlutil/dom/HVUtil.h"

#include "platform/settings/RegistryKey.h"

#include <QFont>

using settings::RegistryKey;

namespace {

std::optional<RegistryKey> openForReading(HKEY root, const QString &subkey)
{
    return RegistryKey::open(root, subkey, RegistryKey::Access::Read);
}

} // namespace

QString HVUtil::GetRegKeyEx(HKEY root, const QString &subkey, const QString &valueName)
{
    const auto key = openForReading(root, subkey);
    // A missing key, a missing value and an empty text all look the same to the caller.
    return key ? key->readString(valueName).value_or(QString()) : QString();
}

long HVUtil::SetRegKeyEx(HKEY root, const QString &subkey, const QString &valueName, const QString &text)
{
    long status = ERROR_SUCCESS;
    auto key = RegistryKey::open(root, subkey, RegistryKey::Access::Write, &status);
    // When the key did not open, the status filled in by open is the answer.
    return key ? key->writeString(valueName, text) : status;
}

quint32 HVUtil::GetRegKeyBinary(HKEY root, const QString &subkey, const QString &valueName)
{
    const auto key = openForReading(root, subkey);
    const auto bytes = key ? key->readBinary(valueName) : std::nullopt;
    // More than four bytes would not fit the result and give 0, just like a missing value.
    if (!bytes || bytes->size() > 4)
        return 0;
    // Little-endian, as the value's bytes lie in memory.
    quint32 number = 0;
    // Starts at the last byte, the highest one: bytes 01 02 give 2, then 2 * 256 + 1 = 513. The
    // cast to quint8 keeps bytes from 0x80 up from being sign-extended over the higher bits.
    for (qsizetype i = bytes->size() - 1; i >= 0; --i)
        number = (number << 8) | static_cast<quint8>(bytes->at(i));
    return number;
}

long HVUtil::SetRegKeyBinary(HKEY root, const QString &subkey, const QString &valueName, bool flag)
{
    long status = ERROR_SUCCESS;
    auto key = RegistryKey::open(root, subkey, RegistryKey::Access::Write, &status);
    // Writes one byte, which GetRegKeyBinary reads back as 1 or 0.
    return key ? key->writeBinary(valueName, QByteArray(1, flag ? '\1' : '\0')) : status;
}

quint32 HVUtil::ReadProfileColor(HKEY root, const QString &subkey, const QString &valueName, quint32 defaultColor)
{
    const auto key = openForReading(root, subkey);
    return key ? key->readDword(valueName).value_or(defaultColor) : defaultColor;
}

bool HVUtil::WriteProfileColor(HKEY root, const QString &subkey, const QString &valueName, quint32 color)
{
    auto key = RegistryKey::open(root, subkey, RegistryKey::Access::Write);
    return key && key->writeDword(valueName, color) == ERROR_SUCCESS;
}

bool HVUtil::ReadProfileFont(HKEY root, const QString &subkey, const QString &valueName, QFont *font)
{
    const auto key = openForReading(root, subkey);
    const auto description = key ? key->readString(valueName) : std::nullopt;
    QFont stored;
    // Parsing goes into a local font, so the caller's font is untouched whenever this returns
    // false.
    if (!font || !description || !stored.fromString(*description))
        return false;
    *font = stored;
    return true;
}

bool HVUtil::WriteProfileFont(HKEY root, const QString &subkey, const QString &valueName, const QFont *font)
{
    if (!font)
        return false;
    auto key = RegistryKey::open(root, subkey, RegistryKey::Access::Write);
    // toString produces the description that ReadProfileFont parses with fromString.
    return key && key->writeString(valueName, font->toString()) == ERROR_SUCCESS;
}
