#pragma once

#include <QString>
#include <array>

// Character classes of XML 1.0 (fifth edition), on UTF-16 code units. A surrogate pair stands
// for a name character when its high half lies below U+EFFFF; lone halves never reach the
// parser (the text sources refuse them).
namespace dtd::chars {

namespace detail {

enum : unsigned char { NameStart = 1, Name = 2, Space = 4 };

constexpr std::array<unsigned char, 128> asciiClasses()
{
    std::array<unsigned char, 128> table{};
    for (int c = 'a'; c <= 'z'; ++c)
        table[c] = NameStart | Name;
    for (int c = 'A'; c <= 'Z'; ++c)
        table[c] = NameStart | Name;
    for (int c = '0'; c <= '9'; ++c)
        table[c] = Name;
    table['_'] = table[':'] = NameStart | Name;
    table['-'] = table['.'] = Name;
    table[' '] = table['\t'] = table['\n'] = table['\r'] = Space;
    return table;
}

inline constexpr std::array<unsigned char, 128> ascii = asciiClasses();

constexpr bool isWideNameStart(char16_t c)
{
    return (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF)
           || (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D)
           || (c >= 0x2070 && c <= 0x218F) || (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF)
           || (c >= 0xD800 && c <= 0xDB7F) || (c >= 0xDC00 && c <= 0xDFFF) || (c >= 0xF900 && c <= 0xFDCF)
           || (c >= 0xFDF0 && c <= 0xFFFD);
}

} // namespace detail

constexpr bool isSpace(char16_t c)
{
    return c < 128 && (detail::ascii[c] & detail::Space);
}

constexpr bool isNameStart(char16_t c)
{
    return c < 128 ? (detail::ascii[c] & detail::NameStart) != 0 : detail::isWideNameStart(c);
}

constexpr bool isNameChar(char16_t c)
{
    if (c < 128)
        return (detail::ascii[c] & detail::Name) != 0;
    return detail::isWideNameStart(c) || c == 0xB7 || (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

// A code point XML allows in a document.
constexpr bool isXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
           || (c >= 0x10000 && c <= 0x10FFFF);
}

// A character of a public identifier.
constexpr bool isPubidChar(char16_t c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    switch (c) {
    case ' ':
    case '\r':
    case '\n':
    case '-':
    case '\'':
    case '(':
    case ')':
    case '+':
    case ',':
    case '.':
    case '/':
    case ':':
    case '=':
    case '?':
    case ';':
    case '!':
    case '*':
    case '#':
    case '@':
    case '$':
    case '_':
    case '%': return true;
    default: return false;
    }
}

inline void appendCodePoint(QString &text, char32_t c)
{
    if (QChar::requiresSurrogates(c)) {
        text += QChar(QChar::highSurrogate(c));
        text += QChar(QChar::lowSurrogate(c));
    } else {
        text += QChar(char16_t(c));
    }
}

} // namespace dtd::chars
