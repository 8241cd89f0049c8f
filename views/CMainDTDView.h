#pragma once

#include "documents/CMainDTDDocument.h"
#include "documents/ReloadableView.h"
#include "views/TextFileView.h"

// The view of a DTD document: declaration keywords and comments are coloured.
class CMainDTDView : public TextFileView, public ReloadableView
{
    Q_OBJECT
public:
    using TextFileView::TextFileView;

    CMainDTDDocument *GetDocument() const;

    // Reads the document's file again (another window saved it); a file that cannot be read
    // leaves the text empty. Unsaved changes here are only thrown away when the user agrees:
    // false when they were kept.
    bool ReloadFromFile() override;

protected:
    std::shared_ptr<const tc::LineParser> lineParser() const override;
};
