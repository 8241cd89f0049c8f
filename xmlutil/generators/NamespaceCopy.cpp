/*
 * Goes through the attributes of source and sets on target those named xmlns or starting with
 * xmlns: that target lacks; nothing happens when either element is null.
 */
#include "xmlutil/generators/NamespaceCopy.h"

void copyNamespaceDeclarations(const dom::ElementPtr &source, const dom::ElementPtr &target)
{
    if (!source || !target)
        return;
    const dom::NamedNodeMapPtr attributes = source->attributes();
    for (long i = 0, n = attributes->length(); i < n; ++i) {
        const dom::NodePtr attribute = attributes->item(i);
        const QString name = attribute->nodeName();
        if (name != u"xmlns" && !name.startsWith(u"xmlns:"))
            continue;
        if (target->getAttribute(name).isNull())
            target->setAttribute(name, attribute->nodeValue());
    }
}
