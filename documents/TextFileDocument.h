#pragma once

#include "editor/document/TextDocument.h"

#include <QFont>

// A text file shown as plain text in one colouring view (CSS style sheets, DTD files).
class TextFileDocument : public tc::TextDocument
{
    Q_OBJECT
public:
    explicit TextFileDocument(QObject *parent = nullptr);

    // The views' font: Courier at the default size.
    QFont m_logFont;

    // Writes only a changed text, a new name or a file that is gone; false when the write
    // failed (reported; the document stays modified).
    bool onSaveDocument(const QString &path) override;

protected:
    // After the text was written to path.
    virtual void onSaved(const QString &path);
};
