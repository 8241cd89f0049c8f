// XML to database rows: one row per element whose name is a table, children before parents.
#include "xmlutil/CXmlDom.h"

#include "xmlutil/data/HVRecordSetInfo.h"
#include "xmlutil/data/MapRecordSet.h"
#include "xmlutil/dom/HVUtil.h"
#include "xmlutil/dom/HVXException.h"
#include "xmlutil/generators/ExportCoverage.h"

#include "platform/dom/ComError.h"
#include "platform/dtdparser/DTDParseException.h"

#include <QHash>
#include <QSet>

namespace {

// Numbers elements by name in document order. The key column of an element's row is its
// number; an ancestor-key column named A takes the number of the innermost enclosing A, so a
// child row always points at its own parent's row, however the elements are laid out.
class ExportWalk
{
public:
    ExportWalk(MapRecordSet &tables, bool fromElements, bool fromAttributes, const QString &keyColumn,
               const CXmlDom::RowProgress &progress)
        : m_fromElements(fromElements)
        , m_fromAttributes(fromAttributes)
        , m_keyColumn(keyColumn)
        , m_progress(progress)
    {
        // Only names of tables and of ancestor-key columns are numbered.
        for (const auto &[name, table] : tables) {
            if (!table)
                continue;
            m_tables.insert(QString::fromStdString(name), table);
            m_numbers.insert(QString::fromStdString(name), 0);
            for (const QString &ancestor : table->ancestorKeys())
                m_numbers.insert(ancestor, 0);
        }
    }

    // False when the progress asked to stop.
    bool run(const dom::NodePtr &node)
    {
        if (m_progress)
            m_total = countRows(node);
        return walk(node);
    }

private:
    bool walk(const dom::NodePtr &node)
    {
        const QString name = node->nodeName();
        const auto counted = m_numbers.find(name);
        const int number = counted == m_numbers.end() ? 0 : ++*counted;
        if (number)
            m_open[name].append(number);
        for (dom::NodePtr child = node->firstChild(); child; child = child->nextSibling()) {
            if (child->nodeType() == dom::NODE_ELEMENT && !walk(child))
                return false;
        }
        if (!number)
            return true;
        m_open[name].removeLast();
        HVRecordSetInfo *table = m_tables.value(name);
        if (!table)
            return true;
        for (const QString &ancestor : table->ancestorKeys()) {
            const QList<int> &open = m_open[ancestor];
            if (!open.isEmpty())
                table->setAncestorKeyValue(ancestor, open.last());
        }
        CXmlDom::PopulateRecordSetFromXML(dom::ElementPtr(node), table, m_fromElements, m_fromAttributes, m_keyColumn,
                                          number);
        table->incrementRecordCount();
        return !m_progress || m_progress(++m_rows, m_total);
    }

    qint64 countRows(const dom::NodePtr &node) const
    {
        qint64 rows = m_tables.contains(node->nodeName()) ? 1 : 0;
        for (dom::NodePtr child = node->firstChild(); child; child = child->nextSibling()) {
            if (child->nodeType() == dom::NODE_ELEMENT)
                rows += countRows(child);
        }
        return rows;
    }

    bool m_fromElements;
    bool m_fromAttributes;
    QString m_keyColumn;
    QHash<QString, HVRecordSetInfo *> m_tables;
    QHash<QString, int> m_numbers;
    QHash<QString, QList<int>> m_open;
    CXmlDom::RowProgress m_progress;
    qint64 m_rows = 0;
    qint64 m_total = 0;
};

} // namespace

long CXmlDom::WalkNodeForDBUpdate(dom::NodePtr &node, int, MapRecordSet &tables, bool fieldsFromElements,
                                  bool fieldsFromAttributes, const QString &keyColumn, const RowProgress &progress)
{
    try {
        if (!node)
            throw dom::ComError(E_POINTER);
        if (node->nodeType() == dom::NODE_ELEMENT
            && !ExportWalk(tables, fieldsFromElements, fieldsFromAttributes, keyColumn, progress).run(node))
            return E_ABORT;
        // Every row of the walk reaches its table before the caller commits.
        for (const auto &[name, table] : tables) {
            if (table && table->getRecordSet())
                table->getRecordSet()->flush();
        }
        return 0;
    }
    LEXARA_CATCH_AND_RETHROW
}

long CXmlDom::PopulateRecordSetFromXML(const dom::ElementPtr &element, HVRecordSetInfo *table, bool fieldsFromElements,
                                       bool fieldsFromAttributes, const QString &keyColumn)
{
    try {
        if (table)
            PopulateRecordSetFromXML(element, table, fieldsFromElements, fieldsFromAttributes, keyColumn,
                                     table->getRecordCount() + 1);
        return 0;
    }
    LEXARA_CATCH_AND_RETHROW
}

void CXmlDom::PopulateRecordSetFromXML(const dom::ElementPtr &element, HVRecordSetInfo *table, bool fieldsFromElements,
                                       bool fieldsFromAttributes, const QString &keyColumn, int keyValue)
{
    const db::TableWriterPtr writer = table ? table->getRecordSet() : db::TableWriterPtr();
    if (!writer || !element)
        return;
    if (!writer->supportsAddNew())
        throw HVXException(QStringLiteral("Adding new records into the table is not supported by Database provider"));
    writer->addNew();
    if (!keyColumn.isEmpty() && writer->hasColumn(keyColumn))
        writer->setValue(keyColumn, keyValue);
    if (fieldsFromElements) {
        QSet<int> seen; // the first child of a name gives the column its value
        for (dom::NodePtr child = element->firstChild(); child; child = child->nextSibling()) {
            if (child->nodeType() != dom::NODE_ELEMENT)
                continue;
            const int column = writer->columnIndex(child->nodeName());
            if (column < 0 || seen.contains(column))
                continue;
            seen.insert(column);
            // All of its text, CDATA sections included: its first text node may be a part.
            writer->setValue(column, exportcoverage::ownText(child));
        }
        // The element's own text goes to the column named like it, when the table has one.
        const int own = writer->columnIndex(element->nodeName());
        const QString text = exportcoverage::ownText(element);
        if (own >= 0 && !seen.contains(own) && !text.trimmed().isEmpty())
            writer->setValue(own, text);
    }
    if (fieldsFromAttributes) {
        const dom::NamedNodeMapPtr attributes = element->attributes();
        for (long i = 0; i < attributes->length(); ++i) {
            const dom::AttributePtr attribute(attributes->item(i));
            if (!attribute->isNamespaceDeclaration())
                writer->setValue(attribute->name(), attribute->value());
        }
    }
    table->SetAllAncestorKeyValues();
    // Finished now, not on the next row, so the last row of every table is kept too.
    writer->update();
}

long CXmlDom::PopulateRecordSetFromXMLNodeList(const dom::SelectionPtr &selection, HVRecordSetInfo *, int, int,
                                               const QString &)
{
    long count = 0;
    if (!selection)
        return 0;
    while (selection->nextNode())
        ++count;
    return count;
}
