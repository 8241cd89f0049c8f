#pragma once

#include "platform/dom/Dom.h"

// The schema and stylesheet elements the tree's pop-up menu inserts, by command id: XML Schema
// elements 2000-2029, XDR elements 2050-2057, XSLT elements 2100-2134, each made by its element
// builder with placeholder values for the user to replace ("xxxx"). Null for an id that
// builds nothing; the builders' refusals are raised.
dom::ElementPtr BuildSchemaElement(int commandId, const dom::DocumentPtr &document);
