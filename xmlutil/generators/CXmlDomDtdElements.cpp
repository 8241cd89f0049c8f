/*
 * Lists the element names of a DTD description in the order of its index, optionally limited to
 * entries that have content; a null description adds nothing and still returns 0.
 */
#include "xmlutil/CXmlDom.h"

#include "platform/dtdparser/DTDParseException.h"
#include "xmlutil/dom/HVUtil.h"
#include "xmlutil/dom/HVXException.h"
#include "xmlutil/generators/DtdDescriptionIndex.h"

long CXmlDom::getDTDElements(const dom::DocumentPtr &description, QStringList &names, bool contentOnly)
{
    try {
        if (!description)
            return 0;
        const auto index = DtdDescriptionIndex::of(description);
        for (const DtdDescriptionIndex::Entry &entry : index->entries())
            if (!contentOnly || entry.hasContent)
                names.append(entry.name);
        return 0;
    }
    LEXARA_CATCH_AND_RETHROW
}
