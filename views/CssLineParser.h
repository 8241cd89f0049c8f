#pragma once

#include "views/KeywordLineParser.h"

#include <memory>

// The colouring of CSS text: property names only (comments are not recognised).
std::shared_ptr<const KeywordLineParser> cssLineParser();
