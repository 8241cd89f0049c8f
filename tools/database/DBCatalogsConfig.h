#pragma once

#include "platform/dom/Dom.h"

#include <QList>
#include <QString>

struct CatalogEntry
{
    QString name;
    QString connectionString; // without the password
};

// The database catalogs the user has connected to, by server kind, kept in the user's own
// catalog file. Nothing is read when it is made: the file is read when the catalog list is
// first asked for, and only a file that was read is written back. Passwords are stored sealed
// under the user's key, never in clear; a clear-text password of an older file is still used
// and is sealed at the next save.
class CDBCatalogsConfig
{
public:
    // skeletonPath: the empty catalog file installed with the program, copied when the user has
    // none yet. keyFile: the user's secret key.
    explicit CDBCatalogsConfig(QString filePath, QString skeletonPath = QString(), QString keyFile = QString());
    virtual ~CDBCatalogsConfig();

    QString filePath() const { return m_filePath; }
    bool IsLoaded() const { return static_cast<bool>(m_spDoc); }

    // The server kind's catalogs in file order; reads the file the first time.
    QList<CatalogEntry> GetSqlServerCatalogs();
    // The first catalog of that exact name: its connection string, and its password when
    // asked for (empty when there is none or it cannot be opened). Empty when there is none.
    QString GetSqlServerConnectionString(const QString &catalogName, QString *password = nullptr);
    // Files a catalog of kind 0 (SqlServer) or 1 (Oracle); any other kind is not filed.
    void AddCatalog(int kind, const QString &catalogName, const QString &connectionString,
                    const QString &password = QString());
    // Writes the catalog file (whole or not at all) when it was read; otherwise nothing.
    void Save();

protected:
    dom::DocumentPtr m_spDoc;

private:
    void Load();
    QList<dom::ElementPtr> catalogs(const QString &section) const;
    QString sealedPassword(const QString &password);
    QString openedPassword(const QString &stored);
    void sealClearPasswords();

    QString m_filePath;
    QString m_skeletonPath;
    QString m_keyFile;
};
