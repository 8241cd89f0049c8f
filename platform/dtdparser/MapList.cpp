/*
 * Keeps attributes in a vector for order and their positions in a hash for lookup by name;
 * positions stay right when the vector reallocates.
 */
#include "platform/dtdparser/MapList.h"

namespace dtd {

bool MapList::add(DTDAttribute attribute)
{
    if (m_index.contains(attribute.getName()))
        return false;
    // The size before push_back is the position the new attribute gets.
    m_index.insert(attribute.getName(), qsizetype(m_attributes.size()));
    m_attributes.push_back(std::move(attribute));
    return true;
}

const DTDAttribute *MapList::getFirst() const
{
    // The one cursor is shared, so a second walk restarts the first.
    m_cursor = 0;
    return getNext();
}

const DTDAttribute *MapList::getNext() const
{
    if (m_cursor >= size())
        return nullptr;
    return &m_attributes[size_t(m_cursor++)];
}

const DTDAttribute *MapList::get(const QString &name) const
{
    const auto found = m_index.constFind(name);
    return found == m_index.cend() ? nullptr : &m_attributes[size_t(*found)];
}

} // namespace dtd
