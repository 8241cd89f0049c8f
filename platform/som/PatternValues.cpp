/*
 * Makes sample strings for XML Schema patterns and checks values against such patterns, both
 * through Xerces-C. examples() parses the pattern into a token tree and lets a new Builder walk it
 * for each attempt, gathering the different results; matchesAll() takes its expressions from
 * compiled(), which caches them by pattern. Both begin with start(), because Xerces-C must be
 * initialised before its classes are used, and the session then lasts as long as the object.
 */
#include "platform/som/PatternValues.h"

#include "platform/som/XercesText.h"

#include <random>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/regx/ParserForXMLSchema.hpp>
#include <xercesc/util/regx/RangeToken.hpp>
#include <xercesc/util/regx/RegularExpression.hpp>
#include <xercesc/util/regx/Token.hpp>
#include <xercesc/util/regx/TokenFactory.hpp>

using namespace xercesc;

namespace som {

namespace {

// Longest string an example may be.
constexpr qsizetype LongestExample = 1000;
// Characters tried for a character class, the plainest first; past them the class is searched.
const QString preferred = QStringLiteral("a0bcdexyzABCXYZ123456789-_. :/@#+,;=!?*()[]{}$%&~^|'\"<>`\\");
// Characters a class may offer to choose from.
constexpr int Offered = 8;

// Builds strings from a parsed pattern. The first try takes the first alternative, the least
// number of repetitions and the plainest character everywhere; later tries choose at random
// (with a fixed seed, so a pattern always gives the same examples).
class Builder
{
public:
    // Seed 0 selects the plain mode, which draws no random numbers; other seeds choose at random.
    explicit Builder(unsigned seed) : m_random(seed), m_plain(seed == 0) {}

    // Appends the text for token to out, recursing into its children. After false, out may hold a
    // part of the text, so the caller must drop it.
    bool build(Token *token, QString &out)
    {
        switch (token->getTokenType()) {
        case Token::T_CHAR: return append(out, token->getChar());
        case Token::T_STRING: out += fromXerces(token->getString()); return out.size() <= LongestExample;
        case Token::T_DOT: out += QLatin1Char('x'); return true;
        case Token::T_EMPTY:
        case Token::T_ANCHOR: return true;
        case Token::T_RANGE:
        case Token::T_NRANGE: return character(static_cast<RangeToken *>(token), out);
        case Token::T_CONCAT:
            for (XMLSize_t i = 0; i < token->size(); ++i)
                if (!build(token->getChild(i), out))
                    return false;
            return true;
        case Token::T_UNION: return alternative(token, out);
        case Token::T_CLOSURE:
        case Token::T_NONGREEDYCLOSURE: return repeat(token, out);
        case Token::T_PAREN: return build(token->getChild(0), out);
        default: return false;
        }
    }

private:
    static bool append(QString &out, XMLInt32 ch)
    {
        if (ch < 0 || ch > 0x10FFFF)
            return false;
        out += QString::fromUcs4(reinterpret_cast<const char32_t *>(&ch), 1);
        return out.size() <= LongestExample;
    }

    int below(int bound) { return bound <= 1 ? 0 : int(m_random() % unsigned(bound)); }

    bool alternative(Token *token, QString &out)
    {
        const int count = int(token->size());
        int first = m_plain ? 0 : below(count);
        // An optional part ("x?" is "x" or nothing) is left out of the plainest string.
        for (int i = 0; m_plain && i < count; ++i)
            if (token->getChild(XMLSize_t(i))->getTokenType() == Token::T_EMPTY)
                first = i;
        // When the chosen alternative cannot be built the others follow in turn: with three and
        // first = 2 the order is 2, 0, 1. Each works on a copy, so a failed one leaves nothing in
        // out.
        for (int i = 0; i < count; ++i) {
            QString attempt = out;
            if (build(token->getChild(XMLSize_t((first + i) % count)), attempt)) {
                out = attempt;
                return true;
            }
        }
        return false;
    }

    bool repeat(Token *token, QString &out)
    {
        const int least = std::max(0, token->getMin());
        const int most = token->getMax();
        // For "x{2,3}" the random mode draws 2 to 4 and the upper bound cuts that to 3; a negative
        // maximum sets no bound.
        int times = m_plain ? least : least + below(3);
        if (most >= 0)
            times = std::min(times, most);
        if (times > LongestExample)
            return false;
        for (int i = 0; i < times; ++i)
            if (!build(token->getChild(0), out))
                return false;
        return true;
    }

    bool character(RangeToken *range, QString &out)
    {
        // match() answers for a negated class too.
        const auto admits = [&](XMLInt32 ch) { return range->match(ch); };
        // For "[0-9]" this collects 0 to 7 and stops at eight; the plain mode takes 0.
        std::vector<XMLInt32> offered;
        for (const QChar c : preferred) {
            if (admits(c.unicode()))
                offered.push_back(c.unicode());
            if (int(offered.size()) == Offered)
                break;
        }
        // Runs when no preferred character fits and ends at the first one admitted, so there is
        // then no choice to make.
        for (XMLInt32 ch = 0x20; offered.empty() && ch < 0x30000; ++ch)
            if (admits(ch))
                offered.push_back(ch);
        if (offered.empty())
            return false;
        return append(out, offered[size_t(m_plain ? 0 : below(int(offered.size())))]);
    }

    std::minstd_rand m_random;
    bool m_plain;
};

} // namespace

PatternValues::PatternValues() = default;

void PatternValues::start()
{
    if (!m_session)
        m_session.emplace();
}

PatternValues::~PatternValues()
{
    // The expressions must be destroyed while Xerces-C is still initialised, so they go before
    // m_session.
    m_compiled.clear();
}

QStringList PatternValues::examples(const QString &pattern, int count)
{
    start();
    QStringList found;
    try {
        // The factory owns the tokens of the tree, so it has to stay alive until the last Builder
        // is done.
        TokenFactory factory;
        ParserForXMLSchema parser;
        parser.setTokenFactory(&factory);
        Token *tree = parser.parse(toXerces(pattern), int(RegularExpression::XMLSCHEMA_MODE));
        // Four attempts for each string wanted bound the work: the pattern "a" with count 3 gives
        // "a" once, then eleven repeats that are dropped.
        for (unsigned attempt = 0; tree && found.size() < count && attempt < unsigned(count) * 4; ++attempt) {
            QString made;
            if (Builder(attempt).build(tree, made) && !found.contains(made))
                found << made;
        }
    } catch (const XMLException &) {
        return {};
    }
    return found;
}

RegularExpression *PatternValues::compiled(const QString &pattern)
{
    if (const auto known = m_compiled.constFind(pattern); known != m_compiled.cend())
        return known->get();
    std::shared_ptr<RegularExpression> made;
    try {
        made = std::make_shared<RegularExpression>(toXerces(pattern), u"X");
    } catch (const XMLException &) {
    }
    // A pattern that fails to parse is stored as null, so it is not parsed again. The cache owns
    // the expression returned.
    m_compiled.insert(pattern, made);
    return made.get();
}

bool PatternValues::matchesAll(const QStringList &patterns, const QString &value)
{
    start();
    // An empty list restricts nothing and gives true.
    for (const QString &pattern : patterns) {
        RegularExpression *expression = compiled(pattern);
        try {
            if (!expression || !expression->matches(toXerces(value)))
                return false;
        } catch (const XMLException &) {
            return false;
        }
    }
    return true;
}

} // namespace som
