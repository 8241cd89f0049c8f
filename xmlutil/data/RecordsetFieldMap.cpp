/*
 * Loads the FieldMap elements of a document into a list and indexes them by field name for find.
 * The document is read only in the constructor, which needs a non-null pointer; later changes to
 * it are not seen.
 */
#include "xmlutil/data/RecordsetFieldMap.h"

#include "xmlutil/dom/HVXmlDom.h"

RecordsetFieldMap::RecordsetFieldMap(const dom::DocumentPtr &map)
{
    const dom::NodeListPtr nodes = map->getElementsByTagName(QStringLiteral("FieldMap"));
    bool first = true;
    for (long i = 0; i < nodes->length(); ++i) {
        const dom::ElementPtr element(nodes->item(i));
        FieldMapEntry entry;
        entry.fieldName = element->getAttribute(QStringLiteral("FieldName"));
        entry.xmlName = element->getAttribute(QStringLiteral("XmlName"));
        entry.asElement = element->getAttribute(QStringLiteral("NodeType")) == QLatin1String("Element");
        entry.asText = element->getAttribute(QStringLiteral("ValueType")) == QLatin1String("Text");
        HVXmlDom::GetLongAttribute(element, QStringLiteral("Level"), entry.level);
        // The first entry sets the start value, so levels -3 and -1 give -1 and not the initial 0.
        m_lastLevel = first ? entry.level : std::max(m_lastLevel, entry.level);
        first = false;
        // The size before the append is the index that this entry is about to get.
        if (!m_byField.contains(entry.fieldName))
            m_byField.insert(entry.fieldName, m_entries.size());
        m_entries.append(entry);
    }
}

const FieldMapEntry *RecordsetFieldMap::find(const QString &fieldName) const
{
    const auto it = m_byField.constFind(fieldName);
    return it == m_byField.constEnd() ? nullptr : &m_entries[*it];
}
