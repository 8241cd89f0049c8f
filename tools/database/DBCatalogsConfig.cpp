/*
 * Keeps the catalog list as a DOM document that is read on first request, changed in memory and
 * written out by Save(). Within this class only GetSqlServerCatalogs() calls Load(), so the lookup
 * by name, AddCatalog() and Save() have no effect until that has succeeded once. Passwords travel
 * apart from the rest of the connection string: takePassword() splits them off, sealedPassword()
 * and openedPassword() convert them with the key file, and withPassword() puts the sealed form
 * back.
 */
#include "tools/database/DBCatalogsConfig.h"

#include "platform/db/ConnectionString.h"
#include "platform/files/FileSave.h"
#include "platform/framework/Guarded.h"
#include "platform/framework/Prompt.h"
#include "platform/framework/StringTable.h"
#include "platform/secrets/KeyFile.h"
#include "platform/secrets/SecretStore.h"
#include "platform/settings/RegistryKey.h"
#include "tools/wizard/WizardStrings.h"
#include "xmlutil/dom/HVXException.h"
#include "xmlutil/dom/HVXmlDom.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace {

const QString SqlServerSection = QStringLiteral("SqlServer");
const QString OracleSection = QStringLiteral("Oracle");
const QString NameAttribute = QStringLiteral("CatalogName");
const QString StringAttribute = QStringLiteral("ConnectionString");
const QString PasswordKey = QStringLiteral("Password");
const QString SupportKey = QStringLiteral("Software/Halvery/Lexara/Support/Address");
const QString DefaultSupport = QStringLiteral("support@halvery.com");
// The file holds the user's connections: nobody else reads it.
constexpr unsigned OwnerOnly = 0600;

// Both spellings count, in any case, so that a password written as PWD is also taken out before a
// string is listed or stored.
bool isPasswordKey(const QString &key)
{
    return key.compare(PasswordKey, Qt::CaseInsensitive) == 0
           || key.compare(QLatin1String("Pwd"), Qt::CaseInsensitive) == 0;
}

// The stored password of a connection string, and the string without it.
QString takePassword(QString &connectionString)
{
    db::ConnectionAttributes attributes = db::splitConnectionString(connectionString);
    QString password;
    // Every password attribute is removed, not just the first, and the last one found is returned.
    // For Server=a;Pwd=x;Database=b the result is x and the string keeps only Server and Database.
    // The iterator comes from erase() because the old one is no longer valid.
    for (auto it = attributes.begin(); it != attributes.end();) {
        if (isPasswordKey(it->first)) {
            password = it->second;
            it = attributes.erase(it);
        } else {
            ++it;
        }
    }
    connectionString = db::joinConnectionString(attributes);
    return password;
}

// Appends without looking for an existing password, so callers pass a string that takePassword()
// has already stripped.
QString withPassword(const QString &connectionString, const QString &storedPassword)
{
    db::ConnectionAttributes attributes = db::splitConnectionString(connectionString);
    attributes.append({PasswordKey, storedPassword});
    return db::joinConnectionString(attributes);
}

QString supportAddress()
{
    return settings::openStore(HKEY_CURRENT_USER)->value(SupportKey, DefaultSupport).toString();
}

} // namespace

CDBCatalogsConfig::CDBCatalogsConfig(QString filePath, QString skeletonPath, QString keyFile)
    : m_filePath(std::move(filePath))
    , m_skeletonPath(std::move(skeletonPath))
    , m_keyFile(keyFile.isEmpty() ? secrets::KeyFile::defaultLocation() : std::move(keyFile))
{}

CDBCatalogsConfig::~CDBCatalogsConfig() = default;

// Does nothing once a document is held. After a failure m_spDoc stays null, so the next request
// tries again.
void CDBCatalogsConfig::Load()
{
    if (m_spDoc)
        return;
    // The skeleton is copied only when the user has no file yet, so an existing list is never
    // replaced by the empty one. Whether the copy worked is not looked at here; the next check for
    // the file decides.
    if (!QFileInfo::exists(m_filePath) && QFileInfo::exists(m_skeletonPath)) {
        QDir().mkpath(QFileInfo(m_filePath).absolutePath());
        QFile skeleton(m_skeletonPath);
        if (skeleton.open(QIODevice::ReadOnly))
            files::saveWhole(m_filePath, skeleton.readAll(), OwnerOnly);
    }
    if (!QFileInfo::exists(m_filePath)) {
        fw::Prompt::show(fw::StringTable::text(wizstr::CatalogFileNotFound) + QLatin1Char(' ') + supportAddress());
        return;
    }
    fw::guarded([&] {
        dom::DocumentPtr doc;
        HVXmlDom::CreateDOMDocument(doc);
        HVXmlDom::Load(doc, m_filePath);
        // Assigned only after the load has returned. If it throws, m_spDoc stays null and Save()
        // cannot overwrite a file that could not be read.
        m_spDoc = doc;
    });
}

// Gives an empty list when no document is held; it does not read the file itself. The elements
// belong to the live document, so attributes set on them, as in sealClearPasswords(), are what
// Save() writes.
QList<dom::ElementPtr> CDBCatalogsConfig::catalogs(const QString &section) const
{
    QList<dom::ElementPtr> result;
    if (!m_spDoc)
        return result;
    const dom::SelectionPtr nodes =
        m_spDoc->selectNodes(QStringLiteral("//DataSources//%1//Catalogs//Catalog").arg(section));
    for (long i = 0; i < nodes->length(); ++i) {
        // A node that does not convert to an element gives a null pointer and is skipped.
        if (const dom::ElementPtr element{nodes->item(i)})
            result.append(element);
    }
    return result;
}

QList<CatalogEntry> CDBCatalogsConfig::GetSqlServerCatalogs()
{
    Load();
    QList<CatalogEntry> entries;
    for (const dom::ElementPtr &catalog : catalogs(SqlServerSection)) {
        QString connection = catalog->getAttribute(StringAttribute);
        // Called for its effect on the string; the returned password is dropped so that the list
        // never carries one.
        takePassword(connection);
        entries.append({catalog->getAttribute(NameAttribute), connection});
    }
    return entries;
}

QString CDBCatalogsConfig::GetSqlServerConnectionString(const QString &catalogName, QString *password)
{
    // Compared as an attribute, never put into a query: any name is only a name.
    for (const dom::ElementPtr &catalog : catalogs(SqlServerSection)) {
        if (catalog->getAttribute(NameAttribute) != catalogName)
            continue;
        QString connection = catalog->getAttribute(StringAttribute);
        const QString stored = takePassword(connection);
        // The key file is used only when the caller asks for the password.
        if (password)
            *password = openedPassword(stored);
        return connection;
    }
    return {};
}

// Changes only the document in memory; Save() makes it last. Nothing is filed when the section has
// no Catalogs element, as none is created.
void CDBCatalogsConfig::AddCatalog(int kind, const QString &catalogName, const QString &connectionString,
                                   const QString &password)
{
    if (!m_spDoc || (kind != 0 && kind != 1))
        return;
    const dom::NodePtr list = m_spDoc->selectSingleNode(
        QStringLiteral("//DataSources//%1//Catalogs").arg(kind == 0 ? SqlServerSection : OracleSection));
    if (!list)
        return;
    QString connection = connectionString;
    // A password inside the connection string is discarded even when the password argument is
    // empty. Only the argument is stored, and if sealing fails the catalog is filed without a
    // password.
    takePassword(connection);
    if (!password.isEmpty()) {
        const QString sealed = sealedPassword(password);
        if (!sealed.isEmpty())
            connection = withPassword(connection, sealed);
    }
    const dom::ElementPtr catalog = m_spDoc->createElement(QStringLiteral("Catalog"));
    catalog->setAttribute(NameAttribute, catalogName);
    catalog->setAttribute(StringAttribute, connection);
    list->appendChild(catalog);
}

QString CDBCatalogsConfig::sealedPassword(const QString &password)
{
    secrets::SecretStore store(m_keyFile);
    const std::optional<QString> sealed = store.seal(password);
    if (!sealed)
        qWarning("A catalog password was not saved: %s", qUtf8Printable(store.error()));
    return sealed.value_or(QString());
}

// A value that is not sealed is an older clear one and is returned as it stands. A sealed value
// that cannot be opened gives an empty string.
QString CDBCatalogsConfig::openedPassword(const QString &stored)
{
    if (!secrets::SecretStore::isSealed(stored))
        return stored;
    secrets::SecretStore store(m_keyFile);
    return store.open(stored).value_or(QString());
}

void CDBCatalogsConfig::sealClearPasswords()
{
    for (const QString &section : {SqlServerSection, OracleSection}) {
        for (const dom::ElementPtr &catalog : catalogs(section)) {
            QString connection = catalog->getAttribute(StringAttribute);
            const QString stored = takePassword(connection);
            // Sealed values are skipped so that they are not sealed a second time, and entries
            // without a password are left as they were.
            if (stored.isEmpty() || secrets::SecretStore::isSealed(stored))
                continue;
            // Never written back in clear: sealed, or left out when it cannot be sealed.
            const QString sealed = sealedPassword(stored);
            catalog->setAttribute(StringAttribute, sealed.isEmpty() ? connection : withPassword(connection, sealed));
        }
    }
}

void CDBCatalogsConfig::Save()
{
    if (!m_spDoc)
        return;
    // Must come before saveBytes(), or clear passwords from an older file would be written out
    // again.
    sealClearPasswords();
    QDir().mkpath(QFileInfo(m_filePath).absolutePath());
    // Owner-only before the save, which keeps the file's permissions; at exit there is nobody
    // left to tell, and the old file stays whole.
    QFile::setPermissions(m_filePath, QFile::ReadOwner | QFile::WriteOwner);
    const QString error = files::saveWhole(m_filePath, m_spDoc->saveBytes(), OwnerOnly);
    if (!error.isEmpty())
        qWarning("The catalog file %s was not saved: %s", qUtf8Printable(m_filePath), qUtf8Printable(error));
}
