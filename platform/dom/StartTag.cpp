#include "platform/dom/StartTag.h"

namespace dom::detail {

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

} // namespace

QList<QByteArray> attributeNamesInTag(QByteArrayView tag)
{
    QList<QByteArray> names;
    qsizetype pos = 1; // past '<'
    auto skipSpace = [&] {
        while (pos < tag.size() && isSpace(tag[pos]))
            ++pos;
    };
    while (pos < tag.size() && !isSpace(tag[pos]) && tag[pos] != '>' && tag[pos] != '/')
        ++pos;
    for (;;) {
        skipSpace();
        const qsizetype start = pos;
        while (pos < tag.size() && !isSpace(tag[pos]) && tag[pos] != '=' && tag[pos] != '>' && tag[pos] != '/')
            ++pos;
        if (pos == start)
            return names;
        names.append(tag.sliced(start, pos - start).toByteArray());
        skipSpace();
        if (pos >= tag.size() || tag[pos] != '=')
            return names;
        ++pos;
        skipSpace();
        if (pos >= tag.size() || (tag[pos] != '"' && tag[pos] != '\''))
            return names;
        const qsizetype close = tag.indexOf(tag[pos], pos + 1);
        if (close < 0)
            return names;
        pos = close + 1;
    }
}

} // namespace dom::detail
