#pragma once

#include "platform/dtdparser/DTDCardinal.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

namespace dtd {

// One node of an element's content model: a group (sequence, choice, mixed), an element name,
// #PCDATA inside a mixed group, or the whole model EMPTY or ANY. Groups keep their nesting as
// written: (a,(b,c)) and (a,b,c) stay different.
class DTDItem
{
public:
    enum class Kind { Name, Sequence, Choice, Mixed, Empty, Any, PCData };

    explicit DTDItem(Kind kind, QString name = QString(), DTDCardinal cardinal = DTDCardinal::None);

    Kind kind() const { return m_kind; }
    // The element name of a name item; empty for the other kinds.
    const QString &name() const { return m_name; }
    // "SEQUENCE", "CHOICE", "MIXED", "EMPTY", "ANY", "PCDATA", or the element name of a name item.
    QString getItemType() const;
    // The items of a group, in order.
    const std::vector<DTDItem> &getItems() const { return m_items; }
    void addItem(DTDItem item) { m_items.push_back(std::move(item)); }
    DTDCardinal getCardinal() const { return m_cardinal; }
    void setCardinal(DTDCardinal cardinal) { m_cardinal = cardinal; }

    // The model in DTD syntax, such as "(a,(b|c)*)+" or "(#PCDATA|em)*".
    QString toString() const;
    // Appends the element names the model mentions, each once, in order of first appearance.
    void collectNames(QStringList &names, QSet<QString> &seen) const;
    bool namesAnElement() const;

private:
    Kind m_kind;
    QString m_name;
    DTDCardinal m_cardinal;
    std::vector<DTDItem> m_items;
};

} // namespace dtd
