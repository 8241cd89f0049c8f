#pragma once

#include <QString>

// A document that shows the text of a DTD file (the XML document's DTD tab, the DTD
// document), so that saving that file in another window can refresh it.
class DtdFileViewer
{
public:
    virtual ~DtdFileViewer() = default;

    // The DTD file shown; empty when none.
    virtual QString shownDtdPath() const = 0;
    // True while the shown DTD text holds changes of its own.
    virtual bool isDtdTextModified() const = 0;
    // Reads the file again into every view that shows it.
    virtual void reloadDtdText() = 0;
};
