// Record set rows as XML: the plain form and the field-map form with nested groups.
#include "xmlutil/CXmlDom.h"

#include "platform/db/ValueText.h"
#include "xmlutil/data/RecordsetFieldMap.h"
#include "xmlutil/dom/HVUtil.h"
#include "xmlutil/dom/HVXException.h"
#include "xmlutil/dom/HVXmlDom.h"

#include "platform/dom/ComError.h"
#include "platform/dom/HugePageHeap.h"
#include "platform/dom/TextElementWriter.h"
#include "platform/dtdparser/DTDParseException.h"

#include <QHash>
#include <algorithm>
#include <optional>

namespace {

// Called inside the try blocks of both record set forms, so a missing document leaves through the
// same handler as their other errors.
void requireDocument(const dom::DocumentPtr &doc)
{
    if (!doc)
        throw dom::ComError(E_POINTER);
}

// Declaration, header comment, optional stylesheet instruction and the root element.
dom::ElementPtr startRecordDocument(const dom::DocumentPtr &doc, const QString &rootName, int stylesheet,
                                    const QString &stylesheetHref = QString())
{
    HVXmlDom::AddVersionPI(doc);
    doc->appendChild(doc->createComment(CXmlDom::headerComment()));
    // The default reference uses the root name as given, while the element below uses the repaired
    // one: "My Rows" refers to "My Rows.xsl" but creates the element MyRows.
    if (stylesheet)
        HVXmlDom::AppendStylesheetPINode(doc,
                                         stylesheetHref.isEmpty() ? rootName + QStringLiteral(".xsl") : stylesheetHref);
    const dom::ElementPtr root = doc->createElement(CXmlDom::correctIfInvalidName(rootName));
    doc->appendChild(root);
    doc->setPreserveWhiteSpace(true);
    return root;
}

// A value XML cannot carry (NUL and the other control characters it forbids) stops the import
// with its field and record named; it would reach the document cut short or unreadable.
void requireXmlText(const QString &text, const QString &field, qint64 record)
{
    // Tab, line feed and carriage return are the only characters below U+0020 that pass. The code
    // is padded to four digits and put in upper case, so a vertical tab is reported as U+000B.
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != 0x9 && u != 0xA && u != 0xD) || u == 0xFFFE || u == 0xFFFF)
            throw HVXException(QStringLiteral("The value of the field '%1' in record %2 holds the character U+%3, "
                                              "which XML cannot hold")
                                   .arg(field)
                                   .arg(record)
                                   .arg(QStringLiteral("%1").arg(int(u), 4, 16, QLatin1Char('0')).toUpper()));
    }
}

// Null in gives null out, so place can climb several levels without testing each step.
dom::ElementPtr parentElementOf(const dom::NodePtr &node)
{
    return node ? dom::ElementPtr(node->parentNode()) : dom::ElementPtr();
}

// The field-map form. Group elements are found again among the children of the element they
// would be placed under, so a value that repeats in another group never files rows there.
class FieldMapWriter
{
public:
    // The map is kept by reference and has to outlive the writer. Rows start below the root, and
    // grouping is on as soon as one entry has a level other than the last.
    FieldMapWriter(const dom::DocumentPtr &doc, const dom::ElementPtr &root, const QString &recordName,
                   const RecordsetFieldMap &map)
        : m_doc(doc)
        , m_root(root)
        , m_recordName(CXmlDom::correctIfInvalidName(recordName))
        , m_map(map)
        , m_parent(root)
        , m_grouped(std::any_of(map.entries().begin(), map.entries().end(),
                                [&](const FieldMapEntry &entry) { return entry.level != map.lastLevel(); }))
    {
        // Repaired once per field: the repair is far dearer than making a node.
        const QList<FieldMapEntry> &entries = map.entries();
        for (qsizetype i = 0; i < entries.size(); ++i) {
            m_attributeNames.append(entries[i].asElement ? QString()
                                                         : CXmlDom::correctIfInvalidName(entries[i].xmlName));
            // Without groups an element goes into the record; unless an attribute entry after it
            // is set on it, it needs no handle and is written straight in.
            const bool straight =
                !m_grouped && entries[i].asElement && (i + 1 == entries.size() || entries[i + 1].asElement);
            // The index counts only the names handed to the text writer, not the entries. Without
            // groups, the entries element, attribute, element give -1, -1, 0: the first needs a
            // handle for the attribute after it, and the third is the writer's first name.
            m_writerIndex.append(straight ? int(m_writerNames.size()) : -1);
            if (straight)
                m_writerNames.append(entries[i].xmlName);
        }
    }

    // Writes the entries in map order, each placed relative to the one before; fieldOfEntry holds
    // the record set column for each entry at the same index. The parent and level left by one row
    // are where the next row starts, so rows have to go through the same writer in sequence.
    void writeRow(const db::RecordSet &records, const QList<int> &fieldOfEntry)
    {
        if (!m_writer && !m_writerNames.isEmpty())
            m_writer.emplace(m_doc, m_writerNames);
        dom::ElementPtr record;
        bool first = true;
        for (qsizetype i = 0; i < m_map.entries().size(); ++i) {
            const FieldMapEntry &entry = m_map.entries()[i];
            const QVariant &value = records.value(fieldOfEntry[i]);
            // A null becomes an empty text here and its entry is still written, while the plain
            // form leaves null fields out.
            const QString text = value.isNull() ? QString() : CXmlDom::GetTextValueFromVariant(value);
            requireXmlText(text, entry.fieldName, records.position() + 1);
            if (m_writerIndex[i] >= 0) {
                // Straight entries exist only without groups, where every entry is on the last
                // level, so the first entry of a row always opens its record.
                if (first) {
                    record = m_doc->createElement(m_recordName);
                    m_root->appendChild(record);
                }
                // The last argument is true for the entries that makeNode would write as a CDATA
                // section.
                m_writer->append(record, m_writerIndex[i], text, !entry.asText);
                m_parent = record;
                first = false;
                m_level = entry.level;
                continue;
            }
            const dom::NodePtr node = makeNode(entry, m_attributeNames[i], text);
            // A record element is opened only when the row's first entry is on the last level. A
            // map that starts with a group field has none: its values go below the group elements,
            // and record stays null for the whole row.
            if (first && entry.level == m_map.lastLevel()) {
                record = m_doc->createElement(m_recordName);
                m_root->appendChild(record);
                if (entry.asElement) {
                    record->appendChild(node);
                    // The new element becomes the parent, so an attribute entry that follows is
                    // set on it and not on the record.
                    m_parent = dom::ElementPtr(node);
                } else {
                    record->setAttributeNode(dom::AttributePtr(node));
                    m_parent = record;
                }
            } else {
                m_parent = place(node, text, entry, record);
            }
            first = false;
            m_level = entry.level;
        }
    }

private:
    // The node is made before its place is known. If place then finds an existing group element,
    // the new one is dropped without ever being attached.
    dom::NodePtr makeNode(const FieldMapEntry &entry, const QString &attributeName, const QString &text)
    {
        if (!entry.asElement) {
            const dom::AttributePtr attribute = m_doc->createAttribute(attributeName);
            attribute->setValue(text);
            return attribute;
        }
        const dom::ElementPtr element = m_doc->createElement(entry.xmlName);
        if (entry.asText)
            element->appendChild(m_doc->createTextNode(text));
        else
            element->appendChild(m_doc->createCDATASection(text));
        return element;
    }

    // Returns the element that the next entry is placed against. An attribute is set on the
    // current parent and leaves it as it is; an element is placed by comparing its level with that
    // of the entry before it.
    dom::ElementPtr place(const dom::NodePtr &node, const QString &text, const FieldMapEntry &entry,
                          const dom::ElementPtr &record)
    {
        // append answers null when it had nothing to append to, and that null becomes the parent;
        // the next call stops here.
        if (!m_parent)
            throw dom::ComError(E_POINTER);
        const dom::AttributePtr attribute(node);
        if (attribute) {
            m_parent->setAttributeNode(attribute);
            return m_parent;
        }
        const dom::ElementPtr element(node);
        const QString groupText = entry.asText ? text : QString();
        const bool last = entry.level == m_map.lastLevel();
        dom::ElementPtr target;
        if (entry.level == m_level) {
            // On the last level an element stays inside this row's record element.
            target = last && m_parent == record ? record : parentElementOf(m_parent);
            // Values on the last level are appended without a lookup, so two fields with equal
            // names and texts both stay in the row.
            if (last)
                return append(target, element, groupText);
            if (find(target, element->nodeName(), groupText))
                return m_parent;
            return append(target, element, groupText);
        }
        if (entry.level > m_level) {
            // One level deeper means directly inside the element written last.
            target = m_parent;
        } else {
            // Climbs past the element written last and then one more step for each level between.
            // From level 2 back to level 1 that is two steps, from the value to its group and on
            // to the group's parent, where a group with the same text is looked up.
            target = m_parent;
            for (long up = m_level - entry.level + 1; up > 0 && target; --up)
                target = parentElementOf(target);
        }
        if (const dom::ElementPtr found = find(target, element->nodeName(), groupText))
            return found;
        return append(target, element, groupText);
    }

    // The parent's address keeps equal groups under different parents apart, so an element must
    // keep its address while the writer is in use. NUL can separate the parts because
    // requireXmlText has already refused any value that contains it.
    static QString groupKey(const dom::ElementPtr &parent, const QString &name, const QString &text)
    {
        return QString::number(reinterpret_cast<quintptr>(parent.get())) + QChar(0) + name + QChar(0) + text;
    }

    dom::ElementPtr find(const dom::ElementPtr &parent, const QString &name, const QString &text) const
    {
        return parent ? m_groups.value(groupKey(parent, name, text)) : dom::ElementPtr();
    }

    dom::ElementPtr append(const dom::ElementPtr &parent, const dom::ElementPtr &element, const QString &text)
    {
        if (!parent)
            return {};
        parent->appendChild(element);
        // With every field on one level nothing is ever looked up: a large import keeps no keys.
        if (m_grouped) {
            // The first element with a key stays the one that is found; a later equal one is in
            // the document but never replaces it here.
            const QString key = groupKey(parent, element->nodeName(), text);
            if (!m_groups.contains(key))
                m_groups.insert(key, element);
        }
        return element;
    }

    dom::DocumentPtr m_doc;
    dom::ElementPtr m_root;
    QString m_recordName;
    // Not a copy; see the constructor.
    const RecordsetFieldMap &m_map;
    dom::ElementPtr m_parent; // carried from row to row

    bool m_grouped;               // some fields make group elements
    QStringList m_attributeNames; // per entry mapped to an attribute
    QList<int> m_writerIndex;     // per entry written straight into the record, else -1
    QStringList m_writerNames;
    std::optional<dom::TextElementWriter> m_writer;
    // Level of the entry written last, also across rows; 0 before the first, so an entry with a
    // level above 0 goes directly below the root.
    long m_level = 0;
    // Group elements by groupKey, kept for the life of the writer so that a group can be found
    // again after rows of other groups.
    QHash<QString, dom::ElementPtr> m_groups;
};

// What a record set's tree takes, about: an element and a text node per value, a row element
// per record.
qint64 expectedTreeBytes(const db::RecordSet &records)
{
    // An estimate, not a limit. 1000 records of 4 fields give 1000 * 5 * 280 = 1,400,000 bytes; a
    // negative record count is taken as 0. The count is widened before multiplying, so a large
    // import does not overflow an int.
    constexpr qint64 BytesPerNode = 280;
    return qint64(qMax<qsizetype>(records.recordCount(), 0)) * (records.fields().size() + 1) * BytesPerNode;
}

} // namespace

// Drops everything before the first ASCII letter and all spaces and tabs after it, then checks the
// rest: "2nd Row" becomes "ndRow" and "_id" becomes "id". A text without such a letter, like
// "123", or one that still fails the check becomes "InvalidName". Different texts can therefore
// end in the same name, as "A B" and "AB" do.
QString CXmlDom::correctIfInvalidName(const QString &text)
{
    QString name;
    bool started = false;
    for (QChar c : text) {
        if (!started) {
            started = c.unicode() < 128 && c.isLetter();
            if (!started)
                continue;
        }
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t'))
            name += c;
    }
    return !name.isEmpty() && HVXmlDom::IsNameValid(name) ? name : QStringLiteral("InvalidName");
}

QString CXmlDom::GetTextValueFromVariant(const QVariant &value)
{
    return db::lexicalText(value);
}

// Reads from the record set's current position to its end without rewinding, and leaves it at the
// end. Only the value 1 selects elements; any other gives attributes.
long CXmlDom::CreateXMLFromRecordSet(dom::DocumentPtr &doc, const QString &rootName, const QString &recordName,
                                     const db::RecordSetPtr &records, int fieldsAsElements, int stylesheet)
{
    try {
        requireDocument(doc);
        if (!records)
            throw dom::ComError(E_POINTER);
        const dom::HugePageHeap heap(expectedTreeBytes(*records));
        const dom::ElementPtr root = startRecordDocument(doc, rootName, stylesheet);
        const QString record = correctIfInvalidName(recordName);
        QStringList names;
        // Kept in field order, since the index of a name is also the column its value is read
        // from.
        for (const db::Field &field : records->fields())
            names.append(correctIfInvalidName(field.name));
        const bool asElements = fieldsAsElements == 1;
        std::optional<dom::TextElementWriter> fields;
        for (; !records->isEOF(); records->moveNext()) {
            if (asElements && !fields)
                fields.emplace(doc, names);
            const dom::ElementPtr row = doc->createElement(record);
            for (int f = 0; f < names.size(); ++f) {
                const QVariant &value = records->value(f);
                if (value.isNull())
                    continue;
                const QString text = GetTextValueFromVariant(value);
                // Checked before the row is attached below, so a refused value leaves no part of
                // its row in the document; the rows before it remain.
                requireXmlText(text, records->fields()[f].name, records->position() + 1);
                if (asElements) {
                    fields->append(row, f, text);
                } else if (!row->getAttributeNode(names[f])) {
                    // Reached only when the row has no attribute of that name yet. Repaired names
                    // can coincide, and setting the attribute again would replace the first value.
                    row->setAttribute(names[f], text);
                }
            }
            root->appendChild(row);
        }
        return 0;
    }
    LEXARA_CATCH_AND_RETHROW
}

// Writes through one FieldMapWriter for all rows, starting at the record set's current position.
// An empty field map is no error: the document then holds only its heading and an empty root.
long CXmlDom::CreateXMLFromRecordSet(dom::DocumentPtr &doc, const QString &rootName, const QString &recordName,
                                     const db::RecordSetPtr &records, const dom::DocumentPtr &fieldMap, int stylesheet,
                                     const RowProgress &progress, const QString &stylesheetHref)
{
    try {
        requireDocument(doc);
        if (!records || !fieldMap)
            throw dom::ComError(E_POINTER);
        const dom::HugePageHeap heap(expectedTreeBytes(*records));
        const dom::ElementPtr root = startRecordDocument(doc, rootName, stylesheet, stylesheetHref);
        const RecordsetFieldMap map(fieldMap);
        if (map.entries().isEmpty())
            return 0;
        // Fields are resolved before the first row, so a name missing from the record set stops
        // the import while the root is still empty.
        QList<int> fieldOfEntry;
        for (const FieldMapEntry &entry : map.entries()) {
            const int index = records->fieldIndex(entry.fieldName);
            if (index < 0)
                throw HVXException(QStringLiteral("The record set has no field named '%1'").arg(entry.fieldName));
            fieldOfEntry.append(index);
        }
        FieldMapWriter writer(doc, root, recordName, map);
        // An unknown count, reported as a negative number, reaches the progress as 0, so the
        // progress must not divide by it unchecked.
        const qint64 total = qMax<qint64>(records->recordCount(), 0);
        for (qint64 done = 0; !records->isEOF(); records->moveNext()) {
            writer.writeRow(*records, fieldOfEntry);
            // Asked after the row is written: on a stop that row stays in the document, the record
            // set still stands on it, and the caller gets E_ABORT instead of an exception.
            if (progress && !progress(++done, total))
                return E_ABORT;
        }
        return 0;
    }
    LEXARA_CATCH_AND_RETHROW
}

// Puts deep copies of both root elements, the first one in front, below a new root; the two
// sources keep their content. The root name is used without repair, so it has to be a valid XML
// name already.
long CXmlDom::MergeRecordSetXMLDocs(const dom::DocumentPtr &first, const dom::DocumentPtr &second,
                                    const QString &rootName, dom::DocumentPtr &doc)
{
    try {
        if (!first || !second || !first->documentElement() || !second->documentElement())
            throw dom::ComError(E_POINTER);
        if (!doc)
            HVXmlDom::CreateDOMDocument(doc);
        HVXmlDom::AddVersionPI(doc);
        doc->appendChild(doc->createComment(headerComment()));
        const dom::ElementPtr root = doc->createElement(rootName);
        doc->appendChild(root);
        root->appendChild(doc->importNode(first->documentElement(), true));
        root->appendChild(doc->importNode(second->documentElement(), true));
        return 0;
    }
    LEXARA_CATCH_AND_RETHROW
}

// Removes the plain space character only; tabs and line breaks stay.
QString CXmlDom::removeSpace(QString text)
{
    return text.remove(QLatin1Char(' '));
}

// Takes at most one apostrophe from each end, and each end is tested by itself: 'abc loses its
// only one and ''a'' becomes 'a'. Double quotes are left alone. For a text that is a single
// apostrophe the first step leaves nothing, and the second then finds nothing to cut.
QString CXmlDom::removeQuotes(QString text)
{
    if (text.startsWith(QLatin1Char('\'')))
        text.remove(0, 1);
    if (text.endsWith(QLatin1Char('\'')))
        text.chop(1);
    return text;
}
