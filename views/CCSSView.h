#pragma once

#include "documents/CCSSDocument.h"
#include "views/TextFileView.h"

// The view of a CSS document: property names take the keyword colour.
class CCSSView : public TextFileView
{
    Q_OBJECT
public:
    using TextFileView::TextFileView;

    CCSSDocument *GetDocument() const;

protected:
    std::shared_ptr<const tc::LineParser> lineParser() const override;
};
