#pragma once

#include <QStringList>
#include <xercesc/util/XMLEntityResolver.hpp>

namespace som {

// Lets a schema read only local files: an include, import or redefine of any other location is
// refused (and listed), an external DTD that is not local, or not there, is read as empty. Nothing reaches the
// network.
class LocalOnlyResolver : public xercesc::XMLEntityResolver
{
public:
    xercesc::InputSource *resolveEntity(xercesc::XMLResourceIdentifier *resource) override;

    const QStringList &refused() const { return m_refused; }

private:
    QStringList m_refused;
};

} // namespace som
