#pragma once

#include "platform/som/PatternValues.h"
#include "platform/som/Schema.h"

#include <QString>

// The placeholder text of a type that the type accepts: the built-in kind's text, the first
// value of an enumeration, a list's item, a union's first member, numbers moved into their
// bounds, texts cut or padded to their lengths; with patterns to match (when given the means),
// that text if they accept it, else a string they and the other facets accept, else that text.
QString placeholderOf(const som::Type &type, som::PatternValues *patterns = nullptr);
