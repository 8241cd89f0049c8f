#pragma once

#include "automation/AutoObject.h"

class AutoDocument;
class CLexaraDoc;

// One view tab of a document: shown or hidden, refreshed from the document. The tree, source,
// preview and DTD objects differ only in their tab and in what Refresh does.
class AutoTabView : public AutoObject
{
    Q_OBJECT

public:
    enum Kind { Tree, Source, Preview, Dtd };

    AutoTabView(ObjectModel &model, const QString &path, AutoDocument *document, Kind kind);

    short get_Visible();
    void put_Visible(short newVal);
    void Refresh();
    void HighlightError(int errLine, int errCol);

private:
    int tab() const;

    AutoDocument *m_document;
    Kind m_kind;
};
