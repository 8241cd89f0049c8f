/*
 * Walks a DTD description upwards from an element, from container to container, and lists the
 * names nearest first. With c inside b and b inside a, asking for c gives b, a.
 */
#include "xmlutil/CXmlDom.h"

#include "platform/dtdparser/DTDParseException.h"
#include "xmlutil/dom/HVUtil.h"
#include "xmlutil/dom/HVXException.h"
#include "xmlutil/generators/DtdDescriptionIndex.h"

#include <QSet>

long CXmlDom::getAllAncestorsFromDTDDom(const dom::DocumentPtr &description, const QString &element, QStringList &names)
{
    try {
        if (!description)
            return 0;
        const auto index = DtdDescriptionIndex::of(description);
        // A recursive model leads back to a name already climbed; the climb ends there.
        QSet<QString> climbed;
        for (const DtdDescriptionIndex::Container *container = index->containerOf(element);
             container && !container->name.isEmpty() && !climbed.contains(container->name);
             container = index->containerOf(container->name)) {
            // Recorded even when the name is not listed, so a container-only step also counts for
            // ending a cycle. The starting element is not recorded: with g and svg inside each
            // other, g gives svg, g.
            climbed.insert(container->name);
            if (!container->containerOnly)
                names.append(container->name);
        }
        return 0;
    }
    LEXARA_CATCH_AND_RETHROW
}

bool CXmlDom::IsElementNodeContainerOnly(const dom::NodePtr &node)
{
    int contents = 0;
    for (dom::NodePtr child = node->firstChild(); child; child = child->nextSibling())
        if (child->nodeType() == dom::NODE_ELEMENT && child->nodeName() == QLatin1String("Content"))
            ++contents;
    // Two direct Content children are enough; one or none gives false.
    return contents > 1;
}
