#include "app/DBCatalogsConfig.h"

#include "xmlutil/dom/HVXException.h"
#include "xmlutil/dom/HVXmlDom.h"

CDBCatalogsConfig::CDBCatalogsConfig(QString filePath) : m_filePath(std::move(filePath)) {}

CDBCatalogsConfig::~CDBCatalogsConfig() = default;

void CDBCatalogsConfig::Save()
{
    if (!m_spDoc)
        return;
    try {
        HVXmlDom::SaveDocument(m_spDoc, m_filePath);
    } catch (const HVXException &e) {
        // At exit there is nobody left to tell; the old file stays whole.
        qWarning("The catalog file %s was not saved: %s", qUtf8Printable(m_filePath), qUtf8Printable(e.getMessage()));
    }
}
