/*
 * Answers what a DTD element may hold, children or attributes, from the index of its description.
 * Both public-style queries go through one lookup that differs by its kind argument, and names are
 * appended to the caller's list without clearing it.
 */
#include "xmlutil/CXmlDom.h"

#include "platform/dtdparser/DTDParseException.h"
#include "xmlutil/dom/HVUtil.h"
#include "xmlutil/dom/HVXException.h"
#include "xmlutil/generators/DtdDescriptionIndex.h"

long CXmlDom::getChildrenOrAttributesFromDTDElement(const dom::DocumentPtr &description, const QString &element,
                                                    int kind, bool dataOnly, QStringList &names)
{
    try {
        if (!description)
            return 0;
        const auto index = DtdDescriptionIndex::of(description);
        const DtdDescriptionIndex::Description *found = index->description(element);
        if (!found)
            return 0;
        // Zero picks the attributes, any other kind the contents.
        for (const QString &name : kind != 0 ? found->contents : found->attributes) {
            if (dataOnly && !IsContentNodeDataOnly(description, name))
                continue;
            // The text marker sits among the contents but is not an element name, so it is kept
            // out of the result.
            if (name != QLatin1String("(#PCDATA)"))
                names.append(name);
        }
        return 0;
    }
    LEXARA_CATCH_AND_RETHROW
}

long CXmlDom::getPossibleChildrenFromDTDDom(const dom::DocumentPtr &description, const QString &element, bool dataOnly,
                                            QStringList &names)
{
    try {
        return getChildrenOrAttributesFromDTDElement(description, element, 1, dataOnly, names);
    }
    LEXARA_CATCH_AND_RETHROW
}

long CXmlDom::getAllAttributesFromDTDElement(const dom::DocumentPtr &description, const QString &element,
                                             QStringList &names)
{
    try {
        return getChildrenOrAttributesFromDTDElement(description, element, 0, false, names);
    }
    LEXARA_CATCH_AND_RETHROW
}

bool CXmlDom::IsContentNodeDataOnly(const dom::DocumentPtr &description, const QString &element)
{
    const DtdDescriptionIndex::Description *found = DtdDescriptionIndex::of(description)->description(element);
    // An element without a description counts as data only. One holding just (#PCDATA) has 1 + 0
    // entries and qualifies; a single attribute makes it 2 and it no longer does.
    return !found || found->contents.size() + found->attributes.size() <= 1;
}
