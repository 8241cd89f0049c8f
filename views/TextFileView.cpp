/*
 * Gives the editor view the font of its document on the initial update.
 */
#include "views/TextFileView.h"

void TextFileView::onInitialUpdate()
{
    tc::SyntaxView::onInitialUpdate();
    if (TextFileDocument *document = GetDocument()) {
        // The settings are a copy, so the font changes for this view and not in the kit.
        tc::ViewSettings settings = tc::EditorKit::instance().viewSettings();
        settings.font = document->m_logFont;
        applySettings(settings);
    }
}

TextFileDocument *TextFileView::GetDocument() const
{
    return qobject_cast<TextFileDocument *>(fw::View::document());
}
