#pragma once

#include "platform/som/Schema.h"
#include "xmlutil/generators/SampleCosts.h"

#include <QHash>

// The least number of elements each element, type, group and wildcard of a compiled schema needs
// in a valid instance, so the sample picks alternatives that can be written and end.
class XsdSamplePlan
{
public:
    explicit XsdSamplePlan(const som::Schema &schema);

    qint64 cost(const som::Element &element) const { return costOf(&element); }
    qint64 cost(const som::Particle &particle) const;
    // The element to write for a wildcard: the cheapest global element it admits that can be
    // written; null when none can.
    const som::Element *wildcardElement(const som::Wildcard &wildcard) const;
    // The element that stands for element: itself, or for an abstract one its cheapest
    // substitute; null when none can be written.
    const som::Element *concrete(const som::Element &element) const;

private:
    qint64 costOf(const void *item) const;
    SampleCosts::Node node(const void *item, int kind);
    void fill(const void *item, int kind, SampleCosts::Node node);

    const som::Schema &m_schema;
    SampleCosts m_costs;
    QHash<const void *, SampleCosts::Node> m_nodes;
    std::vector<std::pair<const void *, int>> m_pending;
};
