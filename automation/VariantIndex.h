#pragma once

#include <QVariant>

#include <optional>

// The whole number a client passed as a collection index: any integer type, a floating value
// without a fraction, or a string holding a whole number. Nothing for anything else.
std::optional<int> variantIndex(const QVariant &value);
