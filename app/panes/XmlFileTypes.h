#pragma once

#include <QStringList>

class CLexaraPreferences;

// The XML file types of the preferences (".xml", ".xsl", ... and the user's own); the
// built-in ones when there are no preferences.
QStringList xmlFileTypesOf(const CLexaraPreferences *preferences);
