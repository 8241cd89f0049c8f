#pragma once

#include "platform/dom/Dom.h"
#include "platform/dtdparser/DTDDocument.h"

#include <QStringList>

// One sample document from a parsed DTD: an element for every name in each content model
// (groups flattened, every branch of a choice written), "abcd" where text may stand, every
// declared attribute with its default or "----". An element whose name is already on the path
// from the root is written but not expanded, and the sample stops with an error past
// SchemaWalk::ElementLimit elements and attributes, so recursive and explosive models end.
class DtdSample
{
public:
    explicit DtdSample(const dtd::DTDDocument &dtd) : m_dtd(dtd) {}

    dom::ElementPtr CreateXMLFromDtdElement(const dtd::DTDElement &element, const dom::NodePtr &parent);

private:
    void CreateXMLfromChildList(const dtd::DTDItem &group, const dom::ElementPtr &parent);
    static void CreateXMLfromAttributes(const dtd::DTDElement &element, const dom::ElementPtr &made);
    // Raises once the sample would hold more than SchemaWalk::ElementLimit elements and attributes.
    void count(qsizetype nodes);

    const dtd::DTDDocument &m_dtd;
    QStringList m_path;
    qsizetype m_made = 0;
};
