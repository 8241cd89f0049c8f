#pragma once

#include <Qt>

// What a project folder tree item keeps besides its label: its two icon indexes, and for a
// listed folder the modification time the folder had when it was listed.
namespace projecttree {

inline constexpr int IconRole = Qt::UserRole + 1;
inline constexpr int OpenIconRole = Qt::UserRole + 2;
inline constexpr int ListedAtRole = Qt::UserRole + 3;

} // namespace projecttree
