/*
 * Implements the content model as a tree in which groups own their items by value, so printing and
 * name searches recurse through m_items.
 */
#include "platform/dtdparser/DTDItem.h"

#include <algorithm>

namespace dtd {

DTDItem::DTDItem(Kind kind, QString name, DTDCardinal cardinal)
    : m_kind(kind)
    , m_name(std::move(name))
    , m_cardinal(cardinal)
{}

QString DTDItem::getItemType() const
{
    switch (m_kind) {
    case Kind::Name: return m_name;
    case Kind::Sequence: return QStringLiteral("SEQUENCE");
    case Kind::Choice: return QStringLiteral("CHOICE");
    case Kind::Mixed: return QStringLiteral("MIXED");
    case Kind::Empty: return QStringLiteral("EMPTY");
    case Kind::Any: return QStringLiteral("ANY");
    case Kind::PCData: return QStringLiteral("PCDATA");
    }
    return QString();
}

QString DTDItem::toString() const
{
    QString text;
    switch (m_kind) {
    case Kind::Name: text = m_name; break;
    // EMPTY, ANY and #PCDATA return directly, so a cardinality set on them is not printed.
    case Kind::Empty: return QStringLiteral("EMPTY");
    case Kind::Any: return QStringLiteral("ANY");
    case Kind::PCData: return QStringLiteral("#PCDATA");
    case Kind::Sequence:
    case Kind::Choice:
    case Kind::Mixed: {
        const QChar separator = m_kind == Kind::Sequence ? u',' : u'|';
        text = u'(';
        for (size_t i = 0; i < m_items.size(); ++i) {
            if (i)
                text += separator;
            // Each nested item adds its own suffix: a sequence of a and a ZeroOrMore choice of b
            // and c becomes "(a,(b|c)*)", and the outer suffix follows the last parenthesis.
            text += m_items[i].toString();
        }
        text += u')';
        break;
    }
    }
    return text + cardinalSuffix(m_cardinal);
}

void DTDItem::collectNames(QStringList &names, QSet<QString> &seen) const
{
    if (m_kind == Kind::Name) {
        // The set is shared by the whole recursion while the list keeps the order, so (a,(b,a))
        // yields a, b.
        if (!seen.contains(m_name)) {
            seen.insert(m_name);
            names.append(m_name);
        }
        return;
    }
    for (const DTDItem &item : m_items)
        item.collectNames(names, seen);
}

bool DTDItem::namesAnElement() const
{
    // any_of is false for an empty list, which ends the recursion at EMPTY, ANY and #PCDATA.
    return m_kind == Kind::Name
           || std::any_of(m_items.begin(), m_items.end(), [](const DTDItem &item) { return item.namesAnElement(); });
}

} // namespace dtd
