#pragma once

#include "documents/TextFileDocument.h"

// A DTD file. Its saves are news for the other windows that show the file (the document
// manager's documentSaved).
class CMainDTDDocument : public TextFileDocument
{
    Q_OBJECT
public:
    using TextFileDocument::TextFileDocument;

    // Appends generated text at the end of the last line; its line breaks (CR, CR LF or LF)
    // become the text's own line ends. An edit the user can undo.
    void AppendText(const QString &text);

protected:
    void onSaved(const QString &path) override;
};
