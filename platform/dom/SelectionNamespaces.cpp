/*
 * Turns a list of xmlns declarations into prefix and URI pairs with a single forward scan. The
 * parse loop reads a name, checks it, then reads the quoted value, whose references are decoded
 * only after its closing quote is found. Text that does not fit ends in malformed(), which raises,
 * so no partial list is returned.
 */
#include "platform/dom/SelectionNamespaces.h"

#include "platform/dom/Internal.h"

#include <libxml/tree.h>

namespace dom {

using namespace detail;

namespace {

class NamespaceText
{
public:
    explicit NamespaceText(const QString &text) : m_text(text) {}

    // Entries are kept in text order and repeated prefixes are not merged. For xmlns:p='urn:a',
    // mid(6) leaves the prefix "p" and the URI is "urn:a".
    QList<NamespaceBinding> parse()
    {
        QList<NamespaceBinding> bindings;
        for (skipBlanks(); !atEnd(); skipBlanks()) {
            const QString name = readName();
            // A stray "=" gives an empty name and fails here, so the loop cannot stand still.
            if (name != u"xmlns" && !name.startsWith(u"xmlns:"))
                malformed();
            const QByteArray prefix = name == u"xmlns" ? QByteArray() : name.mid(6).toUtf8();
            if (!prefix.isEmpty() && xmlValidateNCName(xmlText(prefix), 0) != 0)
                malformed();
            skipBlanks();
            if (atEnd() || m_text[m_pos] != u'=') {
                if (prefix.isEmpty())
                    malformed();
                continue;
            }
            ++m_pos;
            skipBlanks();
            bindings.append({prefix, readQuoted().toUtf8()});
        }
        return bindings;
    }

private:
    bool atEnd() const { return m_pos >= m_text.size(); }

    // Only these four characters separate entries. Another Unicode space does end a name, but it
    // is not skipped and leads to malformed().
    void skipBlanks()
    {
        while (!atEnd()
               && (m_text[m_pos] == u' ' || m_text[m_pos] == u'\t' || m_text[m_pos] == u'\n' || m_text[m_pos] == u'\r'))
            ++m_pos;
    }

    QString readName()
    {
        const qsizetype start = m_pos;
        while (!atEnd() && m_text[m_pos] != u'=' && !m_text[m_pos].isSpace())
            ++m_pos;
        return m_text.mid(start, m_pos - start);
    }

    QString readQuoted()
    {
        if (atEnd() || (m_text[m_pos] != u'\'' && m_text[m_pos] != u'"'))
            malformed();
        const QChar quote = m_text[m_pos++];
        // The search is for the opening quote character, so the other kind may appear inside the
        // value.
        const qsizetype end = m_text.indexOf(quote, m_pos);
        if (end < 0)
            malformed();
        const QString raw = m_text.mid(m_pos, end - m_pos);
        m_pos = end + 1;
        // Entries must be separated: xmlns:a='x'xmlns:b='y' is refused.
        if (!atEnd() && !m_text[m_pos].isSpace())
            malformed();
        return decoded(raw);
    }

    // A '&' that starts no known reference stays as it is, so a URI's query string survives.
    static QString decoded(const QString &raw)
    {
        // Decoded text is not scanned again: "&amp;lt;" gives "&lt;", because i jumps to the first
        // semicolon and "lt;" is then copied as it is. In "?a&b=2;" the name "b=2" is unknown, so
        // the "&" is copied alone and the scan goes on after it.
        QString out;
        for (qsizetype i = 0; i < raw.size(); ++i) {
            const qsizetype semicolon = raw[i] == u'&' ? raw.indexOf(u';', i) : -1;
            const QString reference = semicolon < 0 ? QString() : raw.mid(i + 1, semicolon - i - 1);
            const QString replacement = referenceText(reference);
            if (replacement.isEmpty()) {
                out += raw[i];
                continue;
            }
            out += replacement;
            i = semicolon;
        }
        return out;
    }

    // An empty result means that this is no reference. Both "#65" and "#x41" give "A"; "#X41" is
    // tried as a decimal number, fails and stays as text, as do 0 and values above 0x10FFFF.
    static QString referenceText(const QString &reference)
    {
        static const QList<std::pair<QString, QString>> named{{QStringLiteral("amp"), QStringLiteral("&")},
                                                              {QStringLiteral("lt"), QStringLiteral("<")},
                                                              {QStringLiteral("gt"), QStringLiteral(">")},
                                                              {QStringLiteral("quot"), QStringLiteral("\"")},
                                                              {QStringLiteral("apos"), QStringLiteral("'")}};
        for (const auto &[name, text] : named)
            if (reference == name)
                return text;
        if (!reference.startsWith(u'#'))
            return {};
        bool ok = false;
        const char32_t code =
            reference.startsWith(u"#x") ? reference.mid(2).toUInt(&ok, 16) : reference.mid(1).toUInt(&ok, 10);
        return ok && code > 0 && code <= 0x10FFFF ? QString::fromUcs4(&code, 1) : QString();
    }

    [[noreturn]] void malformed() const
    {
        fail(E_FAIL, QStringLiteral("The value of \"SelectionNamespaces\" is not a list of namespace declarations: %1")
                         .arg(m_text));
    }

    // A reference, not a copy: the string has to outlive the parser, which here lasts for one
    // expression only.
    const QString &m_text;
    qsizetype m_pos = 0;
};

} // namespace

QList<NamespaceBinding> parseSelectionNamespaces(const QString &text)
{
    return NamespaceText(text).parse();
}

} // namespace dom
