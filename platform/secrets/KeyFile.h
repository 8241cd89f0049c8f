#pragma once

#include <QString>
#include <array>
#include <optional>

namespace secrets {

// The per-user secret key: 32 random bytes in a file that only its owner may read or write.
// The key is wiped from memory when the object ends.
class Key
{
public:
    static constexpr int Size = 32;
    Key();
    ~Key();
    Key(const Key &other);
    Key &operator=(const Key &other);

    unsigned char *data() { return m_bytes.data(); }
    const unsigned char *data() const { return m_bytes.data(); }

private:
    std::array<unsigned char, Size> m_bytes;
};

class KeyFile
{
public:
    // "secret.key" in the user's data folder of the application.
    static QString defaultLocation();

    // Reads the key, creating the file (mode 0600) and its folder when missing. A file that is
    // a symlink, not a regular file, not the user's own, open to others or of the wrong size
    // is refused, never used or replaced: no key, and error says why.
    static std::optional<Key> load(const QString &path, QString *error);
};

} // namespace secrets
