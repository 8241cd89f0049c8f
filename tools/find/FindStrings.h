#pragma once

#include <QString>

// The find dialogs' messages.
namespace findstr {

inline constexpr int InvalidXPathQuery = 138;
// A query that selects no node.
inline const QString NothingSelected = QStringLiteral("The XPath query \"%1\" selects no node.");

} // namespace findstr
