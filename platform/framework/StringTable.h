#pragma once

#include <QString>

namespace fw {

// The program's texts by id, exactly as written (typos included). Read from every
// "*.tsv" file under the resource folder ":/lexara/strings": one "id<TAB>text" per line,
// "\n", "\t" and "\\" escaped.
class StringTable
{
public:
    static QString text(int id);
    static bool contains(int id);
    // The text with %1, %2, ... replaced.
    static QString format(int id, const QStringList &arguments);
};

// Ids the framework itself uses.
namespace str {
inline constexpr int AppTitle = 57344;
inline constexpr int Ready = 57345;
inline constexpr int AskToSave = 61699;
inline constexpr int LoadingDocument = 61446;
inline constexpr int SavingDocument = 61447;
inline constexpr int RetrievingTableData = 61451;
} // namespace str

} // namespace fw
