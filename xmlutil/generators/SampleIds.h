#pragma once

#include "platform/dom/Dom.h"

#include <QString>
#include <vector>

// The IDs of a sample document and the references to them: IDs are numbered, every reference
// names the first. A sample that ends with references but no ID gives the first ID to an element
// that may hold one but was left without it; where none may, optional references are dropped.
class SampleIds
{
public:
    static const QString firstId;

    QString newId();
    void reference(const dom::ElementPtr &element, const QString &attribute, bool optional);
    // An ID attribute the sample left out of the element.
    void idSlot(const dom::ElementPtr &element, const QString &attribute);
    void settle();

private:
    using Place = std::pair<dom::ElementPtr, QString>;

    int m_ids = 0;
    bool m_referenced = false;
    std::vector<Place> m_optionalReferences;
    Place m_idSlot;
};
