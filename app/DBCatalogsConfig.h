#pragma once

#include "platform/dom/Dom.h"

#include <QString>

// The database catalog list. Nothing is read when it is made: the catalog document stays
// empty until the database pages first use it, and only a document that was read is saved.
class CDBCatalogsConfig
{
public:
    explicit CDBCatalogsConfig(QString filePath);
    virtual ~CDBCatalogsConfig();

    QString filePath() const { return m_filePath; }
    bool IsLoaded() const { return static_cast<bool>(m_spDoc); }
    // Writes the catalog file when the document was read; otherwise nothing.
    void Save();

protected:
    dom::DocumentPtr m_spDoc;

private:
    QString m_filePath;
};
