#pragma once

#include "documents/CLexaraDoc.h"

// The document's view of the kind (its tree, grid, source view...); null when it has none.
template <class View>
View *viewOf(CLexaraDoc &document)
{
    for (fw::View *view : document.views()) {
        if (auto *wanted = dynamic_cast<View *>(view))
            return wanted;
    }
    return nullptr;
}
