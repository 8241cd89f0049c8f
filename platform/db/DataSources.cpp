/*
 * Walks the ODBC driver manager's list of data sources through one environment handle that lives
 * for the length of the call.
 */
#include "platform/db/DataSources.h"

#include <sql.h>
#include <sqlext.h>

namespace db {

bool appendOdbcDataSources(QStringList &names)
{
    SQLHENV environment = SQL_NULL_HENV;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &environment)))
        return false;
    // The ODBC version has to be declared before the environment is used for anything else; if
    // that fails, the loop is skipped.
    bool ok =
        SQL_SUCCEEDED(SQLSetEnvAttr(environment, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0));
    // Buffers wide enough that no name is cut short (a cut name could not be connected to).
    SQLCHAR name[1024];
    SQLCHAR description[1024];
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    while (ok) {
        SQLSMALLINT nameLength = 0;
        SQLSMALLINT descriptionLength = 0;
        const SQLRETURN rc = SQLDataSources(environment, direction, name, sizeof name, &nameLength, description,
                                            sizeof description, &descriptionLength);
        // Running out of entries is the normal end, so ok stays true. After an error the names
        // already appended stay in the list.
        if (rc == SQL_NO_DATA)
            break;
        if (!SQL_SUCCEEDED(rc)) {
            ok = false;
            break;
        }
        names.append(QString::fromUtf8(reinterpret_cast<const char *>(name)));
        direction = SQL_FETCH_NEXT;
    }
    SQLFreeHandle(SQL_HANDLE_ENV, environment);
    return ok;
}

} // namespace db
