/*
 * Offers registry-style keys and values on top of INI files read through QSettings. Each
 * RegistryKey owns its own store, with the group for its path entered in the constructor and never
 * left, so value names are relative to that key. RegistryKey::open demands that the key exists,
 * while create only prepares it. The typed writers all meet in write, which guards the machine
 * root and saves at once.
 */
#include "platform/settings/RegistryKey.h"

#include <QSettings>

#include <limits>

namespace settings {

namespace {

// The registry's unnamed default value, named as registry exports name it.
const QString kDefaultValueName = QStringLiteral("@");

// QSettings does not accept an empty key, so the default value needs a name; a value really named
// "@" is therefore the same entry.
QString valueKey(const QString &name)
{
    return name.isEmpty() ? kDefaultValueName : name;
}

// QSettings nests groups at "/", so "A\B\C" becomes "A/B/C". The copy is needed because replace
// works in place.
QString groupOf(const QString &keyPath)
{
    return QString(keyPath).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

} // namespace

std::unique_ptr<QSettings> openStore(HKEY root)
{
    const auto scope = root == HKEY::LocalMachine ? QSettings::SystemScope : QSettings::UserScope;
    auto store =
        std::make_unique<QSettings>(QSettings::IniFormat, scope, QStringLiteral("Halvery"), QStringLiteral("Lexara"));
    // The user root must not show machine-wide values as its own.
    store->setFallbacksEnabled(false);
    return store;
}

RegistryKey::RegistryKey(HKEY root, const QString &path) : m_root(root), m_store(openStore(root))
{
    m_store->beginGroup(groupOf(path));
}

// Defined here, where QSettings is a complete type, as the unique_ptr needs to delete it. A
// moved-from key has no store and must not be used.
RegistryKey::RegistryKey(RegistryKey &&) noexcept = default;
RegistryKey &RegistryKey::operator=(RegistryKey &&) noexcept = default;
RegistryKey::~RegistryKey() = default;

std::optional<RegistryKey> RegistryKey::open(HKEY root, const QString &path, Access access, long *status)
{
    const auto report = [status](long code) {
        if (status)
            *status = code;
    };
    // The access mode is checked here and not kept; write tests the root again for itself.
    if (access == Access::Write && root == HKEY::LocalMachine) {
        report(ERROR_ACCESS_DENIED);
        return std::nullopt;
    }
    RegistryKey key(root, path);
    if (!key.exists()) {
        report(ERROR_FILE_NOT_FOUND);
        return std::nullopt;
    }
    report(ERROR_SUCCESS);
    return key;
}

RegistryKey RegistryKey::create(const QString &path)
{
    return RegistryKey(HKEY::CurrentUser, path);
}

// An INI group has no existence apart from its content, so a key from create exists only once a
// value is written.
bool RegistryKey::exists() const
{
    return !m_store->childKeys().isEmpty() || !m_store->childGroups().isEmpty();
}

// Converts what is stored, so a DWORD of 7 reads as "7".
std::optional<QString> RegistryKey::readString(const QString &name) const
{
    const QVariant value = m_store->value(valueKey(name));
    if (!value.isValid())
        return std::nullopt;
    return value.toString();
}

std::optional<quint32> RegistryKey::readDword(const QString &name) const
{
    const QVariant value = m_store->value(valueKey(name));
    // Byte arrays are ruled out first, since bytes that happen to spell digits would otherwise
    // pass as a number.
    if (!value.isValid() || value.typeId() == QMetaType::QByteArray)
        return std::nullopt;
    bool ok = false;
    const qlonglong number = value.toString().trimmed().toLongLong(&ok);
    // Negative numbers are accepted as the signed view of the same 32 bits.
    if (!ok || number < std::numeric_limits<qint32>::min() || number > std::numeric_limits<quint32>::max())
        return std::nullopt;
    // "-1" becomes 4294967295, while "4294967296" was refused above.
    return static_cast<quint32>(number);
}

// QSettings marks byte arrays in the INI text, so the type survives the file; a missing value has
// no type and fails the same test.
std::optional<QByteArray> RegistryKey::readBinary(const QString &name) const
{
    const QVariant value = m_store->value(valueKey(name));
    if (value.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    return value.toByteArray();
}

long RegistryKey::writeString(const QString &name, const QString &text)
{
    return write(name, text);
}

long RegistryKey::writeDword(const QString &name, quint32 value)
{
    return write(name, value);
}

long RegistryKey::writeBinary(const QString &name, const QByteArray &bytes)
{
    return write(name, bytes);
}

long RegistryKey::write(const QString &name, const QVariant &value)
{
    if (m_root == HKEY::LocalMachine)
        return ERROR_ACCESS_DENIED;
    m_store->setValue(valueKey(name), value);
    // setValue reports nothing itself; sync writes the file now, so that status can tell whether
    // access was denied.
    m_store->sync();
    return m_store->status() == QSettings::AccessError ? ERROR_ACCESS_DENIED : ERROR_SUCCESS;
}

} // namespace settings
