/*
 * Chooses column types by looking at the values an export would write. fieldTypesOf reads the
 * declared types from a schema, and columnTypes seeds a Survey with them, walks the document once
 * and then settles the type of each column from what the survey saw. Table names are matched
 * exactly as written, while column names are compared in lower case throughout.
 */
#include "xmlutil/generators/ExportColumnTypes.h"

#include "platform/db/Tables.h"
#include "xmlutil/data/MappingSchema.h"
#include "xmlutil/data/XsdValues.h"
#include "xmlutil/generators/ExportCoverage.h"

#include <QDateTime>
#include <QFileInfo>

namespace exportcolumns {

namespace {

// What the values of one column are like.
struct Values
{
    xsdvalues::Kind kind = xsdvalues::Kind::Text;
    QString xsdType;
    qsizetype longest = 0;
    // Starts true, so a column that gets no value keeps its declared type.
    bool allOfType = true;

    void add(const QString &value)
    {
        // Measured even for typed columns, since the length is needed if the column falls back to
        // text. In an integer column, "12" and "n/a" leave allOfType false and longest 3. Once
        // false, allOfType stays false and later values are no longer parsed.
        longest = std::max(longest, value.size());
        if (kind != xsdvalues::Kind::Text && allOfType)
            allOfType = isOfType(value);
    }

    bool isOfType(const QString &value) const
    {
        const QVariant typed = xsdvalues::typedValue(value, kind);
        // A time stamp with a zone would lose it in a column without one.
        return typed.isValid() && (kind != xsdvalues::Kind::DateTime || typed.toDateTime().timeSpec() == Qt::LocalTime);
    }
};

// The values each table's columns get, by the rules of the export's walk: a row's attributes,
// the text of its first child element of each column's name, and its own text in the column
// named like it.
class Survey
{
public:
    Survey(const QHash<QString, QStringList> &tables, bool fromElements, bool fromAttributes, const FieldTypes &fields)
        : m_fromElements(fromElements)
        , m_fromAttributes(fromAttributes)
    {
        for (auto table = tables.cbegin(); table != tables.cend(); ++table) {
            QHash<QString, QString> declared;
            const QHash<QString, QString> &types = fields.value(table.key());
            // The schema may spell a field in another case than the table does, so its names are
            // lowered to match the column lookup below.
            for (auto field = types.cbegin(); field != types.cend(); ++field)
                declared.insert(field.key().toLower(), field.value());
            QHash<QString, Values> &columns = m_values[table.key()];
            for (const QString &column : table.value()) {
                const QString type = declared.value(column.toLower());
                columns.insert(column.toLower(), Values{xsdvalues::kindOf(type), type});
            }
        }
    }

    // Visits the whole tree, so rows nested in other rows or in unrelated elements are found too.
    // The order does not matter, because a column only accumulates a maximum and a yes or no. No
    // entry is added to m_values here, which keeps the reference handed to row valid.
    void walk(const dom::NodePtr &node)
    {
        for (dom::NodePtr child = node->firstChild(); child; child = child->nextSibling()) {
            if (child->nodeType() == dom::NODE_ELEMENT)
                walk(child);
        }
        const auto table = m_values.find(node->nodeName());
        if (table != m_values.end())
            row(dom::ElementPtr(node), table.value());
    }

    const QHash<QString, QHash<QString, Values>> &values() const { return m_values; }

private:
    void row(const dom::ElementPtr &element, QHash<QString, Values> &columns)
    {
        const auto add = [&columns](const QString &column, const QString &value) {
            const auto found = columns.find(column.toLower());
            if (found != columns.end())
                found->add(value);
        };
        if (m_fromElements) {
            // Only the first child of a name counts, ignoring case: with "Al" followed by
            // "Alexander" in one row, the column's longest value is 2 characters.
            QSet<QString> seen;
            for (dom::NodePtr child = element->firstChild(); child; child = child->nextSibling()) {
                if (child->nodeType() == dom::NODE_ELEMENT && !seen.contains(child->nodeName().toLower())) {
                    seen.insert(child->nodeName().toLower());
                    add(child->nodeName(), exportcoverage::ownText(child));
                }
            }
            const QString text = exportcoverage::ownText(element);
            // A child element named like the row has already given that column its value, so the
            // row's own text counts only without one. Blank text is layout between elements.
            if (!seen.contains(element->nodeName().toLower()) && !text.trimmed().isEmpty())
                add(element->nodeName(), text);
        }
        // An attribute and a child element may share a column. Both values are added, so the
        // chosen type fits either.
        if (m_fromAttributes) {
            const dom::NamedNodeMapPtr attributes = element->attributes();
            for (long i = 0; i < attributes->length(); ++i) {
                const dom::AttributePtr attribute(attributes->item(i));
                if (!attribute->isNamespaceDeclaration())
                    add(attribute->name(), attribute->value());
            }
        }
    }

    bool m_fromElements;
    bool m_fromAttributes;
    QHash<QString, QHash<QString, Values>> m_values;
};

} // namespace

FieldTypes fieldTypesOf(const QString &schemaPath)
{
    if (schemaPath.isEmpty() || !QFileInfo(schemaPath).isFile())
        return {};
    FieldTypes fields;
    try {
        const MappingSchema schema(schemaPath);
        for (const MappedElement *element : schema.elements()) {
            QHash<QString, QString> &types = fields[element->name];
            for (const MappedColumn &column : element->columns) {
                // Declared twice with different types: only text holds both.
                const auto known = types.constFind(column.xmlName);
                // A conflict leaves an empty type, and it sticks: after int and then date, a
                // further int differs from the empty entry and stores empty again.
                types.insert(column.xmlName,
                             known == types.cend() || *known == column.xsdType ? column.xsdType : QString());
            }
        }
    } catch (...) {
        return {}; // a schema the export cannot read gives no types: every column is text
    }
    return fields;
}

ColumnTypes columnTypes(const dom::ElementPtr &root, const QHash<QString, QStringList> &tables, bool fromElements,
                        bool fromAttributes, const FieldTypes &fields, const db::ConnectionPtr &connection)
{
    // Without a root no value is added, so declared types stand and the other columns count as
    // short text.
    Survey survey(tables, fromElements, fromAttributes, fields);
    if (root)
        survey.walk(root);
    const bool sqlite = connection->driverName() == QLatin1String("QSQLITE");
    const QString shortText = db::textColumnType(connection);
    ColumnTypes types;
    for (auto table = survey.values().cbegin(); table != survey.values().cend(); ++table) {
        for (auto column = table->cbegin(); column != table->cend(); ++column) {
            const Values &values = column.value();
            const QString type = values.kind != xsdvalues::Kind::Text && values.allOfType
                                     ? xsdvalues::sqlTypeOf(values.xsdType, sqlite)
                                     : db::textColumnType(connection, values.longest);
            // Short text is the default and is left out, so a caller takes an absent column as
            // short text. A text column whose longest value has 300 characters is listed with the
            // long type.
            if (type != shortText)
                types[table.key()].insert(column.key(), type);
        }
    }
    return types;
}

} // namespace exportcolumns
