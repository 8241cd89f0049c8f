#pragma once

#include "app/frame/FrameDocumentServices.h"

// The services of the frame, with the dialogs the shell runs over its main frame.
class LexaraDocumentServices : public FrameDocumentServices
{
public:
    using FrameDocumentServices::FrameDocumentServices;

    bool AskValidationSchema(QString &schemaName, QString &schemaFile, const QString &startFolder) override;
    void ShowOpenUrl() override;
    void ShowTransform(CLexaraDoc &document, const QString &xslFile, const QString &htmlFile,
                       const QString &xmlFile) override;
    void ShowXPathQueryBuilder(CLexaraDoc &document) override;
};

// The program's colour picker on the preference sheet; the uninstall goes back to plain buttons.
void installPreferenceColourButtons();
void uninstallPreferenceColourButtons();
