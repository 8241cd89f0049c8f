/*
 * Supplies XML samples that differ in indentation, line ends, quoting and in what stands between
 * elements, each paired with the places in it to edit. The table is built once and shared
 * read-only by its callers. Only the fontconfig sample has a DOCTYPE, whose relative name is
 * "fonts.dtd", so a parser that loads it needs the text of the DTD function saved under that name
 * in the same folder.
 */
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Small files written the ways people write them, and what a user edits in each: an element
// (by its labels in the tree, "shelf/item") that has an attribute and an element after it, the
// value of that attribute, and the text of a leaf element.
struct LayoutFixture
{
    const char *name;
    QByteArray text;
    // Siblings may share this path: "shelf/item" fits two elements, and the value below belongs to
    // the first of them.
    QString element;
    // Stands without its quotes and belongs to the element's first attribute. It need not be
    // unique in the text: "font" also occurs inside "fontconfig", so a plain search can hit the
    // wrong place.
    QString value;
    QString leafText;
};

inline const QList<LayoutFixture> &layoutFixtures()
{
    // Line ends are spelled as escapes, so the samples keep their LF or CRLF bytes however this
    // header is saved. Some samples deliberately lack a final line end.
    static const QList<LayoutFixture> all{
        {"two-space indent",
         "<?xml version=\"1.0\"?>\n<shelf>\n  <item code=\"a1\">\n    <name>Teapot</name>\n  </item>\n"
         "  <item code=\"b2\">\n    <name>Cup</name>\n  </item>\n</shelf>\n",
         "shelf/item", "a1", "Teapot"},
        {"tabs and blank lines",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n\n\t<dir>/usr/share/fonts</dir>\n"
         "\n\t<match target=\"font\">\n\t\t<edit name=\"rgba\" mode=\"assign\"><const>rgb</const></edit>\n"
         "\t</match>\n\n\t<cache>~/.cache</cache>\n\n</fontconfig>\n",
         "fontconfig/match", "font", "~/.cache"},
        {"comments and PIs between elements",
         "<?xml version=\"1.0\" ?>\n<!-- head -->\n\n<?xml-stylesheet href=\"s.css\"?>\n<r>\n  <!-- first -->\n"
         "  <a x=\"17\"/>\n  <?pi data?>\n  <b>text</b>\n</r>\n\n<!-- tail -->\n<?end of <?end?>",
         "r/a", "17", "text"},
        {"CRLF line ends",
         "<?xml version=\"1.0\"?>\r\n<shelf>\r\n  <item code=\"a1\">\r\n    <name>Teapot</name>\r\n  </item>\r\n"
         "  <item code=\"b2\">\r\n    <name>Cup</name>\r\n  </item>\r\n</shelf>\r\n",
         "shelf/item", "a1", "Teapot"},
        {"attributes on several lines",
         "<svg\n   xmlns=\"http://www.w3.org/2000/svg\"\n   width=\"210mm\"\n   height=\"297mm\">\n"
         "  <title>Plan</title>\n  <g\n     id=\"layer1\">\n    <path\n       id=\"p1\"\n       d=\"M 0,0 H 10\" />\n"
         "    <rect x = \"1\" y='2' />\n  </g>\n  <desc>Sketch</desc>\n</svg>",
         "svg/g", "layer1", "Plan"},
        {"single quotes, end tags, byte-order mark",
         "\xEF\xBB\xBF<?xml version='1.0' encoding='UTF-8'?>\n<r a='1'>\n  <e></e>\n  <t>x</t>\n  <f k='2'/>\n"
         "  <p xml:space='preserve'>  <q/>  </p>\n</r>",
         "r/f", "2", "x"},
        {"values on several lines and references",
         "<book>\n  <rule match=\"top\" mode=\"m\">two</rule>\n  <rule match=\"a\n               |b\">\n"
         "    <out note=\"x &gt; y&#10;z\" k='&apos;'>one</out>\n  </rule>\n</book>\n",
         "book/rule", "top", "two"},
    };
    return all;
}

// The DTD the fontconfig-style file names, beside it.
inline QByteArray layoutFixtureDtd()
{
    // ANY admits only declared elements, so added, renamed and newElement are declared although
    // the sample has none of them.
    return "<!ELEMENT fontconfig ANY><!ELEMENT dir (#PCDATA)><!ELEMENT cache (#PCDATA)>"
           "<!ELEMENT match ANY><!ATTLIST match target CDATA #IMPLIED>"
           "<!ELEMENT edit ANY><!ATTLIST edit name CDATA #IMPLIED mode CDATA #IMPLIED>"
           "<!ELEMENT const (#PCDATA)><!ELEMENT added EMPTY><!ELEMENT renamed ANY><!ELEMENT newElement ANY>";
}
