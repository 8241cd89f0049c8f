#pragma once

#include "TextFileDocument.h"

#include "view/SyntaxView.h"

// The one view of a text file document: the document's font and the view's own colouring.
class TextFileView : public tc::SyntaxView {
    Q_OBJECT
public:
    using tc::SyntaxView::SyntaxView;

    void onInitialUpdate() override;
    TextFileDocument* GetDocument() const;
};
