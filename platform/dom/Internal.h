#pragma once

// Helpers shared by the layer's sources; not part of the public interface.

#include "platform/dom/ComError.h"
#include "platform/dom/Handles.h"
#include "platform/dom/NodeType.h"

#include <QList>

#include <QByteArray>
#include <QString>
#include <libxml/tree.h>

namespace dom {
class TreeStore;
}

namespace dom::detail {

inline QString toQString(const xmlChar *text)
{
    return text ? QString::fromUtf8(reinterpret_cast<const char *>(text)) : QString();
}

inline const xmlChar *xmlText(const QByteArray &utf8)
{
    return reinterpret_cast<const xmlChar *>(utf8.constData());
}

[[noreturn]] inline void fail(HRESULT hr, const QString &description)
{
    throw ComError(hr, QStringLiteral("dom"), description);
}

inline xmlNode *asNode(xmlAttr *attr)
{
    return reinterpret_cast<xmlNode *>(attr);
}
inline xmlAttr *asAttr(xmlNode *node)
{
    return reinterpret_cast<xmlAttr *>(node);
}

// The prefix of an element or attribute: its namespace's, else one created without a namespace.
QByteArray prefixOf(const xmlNode *node);
// prefix:local, or local.
QByteArray qualifiedNameOf(const xmlNode *node);
// The kind of a libxml2 node, as the wrappers report it.
NodeType nodeTypeOf(const xmlNode *node);
// The children a reader sees: an entity reference shows its entity's content.
xmlNode *firstChildOf(const xmlNode *node);
xmlNode *lastChildOf(const xmlNode *node);
bool isInsideEntity(const xmlNode *node);
// The concatenated character data below a node, entity expansions included.
QString gatherText(const xmlNode *node, bool markDroppedSpace);
QString collapseSpace(const QString &text);

// An empty tree whose names are kept once in its own dictionary, as a parsed one's are.
xmlDoc *emptyTree();

NodeListPtr childListOf(const NodePtr &parent);
NamedNodeMapPtr attributeMapOf(const ElementPtr &element);
NamedNodeMapPtr readOnlyMapOf(QList<NodePtr> nodes);
// The attribute standing for a namespace declaration on an element (null: a removed one).
NodePtr wrapDeclaration(TreeStore *tree, xmlNs *declaration, xmlNode *element);
AttributePtr newDetachedAttribute(TreeStore *tree, const QString &name);
// A copy of a node from any document, made in the target store and not yet inserted.
NodePtr copyInto(TreeStore *target, const NodePtr &node, bool deep);
void checkPrefixFree(const xmlNode *element, const xmlChar *prefix, const xmlChar *uri);
inline constexpr char XmlnsNamespace[] = "http://www.w3.org/2000/xmlns/";
// What Namespaces in XML lets a prefix stand for: "xml" its namespace and no other prefix that
// one; no prefix the namespace of declarations; a prefix (not the default) some namespace.
// prefix is null or empty for the default namespace.
void checkBinding(const xmlChar *prefix, const xmlChar *uri);
void collectElements(xmlNode *node, const QByteArray &name, QList<NodePtr> &found);

// Name checks every creator uses; each throws ComError with a readable description. A name
// is also refused when its parts are longer than the parser reads back.
void checkQualifiedName(const QString &name);
void checkName(const QString &name);
// Text no XML file can hold is refused: a control character other than tab, line feed and
// carriage return, U+FFFE, U+FFFF, or half of a surrogate pair.
void checkCharacters(const QString &text);

// libxml2 answers null when it cannot make a node or a record (memory ran out): the null is
// never kept, the call fails.
[[noreturn]] void failMaking();
template <class T>
T *made(T *result)
{
    if (!result)
        failMaking();
    return result;
}

} // namespace dom::detail
