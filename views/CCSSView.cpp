/*
 * Ties the text view to CSS documents and to the shared CSS line parser.
 */
#include "views/CCSSView.h"

#include "views/CssLineParser.h"

CCSSDocument *CCSSView::GetDocument() const
{
    return qobject_cast<CCSSDocument *>(fw::View::document());
}

std::shared_ptr<const tc::LineParser> CCSSView::lineParser() const
{
    return cssLineParser();
}
