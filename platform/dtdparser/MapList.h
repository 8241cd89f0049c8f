#pragma once

#include "platform/dtdparser/DTDAttribute.h"

#include <QHash>
#include <vector>

namespace dtd {

// The attributes of an element in declaration order. When a name is declared again, the first
// declaration holds. getFirst and getNext walk the list with a cursor of the list's own.
class MapList
{
public:
    // False, and nothing added, when the name is already in the list.
    bool add(DTDAttribute attribute);

    const DTDAttribute *getFirst() const;
    // Null after the last entry.
    const DTDAttribute *getNext() const;
    const DTDAttribute *get(const QString &name) const;

    qsizetype size() const { return qsizetype(m_attributes.size()); }
    bool isEmpty() const { return m_attributes.empty(); }
    std::vector<DTDAttribute>::const_iterator begin() const { return m_attributes.begin(); }
    std::vector<DTDAttribute>::const_iterator end() const { return m_attributes.end(); }

private:
    std::vector<DTDAttribute> m_attributes;
    QHash<QString, qsizetype> m_index;
    mutable qsizetype m_cursor = 0;
};

} // namespace dtd
