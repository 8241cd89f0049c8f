#pragma once

#include "platform/framework/ChildFrame.h"
#include "platform/framework/Document.h"
#include "platform/framework/View.h"

class CLexaraDoc;

// The tree, the property grid and the node text pane of one window find each other among
// their document's views: the one of the wanted class in the same frame.
template <class Wanted>
Wanted *treeTabView(const fw::View &self)
{
    fw::Document *document = self.document();
    if (!document)
        return nullptr;
    for (fw::View *view : document->views()) {
        if (auto *wanted = dynamic_cast<Wanted *>(view); wanted && view->frame() == self.frame())
            return wanted;
    }
    return nullptr;
}

// The view takes the focus: its frame makes it the active view, so the view that had it hears
// that it lost activation.
inline void activateInFrame(fw::View &view)
{
    if (fw::ChildFrame *frame = view.frame(); frame && frame->activeView() != &view)
        frame->setActiveView(&view, true);
}

// Opens the document's DTD (as its DOCTYPE names it) in a window of its own, when the program
// has a main window and the DTD is a local file that exists.
void OpenCompanionDtd(CLexaraDoc &document);
