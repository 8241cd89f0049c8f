#include "xmlutil/dom/HVUtil.h"

#include <charconv>

namespace {

// The leading decimal number of a text, read the same way whatever the user's locale is.
template <typename Number>
Number leadingNumber(const QString &text)
{
    QByteArray digits = text.trimmed().toLatin1();
    if (digits.startsWith('+'))
        digits.remove(0, 1);
    Number number{};
    const auto result = std::from_chars(digits.constData(), digits.constData() + digits.size(), number);
    return result.ec == std::errc() ? number : Number{};
}

} // namespace

QString HVUtil::SQLKeywords()
{
    return QStringLiteral(" SELECT INTO * FROM WHERE INSERT UNION SET DELETE ORDER BY GROUP HAVING OR LIKE ALL "
                          "DISTINCT OPTION AVG COUNT COMPUTE MIN MAX SUM ( ) UPDATE");
}

QString HVUtil::AsciiToBSTR(const QByteArray &text) const
{
    return QString::fromUtf8(text);
}

float HVUtil::StrTof(const QString &text) const
{
    return leadingNumber<float>(text);
}

int HVUtil::StrToIntA(const QString &text) const
{
    return leadingNumber<int>(text);
}

bool HVUtil::CheckIfFileNameIsURL(const QString &text)
{
    return text.contains(QLatin1Char('\\')) || text.contains(QLatin1Char('/'));
}

int HVUtil::FindTokenStringLocation(const QString &list, const QString &token, QChar separator)
{
    if (list.isEmpty() || token.isEmpty())
        return -1;
    // The position the token has once the items are shown trimmed and joined with ", ".
    int position = 0;
    for (const QString &item : list.split(separator)) {
        const QString trimmed = item.trimmed();
        if (trimmed == token)
            return position;
        position += trimmed.size() + 2;
    }
    return -1;
}
