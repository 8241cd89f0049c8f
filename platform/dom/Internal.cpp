/*
 * Answers questions about raw libxml2 nodes and checks names and text before they go into a tree.
 * The child functions hide how libxml2 stores entity references, and text gathering walks the tree
 * through them. The checks share one scan for forbidden characters and report failure by throwing
 * through fail(), so a caller that gets control back can go on with the value.
 */
#include "platform/dom/Internal.h"

#include "platform/dom/TreeStore.h"

#include <libxml/entities.h>
#include <libxml/parserInternals.h>
#include <libxml/valid.h>

namespace dom::detail {

QByteArray prefixOf(const xmlNode *node)
{
    // A namespace without a prefix is the default one and gives an empty result. The store is
    // asked only when the node has no namespace at all.
    if (node->ns)
        return node->ns->prefix ? QByteArray(reinterpret_cast<const char *>(node->ns->prefix)) : QByteArray();
    return TreeStore::of(node)->unboundPrefix(node);
}

QByteArray qualifiedNameOf(const xmlNode *node)
{
    const QByteArray prefix = prefixOf(node);
    const QByteArray local(reinterpret_cast<const char *>(node->name));
    return prefix.isEmpty() ? local : prefix + ':' + local;
}

NodeType nodeTypeOf(const xmlNode *node)
{
    switch (node->type) {
    case XML_ELEMENT_NODE: return NODE_ELEMENT;
    case XML_ATTRIBUTE_NODE: return NODE_ATTRIBUTE;
    case XML_TEXT_NODE: return NODE_TEXT;
    case XML_CDATA_SECTION_NODE: return NODE_CDATA_SECTION;
    case XML_ENTITY_REF_NODE: return NODE_ENTITY_REFERENCE;
    case XML_ENTITY_DECL: return NODE_ENTITY;
    case XML_PI_NODE: return NODE_PROCESSING_INSTRUCTION;
    case XML_COMMENT_NODE: return NODE_COMMENT;
    case XML_DOCUMENT_NODE: return NODE_DOCUMENT;
    case XML_DTD_NODE: return NODE_DOCUMENT_TYPE;
    case XML_DOCUMENT_FRAG_NODE: return NODE_DOCUMENT_FRAGMENT;
    case XML_NOTATION_NODE: return NODE_NOTATION;
    // Other libxml2 kinds, such as attribute declarations in a DTD, have no wrapper type.
    default: return NODE_INVALID;
    }
}

xmlNode *firstChildOf(const xmlNode *node)
{
    switch (node->type) {
    case XML_ENTITY_REF_NODE:
        // A reference's `children` points to the entity's declaration, and the content hangs below
        // that. An undeclared entity has no declaration, so the reference shows no children.
        return node->children && node->children->type == XML_ENTITY_DECL ? node->children->children : nullptr;
    case XML_ELEMENT_NODE:
    case XML_ATTRIBUTE_NODE:
    case XML_DOCUMENT_NODE:
    case XML_DOCUMENT_FRAG_NODE:
    case XML_ENTITY_DECL: return node->children;
    default: return nullptr;
    }
}

xmlNode *lastChildOf(const xmlNode *node)
{
    if (node->type == XML_ENTITY_REF_NODE)
        return node->children && node->children->type == XML_ENTITY_DECL ? node->children->last : nullptr;
    // firstChildOf() decides which kinds have visible children; `last` is read only after it found
    // one.
    return firstChildOf(node) ? node->last : nullptr;
}

bool isInsideEntity(const xmlNode *node)
{
    // The walk starts at the parent, so an entity declaration or reference does not count as
    // inside itself.
    for (const xmlNode *up = node->parent; up; up = up->parent)
        if (up->type == XML_ENTITY_DECL || up->type == XML_ENTITY_REF_NODE)
            return true;
    return false;
}

namespace {

// Where the parser dropped white space, a blank keeps the words on either side apart.
bool droppedSpace(const xmlNode *node, FileLayout::Place place)
{
    const QByteArray *run = TreeStore::of(node)->layout().run(node, place);
    return run && !run->isEmpty();
}

// With marking on, an element a holding two b elements on indented lines, with texts x and y,
// gives " x y ": one blank for the run inside a and one after each b. Comments and processing
// instructions add no text, but the space dropped after them still counts.
void gather(const xmlNode *node, bool markDroppedSpace, QString &out)
{
    if (markDroppedSpace && droppedSpace(node, FileLayout::Inside))
        out += u' ';
    for (const xmlNode *child = firstChildOf(node); child; child = child->next) {
        switch (child->type) {
        case XML_TEXT_NODE:
        case XML_CDATA_SECTION_NODE: out += toQString(child->content); break;
        case XML_ELEMENT_NODE: gather(child, markDroppedSpace, out); break;
        case XML_ENTITY_REF_NODE: {
            const auto *entity = reinterpret_cast<const xmlEntity *>(child->children);
            // A predefined entity such as &amp;amp; keeps its character in `content` and has no
            // child nodes, so recursion would find nothing.
            if (entity && entity->etype == XML_INTERNAL_PREDEFINED_ENTITY)
                out += toQString(entity->content);
            else
                gather(child, markDroppedSpace, out);
            break;
        }
        default: break;
        }
        if (markDroppedSpace && droppedSpace(child, FileLayout::After))
            out += u' ';
    }
}

} // namespace

QString gatherText(const xmlNode *node, bool markDroppedSpace)
{
    QString out;
    gather(node, markDroppedSpace, out);
    return out;
}

QString collapseSpace(const QString &text)
{
    auto isSpace = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; };
    QString out;
    out.reserve(text.size());
    bool pendingSpace = false;
    for (QChar c : text) {
        if (isSpace(c)) {
            // Space is only noted here and written before the next other character, so leading and
            // trailing space vanish: "  a \n b " becomes "a b".
            pendingSpace = !out.isEmpty();
            continue;
        }
        if (pendingSpace)
            out += u' ';
        pendingSpace = false;
        out += c;
    }
    return out;
}

namespace {

QString codePoint(uint code)
{
    // Pads to at least four digits: 0xB gives U+000B.
    return QStringLiteral("U+") + QString::number(code, 16).toUpper().rightJustified(4, u'0');
}

// The first character XML does not allow, with its index; -1 when there is none.
qsizetype forbiddenCharacter(const QString &text, uint *code)
{
    // The index counts UTF-16 units, and `code` is set only when something is found.
    const QChar *chars = text.constData();
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = chars[i].unicode();
        if (c >= 0x20 && c < 0xD800)
            continue;
        // Surrogates, U+FFFE and U+FFFF fall through both tests.
        if (c == 0x9 || c == 0xA || c == 0xD || (c >= 0xE000 && c < 0xFFFE))
            continue;
        // A proper pair stands for a character above U+FFFF, all of which XML allows; the extra
        // step skips its second half, which would otherwise be reported as unpaired.
        if (QChar::isHighSurrogate(c) && i + 1 < size && QChar::isLowSurrogate(chars[i + 1].unicode())) {
            ++i;
            continue;
        }
        *code = c;
        return i;
    }
    return -1;
}

void checkNameParts(const QString &name, const QByteArray &utf8)
{
    // The limit applies to prefix and local part separately and counts UTF-8 bytes, so "é" counts
    // as two.
    for (const QByteArray &part : utf8.split(':'))
        if (part.size() > XML_MAX_NAME_LENGTH)
            fail(E_FAIL, QStringLiteral("The name \"%1...\" is too long: XML names are read back up to %2 bytes.")
                             .arg(name.left(40))
                             .arg(XML_MAX_NAME_LENGTH));
}

} // namespace

void checkCharacters(const QString &text)
{
    uint code = 0;
    const qsizetype at = forbiddenCharacter(text, &code);
    if (at < 0)
        return;
    // Only an unpaired surrogate gets reported as a surrogate. Positions are shown from 1: a
    // U+0001 after "ab" has index 2 and is reported at position 3.
    const bool half = QChar::isSurrogate(char16_t(code));
    fail(E_FAIL,
         QStringLiteral("The text holds %1 %2 at position %3, which XML does not allow.")
             .arg(half ? QStringLiteral("half a surrogate pair,") : QStringLiteral("the character"), codePoint(code))
             .arg(at + 1));
}

namespace {

void checkNameWith(const QString &name, int (*validate)(const xmlChar *, int))
{
    const QByteArray utf8 = name.toUtf8();
    uint code = 0;
    // The character scan must come before the validator, which stops at a zero byte and would
    // accept "a", U+0000, "b" as "a". The 0 passed to it refuses blanks around the name.
    if (name.isEmpty() || forbiddenCharacter(name, &code) >= 0 || validate(xmlText(utf8), 0) != 0)
        fail(E_FAIL, QStringLiteral("The name \"%1\" is not a valid XML name.").arg(name.left(200)));
    checkNameParts(name, utf8);
}

} // namespace

void checkQualifiedName(const QString &name)
{
    // A qualified name may hold one colon between two parts: "a:b" passes, "a:b:c" does not.
    checkNameWith(name, xmlValidateQName);
}

void checkName(const QString &name)
{
    // Here colons are ordinary name characters, so "a:b:c" passes.
    checkNameWith(name, xmlValidateName);
}

void failMaking()
{
    // The code differs from the E_FAIL of the checks above, so a caller can tell lack of memory
    // from a refused value.
    fail(E_OUTOFMEMORY, QStringLiteral("Not enough memory for the XML library to make the node."));
}

} // namespace dom::detail
