/*
 * Gives text, CDATA sections and comments string access to their content; reads and writes go
 * through the node value in Node, so no text is held here.
 */
#pragma once

#include "platform/dom/Node.h"

namespace dom {

// Text, CDATA sections and comments (IXMLDOMCharacterData).
class CharacterData : public Node
{
public:
    CharacterData(TreeStore *tree, _xmlNode *node) : Node(tree, node) {}

    QString data() const { return nodeValue(); }
    void setData(const QString &data) { setNodeValue(data); }
    // Counts UTF-16 units: a character beyond U+FFFF counts as two.
    long length() const { return static_cast<long>(nodeValue().size()); }
    void appendData(const QString &data) { setNodeValue(nodeValue() + data); }
};

class Text : public CharacterData
{
public:
    using CharacterData::CharacterData;
};

class CDATASection : public Text
{
public:
    using Text::Text;
};

class Comment : public CharacterData
{
public:
    using CharacterData::CharacterData;
};

} // namespace dom
