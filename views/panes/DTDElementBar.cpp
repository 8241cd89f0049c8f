/*
 * Lists the child elements that a document allows in a given element and inserts a chosen one
 * through a view of that document. UpdateList stores the document along with the entries, and
 * InsertEntry acts on the stored one, so list and target belong together.
 */
#include "views/panes/DTDElementBar.h"

#include "documents/CLexaraDoc.h"
#include "platform/framework/View.h"
#include "views/panes/ElementInsertTarget.h"

namespace {

const QString kDocumentNode = QStringLiteral("#document");

ElementInsertTarget *insertTargetOf(const CLexaraDoc &document)
{
    for (fw::View *view : document.views()) {
        // The cast asks each view whether it also implements the insert interface; the first that
        // does is used.
        if (auto *target = dynamic_cast<ElementInsertTarget *>(view))
            return target;
    }
    return nullptr;
}

} // namespace

CDTDElementBar::CDTDElementBar(const QString &title, QWidget *parent) : CListBoxBar(title, parent) {}

CDTDElementBar *CDTDElementBar::of(const QWidget *widget)
{
    const QWidget *mainWindow = widget ? widget->window() : nullptr;
    return mainWindow ? mainWindow->findChild<CDTDElementBar *>() : nullptr;
}

void CDTDElementBar::UpdateList(const QString &elementName, CLexaraDoc *document)
{
    // Clearing comes before the tests, so a null document or the "#document" node ends with an
    // empty list.
    ResetList();
    setDocument(document);
    if (!document || elementName == kDocumentNode)
        return;
    QStringList allowed;
    document->GetAllowedChildElements(elementName, false, allowed);
    for (const QString &name : std::as_const(allowed))
        AddEntry(name);
}

void CDTDElementBar::InsertEntry(const QString &entry)
{
    CLexaraDoc *target = document();
    ElementInsertTarget *tree = target ? insertTargetOf(*target) : nullptr;
    // The document is marked as modified only if the view reports that it inserted the element.
    if (tree && tree->InsertDTDChildElement(entry))
        target->setModifiedFlag(true);
}
