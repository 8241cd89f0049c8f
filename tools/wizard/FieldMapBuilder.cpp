/*
 * Turns grid rows into an XML field map with a nesting level per row, and collects the names to
 * sort by. A numbered row states its own level; a Last Level row goes one deeper than the nearest
 * numbered row above it, so the result depends on row order.
 */
#include "tools/wizard/FieldMapBuilder.h"

#include "xmlutil/dom/HVXmlDom.h"

int leadingLevel(const QString &levelText)
{
    qsizetype digits = 0;
    while (digits < levelText.size() && levelText.at(digits).isDigit())
        ++digits;
    return digits ? levelText.left(digits).toInt() : 0;
}

QStringList buildFieldMap(const QList<FieldMapRow> &rows, dom::DocumentPtr &map)
{
    map = dom::DocumentPtr();
    HVXmlDom::CreateDOMDocument(map);
    HVXmlDom::AddVersionPI(map);
    const dom::ElementPtr root = map->createElement(QStringLiteral("RecordsetToXMLMap"));
    map->appendChild(root);
    QStringList sortFields;
    long nextLevel = 0;
    for (const FieldMapRow &row : rows) {
        const dom::ElementPtr entry = map->createElement(QStringLiteral("FieldMap"));
        root->appendChild(entry);
        // Rows of levels 1, 2, Last, Last get 1, 2, 3, 3, and the first two names are returned;
        // without a numbered row above it, a Last Level row gets 0.
        long level = nextLevel;
        if (row.level != LastLevelText) {
            level = leadingLevel(row.level);
            nextLevel = level + 1;
            sortFields.append(row.fieldName);
        }
        const bool attribute = row.nodeType == QLatin1String("Attribute");
        HVXmlDom::SetStringAttribute(entry, QStringLiteral("FieldName"), row.fieldName, 0);
        HVXmlDom::SetStringAttribute(entry, QStringLiteral("XmlName"), row.xmlName, 0);
        HVXmlDom::SetStringAttribute(entry, QStringLiteral("NodeType"), row.nodeType, 0);
        // An attribute is written as Text whatever the row says, since XML allows no CDATA section
        // in an attribute value.
        HVXmlDom::SetStringAttribute(entry, QStringLiteral("ValueType"),
                                     attribute ? QStringLiteral("Text") : row.valueType, 0);
        HVXmlDom::SetLongAttribute(entry, QStringLiteral("Level"), level);
    }
    return sortFields;
}
