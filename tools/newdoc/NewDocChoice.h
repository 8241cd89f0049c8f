#pragma once

#include <QString>

#include <array>

// What File New asks for: a kind of file and one starting document of that kind, with the DTD or
// schema file an XML document is generated from. The sheet fills it; automation fills one
// without showing the sheet.
struct NewDocChoice
{
    enum Kind : int { Xml = 0, Dtd = 1, Xdr = 2, Xsd = 3, Xslt = 4, Css = 5 };
    static constexpr int KindCount = 6;
    // The entries of the XML kind that generate from a file.
    enum XmlEntry : int { EmptyXml = 0, XmlFromDtd = 1, XmlFromSchema = 2 };

    int kind = Xml;
    // The chosen entry of each kind, by kind; -1 while none is chosen.
    std::array<int, KindCount> entries{-1, -1, -1, -1, -1, -1};
    QString filePath;
    // The element a document generated from a DTD or schema starts with; empty for the one the
    // generator finds likeliest.
    QString rootElement;

    int entry() const { return kind >= 0 && kind < KindCount ? entries[kind] : -1; }
    void choose(int chosenKind, int chosenEntry)
    {
        kind = chosenKind;
        if (kind >= 0 && kind < KindCount)
            entries[kind] = chosenEntry;
    }
};
