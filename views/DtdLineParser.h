#pragma once

#include "views/KeywordLineParser.h"

#include <memory>

// The colouring of DTD text: declaration keywords and "<!--" ... "-->" comments. One parser
// serves every DTD view (it keeps no state between lines).
std::shared_ptr<const KeywordLineParser> dtdLineParser();
