#pragma once

#include "editor/syntax/KeywordList.h"

#include <Qsci/qscilexer.h>

#include <memory>

namespace tc {

// The lexer of a syntax index, given the syntax's keywords and colours: 1 C++, 2 Pascal,
// 3 Basic, 4 Fortran, 5 HTML, 6 LaTeX, 7 the general keyword lexer, 8 XML, 10 CSS; null for
// every other index (the view then colours its own lines, or not at all).
std::unique_ptr<QsciLexer> createLexer(int index, const KeywordList &keywords);

} // namespace tc
