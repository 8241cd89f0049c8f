/*
 * Finds values that an export into tables would lose. unplacedValues runs a Survey that is at any
 * moment either outside all rows, where it only looks for rows, or inside one, where attributes,
 * text and child elements are checked against the row's columns. The two modes call each other as
 * the tree nests, and the losses gather in one list. namesWithText is a separate walk that shares
 * the same notion of text. Table names match exactly, column names without regard to case.
 */
#include "xmlutil/generators/ExportCoverage.h"

namespace exportcoverage {

namespace {

bool isBlank(const QString &text)
{
    for (QChar c : text) {
        if (!c.isSpace())
            return false;
    }
    return true;
}

// Namespace declarations carry no data, so an element with nothing but xmlns attributes counts as
// having none.
bool hasAttributes(const dom::NodePtr &element)
{
    const dom::NamedNodeMapPtr attributes = element->attributes();
    for (long i = 0; i < attributes->length(); ++i) {
        if (!dom::AttributePtr(attributes->item(i))->isNamespaceDeclaration())
            return true;
    }
    return false;
}

bool hasChildElements(const dom::NodePtr &element)
{
    for (dom::NodePtr child = element->firstChild(); child; child = child->nextSibling()) {
        if (child->nodeType() == dom::NODE_ELEMENT)
            return true;
    }
    return false;
}

bool containsColumn(const QStringList &columns, const QString &name)
{
    return columns.contains(name, Qt::CaseInsensitive);
}

class Survey
{
public:
    Survey(const QHash<QString, QStringList> &tables, bool fromElements, bool fromAttributes)
        : m_tables(tables)
        , m_fromElements(fromElements)
        , m_fromAttributes(fromAttributes)
    {}

    // Elements above every row: nothing of theirs is exported, their rows below are looked at.
    void outside(const dom::NodePtr &node)
    {
        // Handing itself on as the callback carries the search down through any depth until a
        // table name turns up.
        rowsOrElse(node, [this](const dom::NodePtr &child) { outside(child); });
    }

    void row(const dom::NodePtr &element)
    {
        const QString name = element->nodeName();
        // A row is entered only under a name found in m_tables, so the columns are those of an
        // existing entry.
        const QStringList &columns = m_tables[name];
        if (m_fromAttributes)
            attributesOf(element, columns, name);
        // The column named like the element holds its text, unless an attribute took it.
        if (m_fromElements && !isBlank(ownText(element))
            && (!containsColumn(columns, name) || (m_fromAttributes && element->attributes()->getNamedItem(name))))
            note(QStringLiteral("the text of '%1'").arg(name));
        QSet<QString> taken;
        for (dom::NodePtr child = element->firstChild(); child; child = child->nextSibling()) {
            if (child->nodeType() != dom::NODE_ELEMENT)
                continue;
            const QString childName = child->nodeName();
            // The order of these tests matters. A child named like both a table and a column is a
            // row of its own, not a field. With element fields off, its values are left out on
            // purpose, so only the rows below it are of interest.
            if (m_tables.contains(childName))
                row(child);
            else if (!m_fromElements)
                outside(child);
            else if (containsColumn(columns, childName))
                field(child, name, taken);
            else
                inner(child, name);
        }
    }

    QStringList found() const { return m_found; }

private:
    void attributesOf(const dom::NodePtr &element, const QStringList &columns, const QString &rowName)
    {
        const dom::NamedNodeMapPtr attributes = element->attributes();
        for (long i = 0; i < attributes->length(); ++i) {
            const dom::AttributePtr attribute(attributes->item(i));
            if (!attribute->isNamespaceDeclaration() && !containsColumn(columns, attribute->name()))
                note(QStringLiteral("the attribute '%1' of '%2'").arg(attribute->name(), rowName));
        }
    }

    // A child named like a column gives the column its text, once per row; anything more in it
    // has no place.
    void field(const dom::NodePtr &child, const QString &rowName, QSet<QString> &taken)
    {
        const QString name = child->nodeName();
        if (hasAttributes(child))
            note(QStringLiteral("the attributes of '%1' inside '%2'").arg(name, rowName));
        if (hasChildElements(child)) {
            // Elements nested in a field have no column of their own, so they are examined as rows
            // or as lost values.
            below(child, rowName);
            return;
        }
        // The first field takes the column even when it is blank. A later one is reported only if
        // it has text, as a blank one loses nothing: two filled "tel" children in a "person" give
        // "every 'tel' after the first in one 'person'".
        if (taken.contains(name) && !isBlank(ownText(child)))
            note(QStringLiteral("every '%1' after the first in one '%2'").arg(name, rowName));
        taken.insert(name);
    }

    // An element inside a row that is neither a column nor a row of its own: its values are lost.
    void inner(const dom::NodePtr &element, const QString &rowName)
    {
        const QString name = element->nodeName();
        if (hasAttributes(element))
            note(QStringLiteral("the attributes of '%1' inside '%2'").arg(name, rowName));
        if (!isBlank(ownText(element)))
            note(QStringLiteral("the text of '%1' inside '%2'").arg(name, rowName));
        // The row's name is passed down unchanged, so a loss several levels deep is still reported
        // against the row around it.
        below(element, rowName);
    }

    void below(const dom::NodePtr &element, const QString &rowName)
    {
        // A row found below starts afresh with its own name and columns; the other elements stay
        // with the current row.
        rowsOrElse(element, [&](const dom::NodePtr &child) { inner(child, rowName); });
    }

    // Each child element named like a table is a row; every other goes to `other`.
    template <class Other>
    void rowsOrElse(const dom::NodePtr &node, Other other)
    {
        for (dom::NodePtr child = node->firstChild(); child; child = child->nextSibling()) {
            if (child->nodeType() != dom::NODE_ELEMENT)
                continue;
            if (m_tables.contains(child->nodeName()))
                row(child);
            else
                other(child);
        }
    }

    void note(const QString &what)
    {
        // Keeps the order of first appearance while a thousand rows with the same loss yield one
        // entry.
        if (!m_found.contains(what))
            m_found.append(what);
    }

    // Held by reference, so the caller's tables must outlive the survey. unplacedValues creates
    // and uses it within one call.
    const QHash<QString, QStringList> &m_tables;
    bool m_fromElements;
    bool m_fromAttributes;
    QStringList m_found;
};

void collectNamesWithText(const dom::NodePtr &node, const QSet<QString> &names, QSet<QString> &found)
{
    for (dom::NodePtr child = node->firstChild(); child; child = child->nextSibling()) {
        if (child->nodeType() != dom::NODE_ELEMENT)
            continue;
        const QString name = child->nodeName();
        if (names.contains(name) && !found.contains(name) && !isBlank(ownText(child)))
            found.insert(name);
        // Goes on even below an element whose name is already found, since other wanted names may
        // lie deeper.
        collectNamesWithText(child, names, found);
    }
}

} // namespace

// Text inside child elements is not included: <p>a<b>c</b>d</p> gives "ad" for p. Entity
// references count, as their text belongs to the element itself.
QString ownText(const dom::NodePtr &element)
{
    QString text = QStringLiteral(""); // an element without text holds an empty one, not none
    for (dom::NodePtr child = element->firstChild(); child; child = child->nextSibling()) {
        switch (child->nodeType()) {
        case dom::NODE_TEXT:
        case dom::NODE_CDATA_SECTION:
        case dom::NODE_ENTITY_REFERENCE: text += child->text(); break;
        default: break;
        }
    }
    return text;
}

QSet<QString> namesWithText(const dom::ElementPtr &root, const QSet<QString> &names)
{
    QSet<QString> found;
    if (root) {
        // The root is tested here because the recursive walk looks only at the children of the
        // node it is given.
        if (names.contains(root->nodeName()) && !isBlank(ownText(root)))
            found.insert(root->nodeName());
        collectNamesWithText(root, names, found);
    }
    return found;
}

QStringList unplacedValues(const dom::ElementPtr &root, const QHash<QString, QStringList> &tables, bool fromElements,
                           bool fromAttributes)
{
    if (!root)
        return {};
    Survey survey(tables, fromElements, fromAttributes);
    // The root can itself be a row, and outside would look only at what lies beneath it.
    if (tables.contains(root->nodeName()))
        survey.row(root);
    else
        survey.outside(root);
    return survey.found();
}

} // namespace exportcoverage
