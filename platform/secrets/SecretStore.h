#pragma once

#include "platform/secrets/KeyFile.h"

#include <QString>
#include <optional>

namespace secrets {

// Seals short secrets (saved passwords) for storing in settings or files, and opens them
// again: XSalsa20-Poly1305 (libsodium's secretbox) under the user's key file, a fresh random
// nonce per seal. A sealed text is "secretbox:" followed by base64 of nonce and box, so a
// caller can tell it from an old clear-text value.
class SecretStore
{
public:
    explicit SecretStore(QString keyFile = KeyFile::defaultLocation());

    // The sealed text; none when the key cannot be had (error() says why).
    std::optional<QString> seal(const QString &plain);
    // The clear text; none when the text is not sealed, was changed, or was sealed under
    // another key (error() says which).
    std::optional<QString> open(const QString &sealed);

    static bool isSealed(const QString &text);
    QString error() const { return m_error; }

private:
    bool loadKey();

    QString m_keyFile;
    std::optional<Key> m_key;
    QString m_error;
};

} // namespace secrets
