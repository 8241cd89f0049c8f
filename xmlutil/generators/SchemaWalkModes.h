#pragma once

#include "platform/dom/Dom.h"
#include "xmlutil/generators/SchemaWalk.h"

#include <QString>
#include <memory>

// What a run of the schema walk knows besides the schema: the schema document's root, its
// target namespace and the location of the schema file (empty when it came from no file).
struct SchemaWalkContext
{
    dom::ElementPtr schemaRoot;
    QString targetNamespace;
    QString location;
    // The global element a sample starts with; empty for the first root candidate.
    QString rootName;
};

// The product of a walk mode (CXmlDom::EnumXSDConversion); raises HVXException for a mode
// that has none.
std::unique_ptr<SchemaWalkHandlers> makeSchemaWalkHandlers(int mode, const SchemaWalkContext &context);
