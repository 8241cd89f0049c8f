#pragma once

#include <QCoreApplication>
#include <QString>

// The status bar's text while a document is validated, beside "Loading document..." and
// "Saving document...".
inline QString validatingText()
{
    return QCoreApplication::translate("CLexaraDoc", "Validating document...");
}
