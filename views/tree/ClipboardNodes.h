#pragma once

#include "platform/dom/Dom.h"

#include <QString>

// The XML text of tree nodes on the system clipboard: what a copied node puts there, and the
// nodes that text from another program stands for. The text may be a whole document (its
// XML declaration and document type are left out) or a run of content: elements, text,
// comments, processing instructions and CDATA sections side by side.
QString ClipboardTextOfNode(const dom::NodePtr &node);

// The text's nodes, made in the target document, in a fragment ready to insert. Raises
// HVXException with the parser's reason when the text is not well-formed.
dom::DocumentFragmentPtr NodesFromClipboardText(const dom::DocumentPtr &target, const QString &text);
