#pragma once

#include "platform/framework/DocTemplate.h"

// Resource ids of the text document kinds (document strings and window icon).
constexpr int IDR_CSSTYPE = 133;
constexpr int IDR_DTDTYPE = 134;

// The template of one text document kind (IDR_CSSTYPE or IDR_DTDTYPE); null for another id.
// Its view comes from the factory the caller gives: the views stand above the documents.
fw::DocTemplate *createTextDocTemplate(int resourceId, fw::DocTemplate::ViewFactory makeView);
