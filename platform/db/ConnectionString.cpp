/*
 * Writes and reads the key=value text of ODBC connection strings. The writers leave it to
 * odbcQuoted to decide whether a value needs braces, while keys are written as they stand.
 * splitConnectionString undoes that quoting, so a value holding separators comes back whole.
 */
#include "platform/db/ConnectionString.h"

#include <algorithm>

namespace db {

QString odbcQuoted(const QString &value)
{
    // Plain values stay bare: some drivers (SQLite's) read the string again themselves and
    // know no braces.
    static const QString special = QStringLiteral(";{}=[]()?*,!@");
    const bool plain = std::none_of(value.begin(), value.end(), [](QChar c) { return special.contains(c); });
    // An empty value falls through and is written as {}; a}b becomes {a}}b}.
    if (plain && !value.isEmpty())
        return value;
    QString text = value;
    text.replace(QLatin1Char('}'), QStringLiteral("}}"));
    return QLatin1Char('{') + text + QLatin1Char('}');
}

QString odbcDataSourceText(const QString &dataSource, const QString &user, const QString &password)
{
    QString text = odbcQuoted(dataSource);
    if (!user.isEmpty())
        text += QStringLiteral(";UID=") + odbcQuoted(user);
    if (!password.isEmpty())
        text += QStringLiteral(";PWD=") + odbcQuoted(password);
    return text;
}

QString joinConnectionString(const ConnectionAttributes &attributes)
{
    QString text;
    for (const auto &[key, value] : attributes) {
        if (!text.isEmpty())
            text += QLatin1Char(';');
        text += key + QLatin1Char('=') + odbcQuoted(value);
    }
    return text;
}

ConnectionAttributes splitConnectionString(const QString &text)
{
    ConnectionAttributes attributes;
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype equals = text.indexOf(QLatin1Char('='), i);
        // A tail without an equals sign is dropped.
        if (equals < 0)
            break;
        const QString key = text.mid(i, equals - i).trimmed();
        QString value;
        i = equals + 1;
        // Traced on A={x}};y};B=z: the doubled brace adds one brace and the semicolon inside is
        // plain text, so A is x};y. The next single brace ends the value, and the scan goes on at
        // B.
        if (i < text.size() && text[i] == QLatin1Char('{')) {
            for (++i; i < text.size(); ++i) {
                if (text[i] == QLatin1Char('}')) {
                    if (i + 1 < text.size() && text[i + 1] == QLatin1Char('}')) {
                        value += QLatin1Char('}');
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += text[i];
            }
            // Text between the closing brace and the next semicolon is skipped.
            const qsizetype next = text.indexOf(QLatin1Char(';'), i);
            i = next < 0 ? text.size() : next + 1;
        } else {
            const qsizetype next = text.indexOf(QLatin1Char(';'), i);
            // A length of -1 makes mid take the rest of the text.
            value = text.mid(i, next < 0 ? -1 : next - i);
            i = next < 0 ? text.size() : next + 1;
        }
        if (!key.isEmpty())
            attributes.append({key, value});
    }
    return attributes;
}

} // namespace db
