/*
 * Makes a text for a schema type by recursing through its first base types. The built-in kind at
 * the bottom supplies the starting text, and on the way back each atomic restriction moves a
 * number into its bounds or fits a string to its lengths. Where a type has a pattern of its own
 * and the caller passed a PatternValues, example strings are tried when the fitted text does not
 * match.
 */
#include "xmlutil/generators/XsdPlaceholder.h"

#include "xmlutil/CXmlDom.h"

namespace {

// Follows the first base of each atomic restriction until a built-in kind decides. A list or union
// is no number here even when its items are, because its own facets are not numeric bounds.
bool isNumber(const som::Type &type)
{
    for (const som::Type *t = &type; t; t = t->baseTypes.empty() ? nullptr : t->baseTypes.front()) {
        switch (t->kind) {
        case som::ItemKind::Decimal:
        case som::ItemKind::Double:
        case som::ItemKind::Float:
        case som::ItemKind::Integer:
        case som::ItemKind::Int:
        case som::ItemKind::Long:
        case som::ItemKind::Short:
        case som::ItemKind::Byte:
        case som::ItemKind::NonNegativeInteger:
        case som::ItemKind::NonPositiveInteger:
        case som::ItemKind::PositiveInteger:
        case som::ItemKind::NegativeInteger:
        case som::ItemKind::UnsignedByte:
        case som::ItemKind::UnsignedInt:
        case som::ItemKind::UnsignedLong:
        case som::ItemKind::UnsignedShort: return true;
        case som::ItemKind::SimpleType:
            if (t->variety != som::Type::Variety::Atomic)
                return false;
            continue;
        default: return false;
        }
    }
    return false;
}

// A number moved inside the bounds of the facets (exclusive bounds by one).
QString withinBounds(const QString &value, const som::Facets &facets)
{
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok)
        return value;
    // Bounds are held as text, so an unset one fails to parse and its check is skipped.
    const auto bound = [](const QString &text, double &out) {
        bool parsed = false;
        out = text.toDouble(&parsed);
        return parsed;
    };
    double limit = 0;
    if (bound(facets.minInclusive, limit) && number < limit)
        return facets.minInclusive;
    // The limit itself is not allowed, so the next whole number is taken: minExclusive 0 turns
    // "0.0" into "1".
    if (bound(facets.minExclusive, limit) && number <= limit)
        return QString::number(qint64(limit) + 1);
    if (bound(facets.maxInclusive, limit) && number > limit)
        return facets.maxInclusive;
    if (bound(facets.maxExclusive, limit) && number >= limit)
        return QString::number(qint64(limit) - 1);
    return value;
}

QString withinLengths(QString value, const som::Facets &facets)
{
    // A set length stands for both limits, and a negative facet counts as unset. The 15 characters
    // of "enter text here" become "enter" under maxLength 5 and gain five x's under minLength 20.
    const int longest = facets.length >= 0 ? facets.length : facets.maxLength;
    const int shortest = facets.length >= 0 ? facets.length : facets.minLength;
    if (longest >= 0 && value.size() > longest)
        value.truncate(longest);
    if (shortest >= 0 && value.size() < shortest)
        value += QString(shortest - value.size(), QLatin1Char('x'));
    return value;
}

// The patterns a value of the type must match: its own, and those of the types it restricts.
QStringList patternsOf(const som::Type &type)
{
    QStringList all{type.facets.pattern};
    // Stops at a list or union, whose base types describe items or members rather than the whole
    // text.
    for (const som::Type *t = &type; t->variety == som::Type::Variety::Atomic && !t->baseTypes.empty();) {
        t = t->baseTypes.front();
        if (!t->facets.pattern.isEmpty() && !all.contains(t->facets.pattern))
            all << t->facets.pattern;
    }
    return all;
}

// The value keeps to the type's bounds and lengths (a list's are counted in items, not checked).
bool withinFacets(const QString &value, const som::Type &type)
{
    if (type.variety != som::Type::Variety::Atomic)
        return true;
    if (!isNumber(type))
        return withinLengths(value, type.facets) == value;
    bool ok = false;
    value.toDouble(&ok);
    // withinBounds returns text that is no number unchanged, so without the parse result such text
    // would count as in range.
    return ok && withinBounds(value, type.facets) == value;
}

QString matchingValue(const som::Type &type, const QString &placeholder, som::PatternValues &patterns)
{
    const QStringList all = patternsOf(type);
    // The placeholder is tried first, so it is kept whenever it already fits.
    QStringList candidates{placeholder};
    for (const QString &pattern : all)
        candidates << patterns.examples(pattern, 16);
    for (const QString &candidate : std::as_const(candidates))
        if (patterns.matchesAll(all, candidate) && withinFacets(candidate, type))
            return candidate;
    return placeholder;
}

} // namespace

QString placeholderOf(const som::Type &type, som::PatternValues *patterns)
{
    if (type.kind != som::ItemKind::SimpleType)
        return CXmlDom::GetDefValueForXSDDataType(int(type.kind));
    // Only listed values are valid, so the first is returned as it stands, before any fitting.
    if (!type.facets.enumeration.isEmpty())
        return type.facets.enumeration.front();
    if (type.baseTypes.empty())
        return CXmlDom::GetDefValueForXSDDataType(int(som::ItemKind::String));
    // A list of one item; a union takes its first member's value.
    QString value = placeholderOf(*type.baseTypes.front(), patterns);
    // The base's value is fitted again at each level: "0" from an integer becomes "10" under
    // minInclusive 10.
    if (type.variety == som::Type::Variety::Atomic)
        value = isNumber(type) ? withinBounds(value, type.facets) : withinLengths(value, type.facets);
    if (!patterns || type.facets.pattern.isEmpty())
        return value;
    return matchingValue(type, value, *patterns);
}
