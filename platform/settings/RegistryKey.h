#pragma once

#include "platform/settings/RegistryTypes.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

class QSettings;
class QVariant;

namespace settings {

// The settings file behind a registry root: INI, organisation "Halvery". Every key path of
// that root is a group of this one file.
std::unique_ptr<QSettings> openStore(HKEY root);

// A registry key over QSettings. A key path "a\b" is the group "a/b"; a key exists when its
// group holds a value or a subkey. Value types keep their form in the INI file: strings as
// text, DWORDs as decimal numbers, binary values as byte arrays. The empty value name is the
// key's default value.
class RegistryKey
{
public:
    enum class Access { Read, Write };

    // Opens an existing key. Fails with ERROR_FILE_NOT_FOUND when the key does not exist and
    // with ERROR_ACCESS_DENIED when writing is asked of the machine root.
    static std::optional<RegistryKey> open(HKEY root, const QString &path, Access access, long *status = nullptr);
    // The key in the user root, made when a value is first written to it.
    static RegistryKey create(const QString &path);

    RegistryKey(RegistryKey &&) noexcept;
    RegistryKey &operator=(RegistryKey &&) noexcept;
    ~RegistryKey();

    bool exists() const;

    // Each read answers nothing when the value is missing or not of the asked kind.
    std::optional<QString> readString(const QString &name) const;
    std::optional<quint32> readDword(const QString &name) const;
    std::optional<QByteArray> readBinary(const QString &name) const;

    long writeString(const QString &name, const QString &text);
    long writeDword(const QString &name, quint32 value);
    long writeBinary(const QString &name, const QByteArray &bytes);

private:
    RegistryKey(HKEY root, const QString &path);
    long write(const QString &name, const QVariant &value);

    HKEY m_root;
    std::unique_ptr<QSettings> m_store;
};

} // namespace settings
