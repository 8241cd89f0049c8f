/*
 * Holds the table of CSS property names and hands out one KeywordLineParser built from it. The
 * parser looks up whole words in a set, so the order of the table does not matter and "font" does
 * not get in the way of "font-size". The lookup is case-sensitive, so "Color" in a style sheet
 * stays uncoloured. The null entry ends the loop that reads the table; a new name belongs before
 * it.
 */
#include "views/CssLineParser.h"

namespace {

// clang-format off
const char *const kCssKeywords[] = {
    "font-family", "font-style", "font-variant", "font-weight", "font-size", "font", "color", "background-color",
    "background-image", "background-repeat", "background-attachment", "background-position", "background",
    "word-spacing", "letter-spacing", "text-decoration", "vertical-align", "text-transform", "text-align",
    "text-indent", "line-height", "margin-top", "margin-right", "margin-bottom", "margin-left", "margin",
    "padding-top", "padding-right", "padding-bottom", "padding-left", "padding", "border-top-width",
    "border-right-width", "border-bottom-width", "border-left-width", "border-width", "border-color",
    "border-style", "border-top", "border-right", "border-bottom", "border-left", "border", "width", "height",
    "float", "clear", "display", "white-space", "list-style-type", "list-style-image", "list-style-position",
    "list-style", "text-shadow", "font-size-adjust", "font-stretch", "unicode-bidi", "cursor", "outline",
    "outline-color", "outline-style", "outline-width", "content", "quotes", "counter-reset", "counter-increment",
    "marker-offset", "border-top-color", "border-right-color", "border-bottom-color", "border-left-color",
    "border-top-style", "border-right-style", "border-bottom-style", "border-left-style", "position", "direction",
    "top", "right", "bottom", "left", "z-index", "min-width", "max-width", "min-height", "max-height", "overflow",
    "clip", "visibility", "page", "page-break-before", "page-break-after", "page-break-inside", "orphans", "widows",
    "size", "marks", "row-span", "column-span", "border-collapse", "border-spacing", "table-layout",
    "cell-spacing", "empty-cells", "caption-side", "speak-header-cell", "volume", "speak", "pause-before",
    "pause-after", "pause", "cue-before", "cue-after", "cue", "play-during", "azimuth", "elevation", "speech-rate",
    "voice-family", "pitch", "pitch-range", "stress", "richness", "speak-punctuation", "speak-date",
    "speak-numeral", "speak-time", nullptr};
// clang-format on

} // namespace

std::shared_ptr<const KeywordLineParser> cssLineParser()
{
    // Built on the first call and shared by the later ones. With "-" as a word character,
    // "font-size" is looked up in one piece and not as "font" and "size". The "." joins words too:
    // ".color" is one word and does not match "color".
    static const auto parser =
        std::make_shared<const KeywordLineParser>(KeywordLineParser::Syntax{kCssKeywords, "-.", false});
    return parser;
}
