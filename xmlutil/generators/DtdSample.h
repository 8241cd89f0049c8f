#pragma once

#include "platform/dom/Dom.h"
#include "platform/dtdparser/DTDDocument.h"
#include "xmlutil/generators/DtdNamespaces.h"
#include "xmlutil/generators/SampleCosts.h"
#include "xmlutil/generators/SampleIds.h"

#include <QHash>
#include <QStringList>

// One sample document from a parsed DTD. Near the top every part of each content model is
// written once (every alternative of a repeated choice, every element of mixed content), one
// alternative of any other choice; deeper down, and inside an element of the same name, only
// what is required, through the cheapest alternatives, so recursive and large models end small.
// "abcd" stands where text may; attributes get their defaults or values of their types. The
// sample stops with an error past SchemaWalk::ElementLimit elements and attributes.
class DtdSample
{
public:
    explicit DtdSample(const dtd::DTDDocument &dtd);

    // Writes the sample of root as the last child of parent.
    void write(const dtd::DTDElement &root, const dom::NodePtr &parent);

private:
    dom::ElementPtr CreateXMLFromDtdElement(const dtd::DTDElement &element, const dom::NodePtr &parent, bool full);
    void writeItem(const dtd::DTDItem &item, const dom::ElementPtr &parent, bool full);
    const dtd::DTDItem *chosenAlternative(const dtd::DTDItem &choice, bool full) const;
    void CreateXMLfromAttributes(const dtd::DTDElement &element, const dom::ElementPtr &made, bool full);
    QString attributeValue(const dtd::DTDAttribute &attribute, const dom::ElementPtr &made);
    // Raises once the sample would hold more than SchemaWalk::ElementLimit elements and attributes.
    void count(qsizetype nodes);

    SampleCosts::Node elementNode(const QString &name);
    SampleCosts::Node itemNode(const dtd::DTDItem &item);
    qint64 cost(const dtd::DTDItem &item) const;

    const dtd::DTDDocument &m_dtd;
    const DtdNamespaces m_names;
    SampleCosts m_costs;
    QHash<QString, SampleCosts::Node> m_elementNodes;
    QHash<const dtd::DTDItem *, SampleCosts::Node> m_itemNodes;
    std::vector<const dtd::DTDElement *> m_unfilled;
    QStringList m_path;
    qsizetype m_made = 0;
    QString m_unparsedEntity;
    SampleIds m_references;
};
