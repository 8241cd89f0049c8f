/*
 * Turns short texts into sealed strings and back with libsodium's secretbox. Both seal and open go
 * through loadKey, which fetches the key on first use and keeps it in m_key for later calls. The
 * layout that seal writes, prefix and then base64 of nonce, authentication tag and ciphertext, is
 * what open takes apart, so the two must change together.
 */
#include "platform/secrets/SecretStore.h"

#include <QByteArray>
#include <sodium.h>

namespace secrets {

namespace {

const QString Prefix = QStringLiteral("secretbox:");

} // namespace

SecretStore::SecretStore(QString keyFile) : m_keyFile(std::move(keyFile)) {}

// Looks at the prefix alone; whether the rest is valid shows only in open.
bool SecretStore::isSealed(const QString &text)
{
    return text.startsWith(Prefix);
}

bool SecretStore::loadKey()
{
    if (!m_key)
        m_key = KeyFile::load(m_keyFile, &m_error);
    return m_key.has_value();
}

std::optional<QString> SecretStore::seal(const QString &plain)
{
    if (!loadKey())
        return std::nullopt;
    QByteArray message = plain.toUtf8();
    // Nonce (24 bytes) and tag (16) come on top of the message: 5 bytes of text give 45 here and
    // 60 characters of base64.
    QByteArray sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + message.size(), Qt::Uninitialized);
    auto *nonce = reinterpret_cast<unsigned char *>(sealed.data());
    // A nonce must not repeat under the same key; 24 random bytes make that practically
    // impossible.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char *>(message.constData()), quint64(message.size()), nonce,
                          m_key->data());
    sodium_memzero(message.data(), size_t(message.size()));
    return Prefix + QString::fromLatin1(sealed.toBase64());
}

std::optional<QString> SecretStore::open(const QString &sealed)
{
    if (!isSealed(sealed)) {
        m_error = QStringLiteral("The text is not sealed.");
        return std::nullopt;
    }
    if (!loadKey())
        return std::nullopt;
    // Without the abort option, Qt would skip characters that are not base64 instead of reporting
    // them.
    const auto decoded =
        QByteArray::fromBase64Encoding(sealed.mid(Prefix.size()).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const qsizetype overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    // Exactly 40 bytes is valid, being a sealed empty text; anything less would make the message
    // size below negative.
    if (!decoded || decoded.decoded.size() < overhead) {
        m_error = QStringLiteral("The sealed text is damaged.");
        return std::nullopt;
    }
    const auto *nonce = reinterpret_cast<const unsigned char *>(decoded.decoded.constData());
    QByteArray message(decoded.decoded.size() - overhead, Qt::Uninitialized);
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(message.data()),
                                   nonce + crypto_secretbox_NONCEBYTES,
                                   quint64(decoded.decoded.size() - crypto_secretbox_NONCEBYTES), nonce, m_key->data())
        != 0) {
        // Text sealed before the key file was lost and made anew ends here too.
        m_error = QStringLiteral("The sealed text was changed or sealed under another key.");
        return std::nullopt;
    }
    QString plain = QString::fromUtf8(message);
    sodium_memzero(message.data(), size_t(message.size()));
    return plain;
}

} // namespace secrets
