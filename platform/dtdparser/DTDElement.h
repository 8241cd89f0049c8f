#pragma once

#include "platform/dtdparser/DTDItem.h"
#include "platform/dtdparser/MapList.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace dtd {

// An element type: its content model (absent when only an attribute list names the element)
// and its attributes.
class DTDElement
{
public:
    explicit DTDElement(QString name) : m_name(std::move(name)) {}

    const QString &getName() const { return m_name; }
    // Null when the DTD declares attributes for the element but not the element itself.
    const DTDItem *getContent() const { return m_content ? &*m_content : nullptr; }
    bool isDeclared() const { return m_content.has_value(); }
    void setContent(DTDItem content) { m_content = std::move(content); }

    const MapList &getAttributes() const { return m_attributes; }
    MapList &attributes() { return m_attributes; }

    // True when the content model names an element at any depth or an attribute is declared.
    bool ExistsChildrenOrAttributes() const;
    // The element names of the content model, each once, in order of first appearance.
    QStringList getChildNames() const;

private:
    QString m_name;
    std::optional<DTDItem> m_content;
    MapList m_attributes;
};

} // namespace dtd
