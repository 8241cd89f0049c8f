#pragma once

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QString>

#include <optional>

namespace tc {

// The content of a keyword-list file (".csf"): the syntax's name, the file extensions it
// serves, its keyword groups and the colours of its styles. The format, line by line:
//   # comment
//   name = XML
//   filter = *.xml;*.xsl
//   [keywords 1]      words separated by blanks, any number of lines
//   [colours]         style = #rrggbb
struct KeywordList
{
    QString name;
    QString filter;
    QHash<int, QByteArray> groups; // keyword set -> blank-separated words
    QHash<int, QColor> colours;    // style -> colour

    // Empty when the file cannot be read or a line is not understood.
    static std::optional<KeywordList> load(const QString &path);
};

} // namespace tc
