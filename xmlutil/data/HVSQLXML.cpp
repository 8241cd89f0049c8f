/*
 * Runs a bulk load of XML into a database with a loader object that the caller holds. The caller
 * gets the loader from CreateBulkLoadObject; either load method then writes the connection and
 * options into it through InitializeBulkLoad and returns the result of Execute. The options are
 * set again on each load, so values put on the loader beforehand are overwritten.
 */
#include "xmlutil/data/HVSQLXML.h"

#include "platform/settings/RegistryKey.h"
#include "xmlutil/dom/HVUtil.h"
#include "xmlutil/dom/HVXException.h"

#include "platform/dom/ComError.h"
#include "platform/dtdparser/DTDParseException.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace {

const QString errorLogKey = QStringLiteral("Software/Halvery/Lexara/Export/ErrorLogFile");

// InitializeBulkLoad accepts an empty loader and reports 0, so the load methods need this check
// before they call Execute through the pointer.
void requireLoader(const BulkLoaderPtr &loader)
{
    if (!loader)
        throw dom::ComError(E_POINTER);
}

} // namespace

long HVSQLXML::CreateBulkLoadObject(BulkLoaderPtr &loader)
{
    try {
        loader = std::make_shared<BulkLoader>();
        return 0;
    } catch (...) {
        loader.reset();
        return E_OUTOFMEMORY;
    }
}

long HVSQLXML::InitializeBulkLoad(BulkLoaderPtr &loader, const db::ConnectionPtr &connection, bool dropAndCreate,
                                  bool usePrimaryKey, const QString &errorLogFile)
{
    try {
        if (!loader)
            return 0;
        loader->ConnectionCommand = connection;
        loader->ErrorLogFile = errorLogFile;
        loader->SchemaGen = dropAndCreate;
        loader->SGUseID = usePrimaryKey;
        loader->Transaction = true;
        return 0;
    }
    LEXARA_CATCH_AND_RETHROW
}

long HVSQLXML::BulkLoadXmlDOMIntoDB(BulkLoaderPtr &loader, const db::ConnectionPtr &connection,
                                    const QString &schemaFile, const dom::DocumentPtr &doc, bool dropAndCreate,
                                    bool usePrimaryKey, const QString &errorLogFile)
{
    try {
        // Tested before the loader, so a null document gives 0 even when the loader is empty too.
        if (!doc)
            return 0;
        InitializeBulkLoad(loader, connection, dropAndCreate, usePrimaryKey, errorLogFile);
        requireLoader(loader);
        return loader->Execute(schemaFile, doc);
    }
    LEXARA_CATCH_AND_RETHROW
}

long HVSQLXML::BulkLoadXmlFileIntoDB(BulkLoaderPtr &loader, const db::ConnectionPtr &connection,
                                     const QString &schemaFile, const QString &dataFile, bool dropAndCreate,
                                     bool usePrimaryKey, const QString &errorLogFile)
{
    try {
        InitializeBulkLoad(loader, connection, dropAndCreate, usePrimaryKey, errorLogFile);
        requireLoader(loader);
        return loader->Execute(schemaFile, dataFile);
    }
    LEXARA_CATCH_AND_RETHROW
}

QString HVSQLXML::ErrorLogFile()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    // Runs before the setting is read, so the default folder is created even when the setting
    // names another place.
    QDir().mkpath(folder);
    return settings::openStore(HKEY_CURRENT_USER)
        ->value(errorLogKey, folder + QStringLiteral("/sqlExportError.log"))
        .toString();
}
