#pragma once

#include <QList>
#include <QString>

#include <functional>

namespace fw {
class Document;
}

// A saved DTD file reaches the other windows that show it through the application object,
// which sets the handler (its ReloadDtdViews).
using DtdSavedHandler = std::function<void(fw::Document* savedBy, const QString& path)>;
void setDtdSavedHandler(DtdSavedHandler handler);
void notifyDtdSaved(fw::Document* savedBy, const QString& path);

// Asked before a text with unsaved changes is replaced by the file saved elsewhere; true
// lets it reload.
bool confirmDtdReload(const QString& path);

// Reloads the DTD documents among `documents` (other than savedBy) that show `path`.
void reloadDtdDocuments(const QList<fw::Document*>& documents, fw::Document* savedBy, const QString& path);
