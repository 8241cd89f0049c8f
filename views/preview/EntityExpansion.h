#pragma once

#include "platform/dom/Dom.h"

#include <functional>

// The browser reads neither an external DTD nor external entities: a preview copy writes the
// references to such entities out as their content. Which entities may be written out is the
// caller's to say (those whose text came from files the preview may read); the others stay
// references. Returns a copy of the document, or the document itself when no reference needs
// writing out.
using ExpandableEntity = std::function<bool(const dom::EntityPtr &entity)>;
dom::DocumentPtr withEntitiesExpanded(const dom::DocumentPtr &document, const ExpandableEntity &expandable);
