#pragma once

// The automation boolean: -1 true, 0 false. Windows and panes show only for -1; the view
// tabs show for any value but 0.
inline constexpr short VariantTrue = -1;
inline constexpr short VariantFalse = 0;

inline short toVariantBool(bool value)
{
    return value ? VariantTrue : VariantFalse;
}
