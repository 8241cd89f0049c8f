#pragma once

#include <QList>
#include <QString>

namespace fw {
class Document;
}

// Asked before a text with unsaved changes is replaced by the file saved elsewhere; true
// lets it reload.
bool confirmDtdReload(const QString &path);

// Reloads the DTD documents and the XML documents' DTD tabs among `documents` (other than
// savedBy) that show `path`; the listener of the document manager's documentSaved calls it.
void reloadDtdDocuments(const QList<fw::Document *> &documents, fw::Document *savedBy, const QString &path);
