#include "platform/dom/Prolog.h"

#include "platform/dom/Encoding.h"
#include "platform/dom/FileLayout.h"

#include <QByteArrayView>

namespace dom::detail {

namespace {

// Raw bytes as ASCII-compatible text: UTF-16 input is converted, a UTF-8 BOM skipped.
QByteArray asciiCompatible(const QByteArray &bytes, bool &converted)
{
    converted = true;
    auto startsWith = [&](std::initializer_list<unsigned char> prefix) {
        return bytes.size() >= qsizetype(prefix.size())
               && std::equal(prefix.begin(), prefix.end(), reinterpret_cast<const unsigned char *>(bytes.constData()));
    };
    if (startsWith({0xFF, 0xFE}) || startsWith({0x3C, 0x00, 0x3F, 0x00}))
        return QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData()), bytes.size() / 2).toUtf8();
    if (startsWith({0xFE, 0xFF}) || startsWith({0x00, 0x3C, 0x00, 0x3F})) {
        QByteArray swapped = bytes;
        for (qsizetype i = 0; i + 1 < swapped.size(); i += 2)
            std::swap(swapped[i], swapped[i + 1]);
        return QString::fromUtf16(reinterpret_cast<const char16_t *>(swapped.constData()), swapped.size() / 2).toUtf8();
    }
    converted = false;
    return bytes;
}

qsizetype byteOrderMarkLength(const QByteArray &text)
{
    return text.startsWith("\xEF\xBB\xBF") ? 3 : 0;
}

class Scanner
{
public:
    explicit Scanner(QByteArrayView text) : m_text(text) {}

    bool atEnd() const { return m_pos >= m_text.size(); }
    bool lookingAt(QByteArrayView word) const { return m_text.sliced(m_pos).startsWith(word); }
    void skip(qsizetype count) { m_pos += count; }
    // Answers what it passed over, its line ends read as a parser reads them.
    QByteArray skipSpace()
    {
        const qsizetype start = m_pos;
        while (!atEnd() && QByteArrayView(" \t\r\n").contains(m_text[m_pos]))
            ++m_pos;
        return withLineFeeds(m_text.sliced(start, m_pos - start));
    }
    // Moves past the next occurrence of a terminator; false when there is none.
    bool skipPast(QByteArrayView terminator)
    {
        const qsizetype found = m_text.sliced(m_pos).indexOf(terminator);
        if (found < 0)
            return false;
        m_pos += found + terminator.size();
        return true;
    }
    qsizetype position() const { return m_pos; }
    char current() const { return m_text[m_pos]; }
    QByteArrayView slice(qsizetype from, qsizetype to) const { return m_text.sliced(from, to - from); }

    // Skips comments and PIs before the DOCTYPE or the document element, adding the white space
    // after each to gaps; false when one is cut off.
    bool skipMisc(QList<QByteArray> &gaps)
    {
        for (;;) {
            const QByteArray space = skipSpace();
            if (!gaps.isEmpty())
                gaps.last() = space;
            if (lookingAt("<!--")) {
                if (!skipPast("-->"))
                    return false;
            } else if (lookingAt("<?")) {
                if (!skipPast("?>"))
                    return false;
            } else {
                return true;
            }
            gaps.append(QByteArray());
        }
    }

    // Positioned after "[": finds the matching "]" outside quotes, comments and PIs.
    qsizetype subsetEnd()
    {
        while (!atEnd()) {
            if (lookingAt("<!--")) {
                if (!skipPast("-->"))
                    return -1;
            } else if (lookingAt("<?")) {
                if (!skipPast("?>"))
                    return -1;
            } else if (current() == '"' || current() == '\'') {
                const char quote[2] = {current(), 0};
                skip(1);
                if (!skipPast(quote))
                    return -1;
            } else if (current() == ']') {
                return m_pos;
            } else {
                skip(1);
            }
        }
        return -1;
    }

private:
    QByteArrayView m_text;
    qsizetype m_pos = 0;
};

} // namespace

Prolog scanProlog(const QByteArray &bytes)
{
    bool converted = false;
    const QByteArray whole = asciiCompatible(bytes, converted);
    const QByteArrayView text = QByteArrayView(whole).sliced(byteOrderMarkLength(whole));
    Scanner scanner(text);
    Prolog prolog;
    prolog.wide = converted;
    prolog.byteOrderMark = !converted && byteOrderMarkLength(whole) > 0;
    const qsizetype lineEnd = text.indexOf('\n');
    prolog.crlf = lineEnd > 0 && text[lineEnd - 1] == '\r';
    QString encoding;
    if (scanner.lookingAt("<?xml") && text.size() > 5 && QByteArrayView(" \t\r\n").contains(text[5])) {
        scanner.skip(5);
        scanner.skipSpace();
        const qsizetype start = scanner.position();
        if (!scanner.skipPast("?>")) {
            prolog.complete = false;
            return prolog;
        }
        prolog.declaration = QString::fromUtf8(scanner.slice(start, scanner.position() - 2));
        if (!converted)
            encoding = pseudoAttribute(prolog.declaration, QStringLiteral("encoding"));
        prolog.gaps.append(QByteArray());
    }
    // Without a declaration white space may come first: it belongs to no node.
    if (prolog.gaps.isEmpty())
        prolog.leading = scanner.skipSpace();
    if (!scanner.skipMisc(prolog.gaps) || scanner.atEnd())
        prolog.complete = false;
    if (!scanner.lookingAt("<!DOCTYPE"))
        return prolog;
    prolog.hasDoctype = true;
    const qsizetype doctypeStart = scanner.position();
    while (!scanner.atEnd() && scanner.current() != '[' && scanner.current() != '>') {
        if (scanner.current() == '"' || scanner.current() == '\'') {
            const char quote[2] = {scanner.current(), 0};
            scanner.skip(1);
            if (!scanner.skipPast(quote)) {
                prolog.complete = false;
                return prolog;
            }
        } else {
            scanner.skip(1);
        }
    }
    prolog.complete = !scanner.atEnd();
    if (scanner.atEnd())
        return prolog;
    const QString head = decode(scanner.slice(doctypeStart, scanner.position()).toByteArray(), encoding);
    qsizetype tailStart = scanner.position();
    if (scanner.current() == '[') {
        scanner.skip(1);
        const qsizetype start = scanner.position();
        const qsizetype end = scanner.subsetEnd();
        if (end < 0) {
            prolog.complete = false;
            return prolog;
        }
        prolog.internalSubset = decode(scanner.slice(start, end).toByteArray(), encoding);
        scanner.skip(1);
        tailStart = scanner.position();
        scanner.skipSpace();
    }
    if (scanner.atEnd() || scanner.current() != '>')
        return prolog;
    prolog.doctypeHead = QString::fromUtf8(withLineFeeds(head.toUtf8()));
    prolog.doctypeTail = QString::fromUtf8(withLineFeeds(scanner.slice(tailStart, scanner.position())));
    scanner.skip(1);
    prolog.gaps.append(QByteArray());
    scanner.skipMisc(prolog.gaps);
    return prolog;
}

} // namespace dom::detail
