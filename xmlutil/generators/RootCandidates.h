#pragma once

#include "platform/som/Schema.h"

#include <vector>

// The global elements of the target namespace a sample document may start with, in the schema's
// order: those no content model refers to whose type is complex with element-only content. Where
// every element is referred to (SAML, DocBook 5), those no element outside their own cycle of
// references reaches; where there are still none, every element of such a type, and failing
// that every element of a complex type. Abstract elements and elements of an abstract type are
// never candidates: a document cannot hold them as declared.
std::vector<const som::Element *> rootCandidates(const som::Schema &schema);

// True for an element whose type is complex with element-only content.
bool holdsOnlyElements(const som::Element &element);
// Neither the element nor its type is abstract.
bool standsAsDeclared(const som::Element &element);
