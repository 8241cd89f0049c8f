#pragma once

#include "views/panes/ListBoxBar.h"

#include <functional>

// "XML Special Characters": the five predefined entity references; a double click pastes one
// at the caret of the XML document's source view.
class CEntityBar : public CListBoxBar
{
    Q_OBJECT

public:
    // The XML document the user works in (null when none); without one the pane's own.
    using ActiveDocument = std::function<CLexaraDoc *()>;

    // The pane is filled from the start.
    CEntityBar(const QString &title, ActiveDocument activeDocument, QWidget *parent = nullptr);

    // The element name is not used.
    void UpdateList(const QString &elementName, CLexaraDoc *document) override;
    // Moves the window to its source tab first, so the paste lands in the text the document
    // reads back; a tab that cannot be left keeps the text as it is.
    void InsertEntry(const QString &entry) override;

protected:
    // The references stay for the next document.
    void DocumentClosed() override;

private:
    ActiveDocument m_activeDocument;
};
