/*
 * Answers questions about an element by passing them to its content model, an undeclared element
 * counting as one without children.
 */
#include "platform/dtdparser/DTDElement.h"

namespace dtd {

bool DTDElement::ExistsChildrenOrAttributes() const
{
    return !m_attributes.isEmpty() || (m_content && m_content->namesAnElement());
}

QStringList DTDElement::getChildNames() const
{
    QStringList names;
    if (m_content) {
        QSet<QString> seen;
        m_content->collectNames(names, seen);
    }
    return names;
}

} // namespace dtd
