#pragma once

#include "platform/dom/Dom.h"

#include <QHash>

// Turns "Map" elements into the templates of a stylesheet: one template per mapped source
// pattern, the target element or attribute inside it, apply-templates calls following the
// nesting of the maps. Templates are found by their match pattern in a table, never by a query.
class MapToXslt
{
public:
    // The stylesheet is the document element of doc; its existing templates are known by match.
    explicit MapToXslt(const dom::DocumentPtr &doc);

    // Converts one node and its descendants with context as the place of the calls.
    void walk(const dom::NodePtr &node, const dom::ElementPtr &context);

private:
    static bool copiesTextAfterAttributes(const dom::ElementPtr &map, const dom::ElementPtr &target);
    dom::ElementPtr convertMap(const dom::ElementPtr &map, const dom::ElementPtr &context);
    dom::ElementPtr makeTarget(const QString &targetName, const QString &targetKind, const QString &sourceName,
                               const QString &sourceKind, bool hasChildren);

    dom::DocumentPtr m_doc;
    dom::ElementPtr m_stylesheet;
    QHash<QString, dom::ElementPtr> m_templates;
};
