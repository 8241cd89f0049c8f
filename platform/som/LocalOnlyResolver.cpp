#include "platform/som/LocalOnlyResolver.h"

#include "platform/catalog/Catalog.h"
#include "platform/som/XercesText.h"

#include <QFileInfo>
#include <QUrl>
#include <xercesc/framework/LocalFileInputSource.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/util/XMLResourceIdentifier.hpp>

namespace som {

namespace {

// The location the resource names, made absolute against the document that names it.
QUrl locationOf(const xercesc::XMLResourceIdentifier &resource)
{
    const QUrl named(fromXerces(resource.getSystemId()));
    const QString base = fromXerces(resource.getBaseURI());
    if (base.isEmpty() || !named.isRelative())
        return named;
    const QUrl baseUrl = QUrl(base).isRelative() ? QUrl::fromLocalFile(base) : QUrl(base);
    return baseUrl.resolved(named);
}

bool isLocal(const QUrl &url)
{
    return url.isRelative() || url.isLocalFile();
}

// A schema set installed with its imports under their public addresses: the XML catalogs name
// the local copies, as they do for the DOM. An import whose location they do not know is looked
// up by its namespace (catalogs of schema sets often list them so).
QString catalogued(const xercesc::XMLResourceIdentifier &resource)
{
    const QString systemId = fromXerces(resource.getSystemId());
    QString found;
    if (!systemId.isEmpty())
        found = catalog::resolve(fromXerces(resource.getPublicId()), systemId);
    if (found.isEmpty() && resource.getResourceIdentifierType() == xercesc::XMLResourceIdentifier::SchemaImport)
        found = catalog::resolve(QString(), fromXerces(resource.getNameSpace()));
    return found;
}

} // namespace

xercesc::InputSource *LocalOnlyResolver::resolveEntity(xercesc::XMLResourceIdentifier *resource)
{
    if (!resource)
        return nullptr;
    const QString local = catalogued(*resource);
    if (!local.isEmpty() && (!catalog::hasScheme(local) || QUrl(local).isLocalFile())) {
        const QString path = QUrl(local).isLocalFile() ? QUrl(local).toLocalFile() : local;
        return new xercesc::LocalFileInputSource(toXerces(path));
    }
    if (fromXerces(resource->getSystemId()).isEmpty())
        return nullptr;
    const QUrl url = locationOf(*resource);
    const bool entity = resource->getResourceIdentifierType() == xercesc::XMLResourceIdentifier::ExternalEntity;
    const QString path = url.isLocalFile() ? url.toLocalFile() : url.toString();
    // A schema document does not need its DTD (XMLSchema.xsd names one it does not come with).
    if (isLocal(url) && (!entity || QFileInfo(path).isReadable()))
        return new xercesc::LocalFileInputSource(toXerces(path));
    if (entity) {
        static const XMLByte nothing[] = {0};
        return new xercesc::MemBufInputSource(nothing, 0, resource->getSystemId());
    }
    m_refused << url.toString();
    return nullptr;
}

} // namespace som
