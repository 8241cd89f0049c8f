/*
 * Turns a node into clipboard text and clipboard text back into nodes. Reading tries the text as a
 * whole document first, then as content inside a holder element, and returns the nodes found as a
 * fragment that belongs to the target document.
 */
#include "views/tree/ClipboardNodes.h"

#include "platform/dom/Document.h"
#include "platform/dom/DocumentFragment.h"
#include "xmlutil/dom/HVXException.h"

namespace {

// The element that holds a run of content while it is parsed.
const QString Holder = QStringLiteral("lexara-clipboard");

bool isPrologOnly(const dom::NodePtr &node)
{
    return node->nodeType() == dom::NODE_DOCUMENT_TYPE
           || (node->nodeType() == dom::NODE_PROCESSING_INSTRUCTION && node->nodeName() == QLatin1String("xml"));
}

dom::DocumentPtr parser()
{
    // Nothing is validated or fetched, so text that names an external DTD is read without it.
    dom::DocumentPtr document = dom::Document::create();
    document->setValidateOnParse(false);
    document->setResolveExternals(false);
    return document;
}

} // namespace

QString ClipboardTextOfNode(const dom::NodePtr &node)
{
    return node ? node->xml() : QString();
}

dom::DocumentFragmentPtr NodesFromClipboardText(const dom::DocumentPtr &target, const QString &text)
{
    dom::NodePtr parent;
    const dom::DocumentPtr whole = parser();
    // A second parser keeps the first one's error available for the message below.
    const dom::DocumentPtr run = parser();
    // One element loads here; two elements side by side, or plain words, load only inside the
    // holder.
    if (whole->loadXML(text))
        parent = whole;
    else if (run->loadXML(QStringLiteral("<%1>%2</%1>").arg(Holder, text)))
        parent = run->documentElement();
    else {
        // The holder is ours; an error that names it says less than the whole text's error.
        const QString runReason = run->parseError().reason;
        const QString reason = runReason.contains(Holder) ? whole->parseError().reason : runReason;
        throw HVXException(QStringLiteral("The clipboard text is not well-formed XML:\n%1").arg(reason.trimmed()));
    }
    dom::DocumentFragmentPtr fragment = target->createDocumentFragment();
    for (dom::NodePtr child = parent->firstChild(); child; child = child->nextSibling()) {
        // importNode makes a deep copy, so the child stays in its place and nextSibling still
        // leads on.
        if (!isPrologOnly(child))
            fragment->appendChild(target->importNode(child, true));
    }
    return fragment;
}
