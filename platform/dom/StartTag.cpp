/*
 * Reads how a start tag was spelled in its source text: white space, quotes, and the values that
 * would come out differently if written anew. One function scans the text from left to right and
 * takes it apart into a record; the two predicates tell, from that record or from the bare text,
 * whether the spelling is the plain one. No state is shared between calls, and text that breaks
 * off raises no error.
 */
#include "platform/dom/StartTag.h"

#include <algorithm>

namespace dom::detail {

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Whether the writer would write a value read from this text otherwise: the text holds a line
// break or a tab (read as blanks), or a reference other than the writer's own escapes.
bool writtenOtherwise(QByteArrayView value, char quote)
{
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '\n' || c == '\t' || c == '\r')
            return true;
        if (c == '&') {
            // With '"' as the quote, a&quot;b passes while a&apos;b counts as different; so does a
            // character reference such as &#65;.
            const QByteArrayView rest = value.sliced(i + 1);
            if (!rest.startsWith("lt;") && !rest.startsWith("amp;") && !rest.startsWith(quote == '"' ? "quot;" : "apos;"))
                return true;
        }
    }
    return false;
}

} // namespace

FileLayout::StartTag startTagOf(QByteArrayView tag)
{
    FileLayout::StartTag layout;
    qsizetype pos = 1; // past '<'
    auto skipSpace = [&] {
        const qsizetype start = pos;
        while (pos < tag.size() && isSpace(tag[pos]))
            ++pos;
        return withLineFeeds(tag.sliced(start, pos - start));
    };
    while (pos < tag.size() && !isSpace(tag[pos]) && tag[pos] != '>' && tag[pos] != '/')
        ++pos;
    for (;;) {
        const QByteArray before = skipSpace();
        const qsizetype start = pos;
        while (pos < tag.size() && !isSpace(tag[pos]) && tag[pos] != '=' && tag[pos] != '>' && tag[pos] != '/')
            ++pos;
        // An empty name means '>', '/', a stray '=' or the end of the text, so the blanks just
        // skipped are those before the end.
        if (pos == start) {
            layout.end = before;
            return layout;
        }
        FileLayout::Attribute attribute;
        attribute.name = tag.sliced(start, pos - start).toByteArray();
        attribute.before = before;
        const qsizetype equalsStart = pos;
        skipSpace();
        // Without an '=' the scan stops: attributes already read are kept, this one is dropped,
        // and end stays unset.
        if (pos >= tag.size() || tag[pos] != '=')
            return layout;
        ++pos;
        skipSpace();
        if (pos >= tag.size() || (tag[pos] != '"' && tag[pos] != '\''))
            return layout;
        // Runs from the end of the name up to the opening quote, so a = '1' gives " = " with both
        // blanks.
        attribute.equals = withLineFeeds(tag.sliced(equalsStart, pos - equalsStart));
        attribute.quote = tag[pos];
        const qsizetype close = tag.indexOf(tag[pos], pos + 1);
        if (close < 0)
            return layout;
        if (const QByteArrayView value = tag.sliced(pos + 1, close - pos - 1); writtenOtherwise(value, attribute.quote))
            attribute.written = withLineFeeds(value);
        pos = close + 1;
        layout.attributes.append(std::move(attribute));
    }
}

bool isPlainStartTag(const FileLayout::StartTag &tag, char quote)
{
    return tag.end.isEmpty() && std::all_of(tag.attributes.cbegin(), tag.attributes.cend(), [quote](const auto &a) {
               return a.before == " " && a.equals == "=" && a.quote == quote && a.written.isNull();
           });
}

bool isPlainStartTag(QByteArrayView tag, char quote)
{
    qsizetype pos = 1;
    while (pos < tag.size() && !isSpace(tag[pos]))
        ++pos;
    // Each attribute: one blank, the name, "=", a quoted value.
    while (pos < tag.size()) {
        if (tag[pos] != ' ' || pos + 1 >= tag.size() || isSpace(tag[pos + 1]))
            return false;
        const qsizetype equals = tag.indexOf('=', pos);
        if (equals < 0 || equals + 1 >= tag.size() || tag[equals + 1] != quote)
            return false;
        // In <a b c="1" the '=' found belongs to c; the blank between the two names gives that
        // away.
        for (qsizetype i = pos + 1; i < equals; ++i)
            if (isSpace(tag[i]))
                return false;
        const qsizetype close = tag.indexOf(quote, equals + 2);
        if (close < 0)
            return false;
        // Every '&' refuses here, even &amp;, which the version over the parsed tag accepts, so
        // false may only mean that the tag needs taking apart.
        for (qsizetype i = equals + 2; i < close; ++i)
            if (tag[i] == '\n' || tag[i] == '\t' || tag[i] == '\r' || tag[i] == '&')
                return false;
        pos = close + 1;
    }
    return true;
}

char firstQuote(QByteArrayView tag)
{
    qsizetype pos = tag.indexOf('=');
    if (pos < 0)
        return '"';
    for (++pos; pos < tag.size() && isSpace(tag[pos]); ++pos) {
    }
    return pos < tag.size() && tag[pos] == '\'' ? '\'' : '"';
}

} // namespace dom::detail
