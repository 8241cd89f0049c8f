#pragma once

#include "documents/CLexaraDoc.h"
#include "documents/XmlDocumentServices.h"

#include <memory>

// Gives the document a DTD description, as an inferred DTD would: list (attribute kind,
// holding item), item (attribute n) and empty (no attributes).
inline void describeDtd(CLexaraDoc &doc)
{
    struct Services : XmlDocumentServices
    {
        bool GenerateDtd(const dom::DocumentPtr &, dom::DocumentPtr &description, QString &, bool) override
        {
            description = dom::Document::create();
            return description->loadXML(QStringLiteral(
                "<DTDDOM><Element name=\"list\"><StartGroup name=\"(\"/><Content name=\"item\" cardinality=\"+\"/>"
                "<EndGroup name=\")\"/><ContentAttribute name=\"kind\"/></Element>"
                "<Element name=\"item\"><Content name=\"(#PCDATA)\"/><ContentAttribute name=\"n\"/></Element>"
                "<Element name=\"empty\"/></DTDDOM>"));
        }
    };
    XmlDocumentServices::install(std::make_unique<Services>());
    doc.InferDtd();
    XmlDocumentServices::install(nullptr);
}
