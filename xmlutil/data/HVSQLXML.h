#pragma once

#include "platform/db/Connection.h"
#include "platform/dom/Dom.h"
#include "xmlutil/data/BulkLoader.h"

#include <QString>

// The bulk load of a whole document through a mapping schema, on an open connection. Every
// member but CreateBulkLoadObject turns every failure into HVXException.
class HVSQLXML
{
public:
    virtual ~HVSQLXML() = default;

    // 0 and a new loader (our loader is always there); negative, with the pointer left empty,
    // when it cannot be created.
    static long CreateBulkLoadObject(BulkLoaderPtr &loader);
    static long InitializeBulkLoad(BulkLoaderPtr &loader, const db::ConnectionPtr &connection, bool dropAndCreate,
                                   bool usePrimaryKey, const QString &errorLogFile);
    // 0 for an empty document (nothing is set or run).
    static long BulkLoadXmlDOMIntoDB(BulkLoaderPtr &loader, const db::ConnectionPtr &connection,
                                     const QString &schemaFile, const dom::DocumentPtr &doc, bool dropAndCreate,
                                     bool usePrimaryKey, const QString &errorLogFile);
    static long BulkLoadXmlFileIntoDB(BulkLoaderPtr &loader, const db::ConnectionPtr &connection,
                                      const QString &schemaFile, const QString &dataFile, bool dropAndCreate,
                                      bool usePrimaryKey, const QString &errorLogFile);

    // Where the export's error log goes: a per-user setting, by default "sqlExportError.log"
    // in the user's data folder (created when missing).
    static QString ErrorLogFile();
};
