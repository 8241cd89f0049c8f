#pragma once

#include "app/documents/XmlDocumentServices.h"

// The dialogs the XML document's commands need, as the shell runs them over its main frame.
class LexaraDocumentServices : public XmlDocumentServices
{
public:
    bool AskValidationSchema(QString &schemaName, QString &schemaFile, const QString &startFolder) override;
    void ShowOpenUrl() override;
};

// Installs the services and the program's colour picker on the preference sheet; the
// uninstall goes back to the defaults.
void installDocumentServices();
void uninstallDocumentServices();
