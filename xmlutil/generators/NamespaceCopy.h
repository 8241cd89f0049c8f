#pragma once

#include "platform/dom/Dom.h"

// Copies the namespace declarations of source onto target. A prefix (or the default namespace)
// that target already declares keeps its binding: replacing it would move target's own name
// into another namespace.
void copyNamespaceDeclarations(const dom::ElementPtr &source, const dom::ElementPtr &target);
