/*
 * Appends text to a DTD document and reports its saves, so that other windows showing the file can
 * reload.
 */
#include "app/documents/CMainDTDDocument.h"

#include "app/documents/DtdSaved.h"

#include <Qsci/qsciscintilla.h>

void CMainDTDDocument::AppendText(const QString& text)
{
    const QByteArray utf8 = tc::convertLineEnds(text.toUtf8(), buffer().format().newLineEol);
    // The length is in bytes, not characters, hence the UTF-8 size.
    buffer().worker().SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<uintptr_t>(utf8.size()),
                                    utf8.constData());
    updateAllViews(nullptr);
}

void CMainDTDDocument::onSaved(const QString& path)
{
    notifyDtdSaved(this, path);
}
