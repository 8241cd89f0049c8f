#pragma once

#include "documents/TextFileDocument.h"

#include "editor/view/SyntaxView.h"

// The one view of a text file document: the document's font and the view's own colouring.
class TextFileView : public tc::SyntaxView
{
    Q_OBJECT
public:
    using tc::SyntaxView::SyntaxView;

    void onInitialUpdate() override;
    TextFileDocument *GetDocument() const;
};
