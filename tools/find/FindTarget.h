#pragma once

#include <functional>

class CLexaraDoc;
class CLexaraTreeView;

// What the find dialogs search: the active XML document, asked for at every use, since the
// user keeps working (and closes documents) while a dialog stays open. Null when none.
using ActiveXmlDocument = std::function<CLexaraDoc *()>;

// The document's tree view; null when it has none.
CLexaraTreeView *treeViewOf(CLexaraDoc *document);
