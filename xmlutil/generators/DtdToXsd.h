#pragma once

#include "platform/dom/Dom.h"
#include "platform/dtdparser/DTDDocument.h"

#include <QHash>

// One conversion of a parsed DTD into an XML Schema under schemaRoot: a named complex type per
// element with content or attributes, made the first time the walk reaches the element (which
// ends the walk on recursive models), groups nested as the DTD nests them.
class DtdToXsd
{
public:
    DtdToXsd(const dtd::DTDDocument &dtd, dom::DocumentPtr doc, dom::ElementPtr schemaRoot)
        : m_dtd(dtd)
        , m_doc(std::move(doc))
        , m_schemaRoot(std::move(schemaRoot))
    {}

    // The element's declaration, appended to container.
    dom::ElementPtr ConvertDtdElementToXSDSchema(const dtd::DTDElement &element, const dom::ElementPtr &container);

    // The element's content may hold elements (it names one, or is ANY).
    static bool holdsElements(const dtd::DTDElement &element);

private:
    // The element that receives the attributes, or null when they are not declared.
    dom::ElementPtr ConvertElementCardinalToXSDSchema(const dtd::DTDElement &element, const dom::ElementPtr &type);
    dom::ElementPtr ConvertChoiceOrSeqOrMixedToXSDSchema(const dtd::DTDItem &item, const dom::ElementPtr &container);
    void ConvertChildListToXSDSchema(const dtd::DTDItem &group, const dom::ElementPtr &target);
    static void ConvertDTDCardinalityToXSDOccurrence(dtd::DTDCardinal cardinal, const dom::ElementPtr &target);
    void ConvertAttributesToXSDSchema(const dtd::DTDElement &element, const dom::ElementPtr &target);

    const dtd::DTDDocument &m_dtd;
    dom::DocumentPtr m_doc;
    dom::ElementPtr m_schemaRoot;
    QHash<QString, dom::ElementPtr> m_complexTypes;
};
