/*
 * Switches on the variant's type, with a test of its own for strings and doubles and a shared
 * range test for other types that convert to a number.
 */
#include "automation/VariantIndex.h"

#include <cmath>
#include <limits>

std::optional<int> variantIndex(const QVariant &value)
{
    switch (value.typeId()) {
    // A bool would convert to 0 or 1 further down, so it is refused here.
    case QMetaType::Bool: return std::nullopt;
    case QMetaType::QString: {
        bool whole = false;
        const int index = value.toString().trimmed().toInt(&whole);
        return whole ? std::optional<int>(index) : std::nullopt;
    }
    case QMetaType::Double: {
        const double number = value.toDouble();
        // NaN is refused too, as it is unequal even to itself.
        if (std::trunc(number) != number || std::fabs(number) > std::numeric_limits<int>::max())
            return std::nullopt;
        return int(number);
    }
    default: break;
    }
    bool numeric = false;
    const qlonglong number = value.toLongLong(&numeric);
    if (!numeric || number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(number);
}
