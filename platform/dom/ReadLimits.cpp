#include "platform/dom/ReadLimits.h"

#include "platform/dom/Internal.h"
#include "platform/dom/NodePath.h"

#include <QLocale>
#include <cstring>
#include <libxml/parserInternals.h>

namespace dom::detail {

namespace {

// A name, or each part of a prefixed one.
constexpr qsizetype NameBytes = XML_MAX_NAME_LENGTH;
// A comment, the data of a processing instruction, a CDATA section.
constexpr qsizetype MarkupBytes = XML_MAX_TEXT_LENGTH;
// The parser refuses to look further than 10 MB from where its buffer last moved, which is
// often some way before a start tag (tens of kilobytes in measured files): a start tag, its
// attributes included, keeps a megabyte below that.
constexpr qsizetype StartTagBytes = XML_MAX_LOOKUP_LIMIT - 1000 * 1000;

qsizetype lengthOf(const xmlChar *text)
{
    return text ? qsizetype(std::strlen(reinterpret_cast<const char *>(text))) : 0;
}

QString number(qsizetype value)
{
    return QLocale(QLocale::English).toString(value);
}

[[noreturn]] void refuse(const QString &why)
{
    fail(E_FAIL, QStringLiteral("The document is not written: it could not be read again, as %1.").arg(why));
}

class LimitCheck
{
public:
    explicit LimitCheck(bool nonAsciiAsReferences) : m_nonAsciiAsReferences(nonAsciiAsReferences) {}

    void walk(const xmlNode *top)
    {
        const unsigned maxDepth = xmlParserMaxDepth + 1;
        unsigned depth = 1;
        for (const xmlNode *node = top->children; node;) {
            if (node->type == XML_ELEMENT_NODE && depth > maxDepth)
                refuse(QStringLiteral("%1 is nested %2 deep, and elements are read to a depth of %3")
                           .arg(placeOf(node), number(depth), number(maxDepth)));
            visit(node);
            node = following(node, top, depth);
        }
    }

private:
    // The next node in document order, stepping into elements alone: an entity reference's
    // content is the entity's, and attributes are seen with their element.
    static const xmlNode *following(const xmlNode *node, const xmlNode *top, unsigned &depth)
    {
        if (node->type == XML_ELEMENT_NODE && node->children) {
            ++depth;
            return node->children;
        }
        for (; node != top; node = node->parent, --depth)
            if (node->next)
                return node->next;
        return nullptr;
    }

    void visit(const xmlNode *node)
    {
        switch (node->type) {
        case XML_ELEMENT_NODE: element(node); break;
        case XML_COMMENT_NODE: markup(node, "a comment"); break;
        case XML_CDATA_SECTION_NODE: markup(node, "a CDATA section"); break;
        case XML_PI_NODE:
            name(lengthOf(node->name), "the target of a processing instruction in", node);
            markup(node, "a processing instruction");
            break;
        case XML_ENTITY_REF_NODE: name(lengthOf(node->name), "the name of an entity reference in", node); break;
        default: break;
        }
    }

    void element(const xmlNode *element)
    {
        qsizetype tagBytes = 3 + qualifiedName(element, "") + undeclaredBytes(element, element->ns);
        for (const xmlNs *ns = element->nsDef; ns; ns = ns->next) {
            name(lengthOf(ns->prefix), "a namespace prefix declared on", element);
            tagBytes += declarationBytes(ns);
        }
        for (const xmlAttr *attr = element->properties; attr; attr = attr->next) {
            const auto *attribute = reinterpret_cast<const xmlNode *>(attr);
            tagBytes += 4 + qualifiedName(attribute, " an attribute of") + valueBytes(attribute);
            if (attr->ns && attr->ns->prefix)
                tagBytes += undeclaredBytes(element, attr->ns);
        }
        if (tagBytes > StartTagBytes)
            refuse(QStringLiteral("the start tag of %1, with its attributes, takes %2 bytes, and a start tag is "
                                  "read up to %3 bytes")
                       .arg(placeOf(element), number(tagBytes), number(StartTagBytes)));
    }

    static void markup(const xmlNode *node, const char *kind)
    {
        const qsizetype bytes = lengthOf(node->content);
        if (bytes > MarkupBytes)
            refuse(QStringLiteral("%1 in %2 takes %3 bytes, and %1 is read up to %4 bytes")
                       .arg(QLatin1String(kind), placeOf(node->parent), number(bytes), number(MarkupBytes)));
    }

    // Each part of a prefixed name is read as a name of its own. The name's length as written.
    static qsizetype qualifiedName(const xmlNode *node, const char *whose)
    {
        const qsizetype prefix = node->ns ? lengthOf(node->ns->prefix) : prefixOf(node).size();
        const qsizetype local = lengthOf(node->name);
        name(prefix, "the prefix of", node, whose);
        name(local, "the name of", node, whose);
        return (prefix ? prefix + 1 : 0) + local;
    }

    static void name(qsizetype bytes, const char *what, const xmlNode *where, const char *whose = "")
    {
        if (bytes > NameBytes)
            refuse(
                QStringLiteral("%1%2 %3 takes %4 bytes, and a name is read up to %5 bytes")
                    .arg(QLatin1String(what), QLatin1String(whose), placeOf(where), number(bytes), number(NameBytes)));
    }

    // The writer declares a namespace a name needs where the scope lacks it: counted unless the
    // element declares it itself.
    qsizetype undeclaredBytes(const xmlNode *element, const xmlNs *ns) const
    {
        if (!ns)
            return 0;
        for (const xmlNs *own = element->nsDef; own; own = own->next)
            if (own == ns)
                return 0;
        return declarationBytes(ns);
    }

    // xmlns:prefix="href"
    qsizetype declarationBytes(const xmlNs *ns) const
    {
        return 9 + (ns->prefix ? 1 + lengthOf(ns->prefix) : 0) + escapedBytes(ns->href);
    }

    qsizetype valueBytes(const xmlNode *attribute) const
    {
        qsizetype bytes = 0;
        for (const xmlNode *child = attribute->children; child; child = child->next)
            bytes += child->type == XML_ENTITY_REF_NODE ? 2 + lengthOf(child->name) : escapedBytes(child->content);
        return bytes;
    }

    // As the writer puts a value between double quotes.
    qsizetype escapedBytes(const xmlChar *text) const
    {
        qsizetype bytes = 0;
        for (const xmlChar *at = text; at && *at; ++at) {
            switch (*at) {
            case '&': bytes += 5; break;
            case '<': bytes += 4; break;
            case '"': bytes += 6; break;
            case '\t': bytes += 4; break;
            case '\n':
            case '\r': bytes += 5; break;
            default: bytes += *at >= 0x80 && m_nonAsciiAsReferences ? 4 : 1; break;
            }
        }
        return bytes;
    }

    bool m_nonAsciiAsReferences;
};

} // namespace

void requireWithinReadLimits(const xmlNode *document, bool nonAsciiAsReferences)
{
    LimitCheck(nonAsciiAsReferences).walk(document);
}

} // namespace dom::detail
