/*
 * Turns a conversion mode into the handlers a SchemaWalk calls, owned by the caller. Only the
 * sample handlers take the context; an unsupported mode raises, so callers need not check for
 * null.
 */
#include "xmlutil/generators/SchemaWalkModes.h"

#include "xmlutil/CXmlDom.h"
#include "xmlutil/dom/HVXException.h"
#include "xmlutil/generators/DtdDescriptionHandlers.h"
#include "xmlutil/generators/MapDocumentHandlers.h"
#include "xmlutil/generators/XsdSampleHandlers.h"

std::unique_ptr<SchemaWalkHandlers> makeSchemaWalkHandlers(int mode, const SchemaWalkContext &context)
{
    switch (mode) {
    case CXmlDom::XSDToXML: return std::make_unique<XsdSampleHandlers>(context);
    case CXmlDom::XSDToMap: return std::make_unique<MapDocumentHandlers>();
    case CXmlDom::XSDToDTD: return std::make_unique<DtdDescriptionHandlers>();
    default: throw HVXException(QStringLiteral("Error: No conversion %1 from a schema").arg(mode));
    }
}
