#pragma once

#include <QString>

#include <functional>

// Where previews are written: the program's private temporary folder, which the shell owns
// and hands over here. Empty (nothing is previewed) until it does, or when it has none.
class PreviewFolder
{
public:
    using Source = std::function<QString()>;
    static void setSource(Source source);
    static QString path();
};
