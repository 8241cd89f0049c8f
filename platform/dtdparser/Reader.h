#pragma once

#include "platform/dtdparser/TextSource.h"

#include <QLatin1StringView>
#include <memory>
#include <vector>

namespace dtd {

// The texts being read, innermost last: the DTD, then the parameter entities whose references
// are being expanded. Reading goes on in the innermost text; the grammar decides when a
// finished entity gives way to the text around it.
class Reader
{
public:
    void push(std::unique_ptr<TextSource> source)
    {
        m_top = source.get();
        m_sources.push_back(std::move(source));
        m_ids.push_back(++m_lastId);
    }
    // Names the innermost text; no text read later gets the same number.
    quint64 topId() const { return m_ids.back(); }
    // Drops the innermost text when it is an entity read to its end; true when it did.
    bool popFinishedEntity();
    int depth() const { return int(m_sources.size()); }
    bool isExpanding(const QString &entityName) const;
    TextSource &top() { return *m_top; }

    // The current character of the innermost text; 0 at its end. A forbidden character raises.
    char16_t peek() { return m_top->pos() < m_top->end() ? m_top->chars()[m_top->pos()] : peekSlow(0); }
    // A character further on in the innermost text; 0 when there is none.
    char16_t peek(qsizetype offset)
    {
        return m_top->pos() + offset < m_top->end() ? m_top->chars()[m_top->pos() + offset] : peekSlow(offset);
    }
    void advance() { m_top->advance(); }
    bool lookingAt(QLatin1StringView text);
    // Moves over the text when it comes next.
    bool skip(QLatin1StringView text);

    // Raises DTDParseException at the current position of the innermost file.
    [[noreturn]] void fail(const QString &reason) const;
    // The innermost text read from a file or URL.
    const TextSource &fileSource() const;

private:
    char16_t peekSlow(qsizetype offset);

    std::vector<std::unique_ptr<TextSource>> m_sources;
    std::vector<quint64> m_ids;
    quint64 m_lastId = 0;
    TextSource *m_top = nullptr;
};

} // namespace dtd
