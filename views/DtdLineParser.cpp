#include "views/DtdLineParser.h"

namespace {

// The last four can never match: they are not word characters.
const char *const kDtdKeywords[] = {"ELEMENT",  "ENTITY", "NOTATION", "ATTLIST", "FIXED", "IMPLIED",
                                    "REQUIRED", "PCDATA", "CDATA",    "ANY",     "EMPTY", "?",
                                    "+",        "|",      "*",        nullptr};

} // namespace

std::shared_ptr<const KeywordLineParser> dtdLineParser()
{
    static const auto parser =
        std::make_shared<const KeywordLineParser>(KeywordLineParser::Syntax{kDtdKeywords, "_.", true});
    return parser;
}
