/*
 * Keeps the stack of texts being read and answers questions about the innermost one. Peeking is
 * served from the loaded buffer and falls back to peekSlow, which loads more. Nothing is popped
 * while peeking: the end of an entity shows as 0 until popFinishedEntity is called.
 */
#include "platform/dtdparser/Reader.h"

#include "platform/dtdparser/DTDParseException.h"

namespace dtd {

bool Reader::popFinishedEntity()
{
    // The outermost text is never dropped, so top() stays valid after the first push.
    if (m_sources.size() < 2)
        return false;
    TextSource &source = top();
    if (source.pos() < source.end() || source.fill(1))
        return false;
    // An entity cut short by a forbidden character also looks finished, so this is checked before
    // it is dropped.
    if (!source.badCharacter().isEmpty())
        fail(source.badCharacter());
    m_sources.pop_back();
    m_ids.pop_back();
    m_top = m_sources.back().get();
    return true;
}

bool Reader::isExpanding(const QString &entityName) const
{
    for (const auto &source : m_sources)
        if (source->entityName() == entityName)
            return true;
    return false;
}

char16_t Reader::peekSlow(qsizetype offset)
{
    TextSource &source = top();
    if (source.fill(offset + 1))
        return source.chars()[source.pos() + offset];
    // Only raised for the current character: a look further ahead gives 0, and the error waits
    // until reading gets there.
    if (offset == 0 && !source.badCharacter().isEmpty())
        fail(source.badCharacter());
    return 0;
}

bool Reader::lookingAt(QLatin1StringView text)
{
    TextSource &source = top();
    if (source.end() - source.pos() < text.size() && !source.fill(text.size()))
        return false;
    const char16_t *at = source.chars() + source.pos();
    for (qsizetype i = 0; i < text.size(); ++i)
        if (at[i] != char16_t(uchar(text.data()[i])))
            return false;
    return true;
}

bool Reader::skip(QLatin1StringView text)
{
    if (!lookingAt(text))
        return false;
    top().skipInLine(text.size());
    return true;
}

const TextSource &Reader::fileSource() const
{
    // Entities held as plain text have no systemId and are passed over, so the place named is the
    // one in the file around them.
    for (auto it = m_sources.rbegin(); it != m_sources.rend(); ++it)
        if (!(*it)->systemId().isEmpty())
            return **it;
    return *m_sources.front();
}

void Reader::fail(const QString &reason) const
{
    const TextSource &file = fileSource();
    QString message = reason;
    const QString &entity = m_sources.back()->entityName();
    if (!entity.isEmpty() && m_sources.back()->systemId().isEmpty())
        message += QStringLiteral(" (in the replacement text of %%1;)").arg(entity);
    const QString place =
        file.systemId().isEmpty()
            ? QStringLiteral("Line %1, column %2").arg(file.line()).arg(file.column())
            : QStringLiteral("%1, line %2, column %3").arg(file.systemId()).arg(file.line()).arg(file.column());
    throw DTDParseException(place + QStringLiteral(": ") + message, file.line(), file.column(), file.systemId());
}

} // namespace dtd
