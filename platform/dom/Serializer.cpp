#include "platform/dom/Serializer.h"

#include "platform/dom/Internal.h"
#include "platform/dom/TreeStore.h"

#include <algorithm>
#include <cstring>
#include <libxml/entities.h>
#include <vector>

namespace dom {

using namespace detail;

namespace {

const char *str(const xmlChar *text)
{
    return text ? reinterpret_cast<const char *>(text) : "";
}

class Writer
{
public:
    static constexpr qsizetype ChunkBytes = 1 << 20;

    Writer(const xmlNode *root, const std::function<void(QByteArrayView)> &sink)
        : m_store(TreeStore::of(root))
        , m_sink(sink)
    {
        m_out.reserve(ChunkBytes + ChunkBytes / 4);
    }

    void flush()
    {
        if (m_countLines)
            countLines();
        if (!m_out.isEmpty()) {
            m_sink(m_out);
            m_written = true;
        }
        m_out.truncate(0);
        m_counted = 0;
    }

    // The source view's layout (Serializer::Layout).
    Serializer::Layout layout(const xmlNode *node)
    {
        m_countLines = true;
        m_spacePreserved = preservedAbove(node);
        layoutNode(node, 0);
        flush();
        return {std::move(m_blockStarts), std::move(m_blockEnds)};
    }

    void node(const xmlNode *node)
    {
        switch (node->type) {
        case XML_DOCUMENT_NODE:
            for (const xmlNode *child = node->children; child; child = child->next) {
                this->node(child);
                m_out += '\n';
            }
            break;
        case XML_ELEMENT_NODE: element(node); break;
        case XML_ATTRIBUTE_NODE:
            qualifiedName(node);
            m_out += "=\"";
            attributeValue(node);
            m_out += '"';
            break;
        case XML_TEXT_NODE: escape(node->content, false); break;
        case XML_CDATA_SECTION_NODE: cdata(node->content); break;
        case XML_COMMENT_NODE:
            m_out += "<!--";
            m_out += str(node->content);
            m_out += "-->";
            break;
        case XML_PI_NODE:
            m_out += "<?";
            m_out += str(node->name);
            if (node->content && *node->content) {
                m_out += ' ';
                m_out += str(node->content);
            }
            m_out += "?>";
            break;
        case XML_ENTITY_REF_NODE:
            m_out += '&';
            m_out += str(node->name);
            m_out += ';';
            break;
        case XML_DOCUMENT_FRAG_NODE: children(node); break;
        case XML_DTD_NODE: doctype(node); break;
        default: libxmlDump(node); break;
        }
    }

private:
    // Nodes print at their nesting level, the document's children at level 1, without indent.
    void layoutNode(const xmlNode *node, int level)
    {
        switch (node->type) {
        case XML_DOCUMENT_NODE:
        case XML_DOCUMENT_FRAG_NODE: layoutChildren(node, level); break;
        case XML_ELEMENT_NODE: layoutElement(node, level); break;
        case XML_TEXT_NODE: layoutText(node); break;
        case XML_COMMENT_NODE:
        case XML_CDATA_SECTION_NODE:
            newLine(level);
            this->node(node);
            break;
        case XML_PI_NODE:
            newLine(level);
            m_out += "<?";
            m_out += str(node->name);
            m_out += ' ';
            m_out += str(node->content);
            m_out += "?>";
            break;
        case XML_DTD_NODE:
            // On a line of its own even at the start of the text.
            m_out += '\n';
            indent(level);
            doctype(node);
            break;
        case XML_ENTITY_REF_NODE: this->node(node); break;
        default: break;
        }
    }

    void layoutChildren(const xmlNode *parent, int level)
    {
        for (const xmlNode *child = parent->children; child; child = child->next) {
            layoutNode(child, level + 1);
            if (m_out.size() >= ChunkBytes)
                flush();
        }
    }

    void layoutElement(const xmlNode *element, int level)
    {
        newLine(level);
        // White space under xml:space="preserve" is content: no line break or indent may go in.
        const int space = spaceSetting(element);
        if (space == 1 || (space < 0 && m_spacePreserved) || !takesLayout(element)) {
            this->element(element);
            return;
        }
        m_spacePreserved = false;
        const size_t scopeMark = m_scope.size();
        m_out += '<';
        qualifiedName(element);
        const bool holdsElements = hasElementChild(element);
        if (holdsElements)
            m_blockStarts.append(line());
        startTagAttributes(element);
        if (!element->children) {
            m_out += "/>";
        } else {
            m_out += '>';
            layoutChildren(element, level);
            if (holdsElements) {
                newLine(level);
                m_blockEnds.append(line());
            }
            m_out += "</";
            qualifiedName(element);
            m_out += '>';
        }
        m_scope.resize(scopeMark);
    }

    // Continues the line of the tag before it, trimmed.
    void layoutText(const xmlNode *text)
    {
        const qsizetype mark = m_out.size();
        escape(text->content, false);
        qsizetype start = mark;
        while (start < m_out.size() && isSpace(m_out[start]))
            ++start;
        qsizetype end = m_out.size();
        while (end > start && isSpace(m_out[end - 1]))
            --end;
        m_out.truncate(end);
        m_out.remove(mark, start - mark);
    }

    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

    // xml:space on the element itself: 1 preserve, 0 any other value, -1 none.
    static int spaceSetting(const xmlNode *element)
    {
        for (const xmlAttr *attr = element->properties; attr; attr = attr->next)
            if (attr->ns && xmlStrEqual(attr->ns->prefix, BAD_CAST "xml") && xmlStrEqual(attr->name, BAD_CAST "space"))
                return attr->children && xmlStrEqual(attr->children->content, BAD_CAST "preserve") ? 1 : 0;
        return -1;
    }

    // The nearest xml:space above the node wins.
    static bool preservedAbove(const xmlNode *node)
    {
        for (node = node->parent; node && node->type == XML_ELEMENT_NODE; node = node->parent)
            if (const int setting = spaceSetting(node); setting >= 0)
                return setting == 1;
        return false;
    }

    static bool hasElementChild(const xmlNode *element)
    {
        for (const xmlNode *child = element->children; child; child = child->next)
            if (child->type == XML_ELEMENT_NODE)
                return true;
        return false;
    }

    // Whether line breaks and indents may go between the element's children without becoming
    // its content when the text is read back: it holds elements and no character data (text,
    // CDATA sections, entity references), or text alone, which stays trimmed on the start
    // tag's line. Anything else (text beside other nodes, a CDATA section, a comment alone) is
    // written as it stands.
    static bool takesLayout(const xmlNode *element)
    {
        bool holdsElements = false;
        bool holdsOnlyText = true;
        bool holdsCharacterData = false;
        for (const xmlNode *child = element->children; child; child = child->next) {
            holdsElements |= child->type == XML_ELEMENT_NODE;
            holdsOnlyText &= child->type == XML_TEXT_NODE;
            holdsCharacterData |= child->type == XML_CDATA_SECTION_NODE || child->type == XML_ENTITY_REF_NODE
                                  || (child->type == XML_TEXT_NODE && !xmlIsBlankNode(child));
        }
        return holdsElements ? !holdsCharacterData : holdsOnlyText;
    }

    void newLine(int level)
    {
        if (m_written || !m_out.isEmpty())
            m_out += '\n';
        indent(level);
    }

    void indent(int level)
    {
        for (int i = 1; i < level; ++i)
            m_out += '\t';
    }

    // The line the text has reached: line breaks are counted once each, as late as possible.
    int line()
    {
        countLines();
        return m_line;
    }

    void countLines()
    {
        m_line += int(std::count(m_out.cbegin() + m_counted, m_out.cend(), '\n'));
        m_counted = m_out.size();
    }

    struct Binding
    {
        const xmlChar *prefix;
        const xmlChar *href;
    };

    const xmlChar *lookup(const xmlChar *prefix) const
    {
        for (auto it = m_scope.rbegin(); it != m_scope.rend(); ++it)
            if (xmlStrEqual(it->prefix, prefix))
                return it->href;
        return nullptr;
    }

    bool isBound(const xmlNs *ns) const
    {
        if (xmlStrEqual(ns->prefix, BAD_CAST "xml"))
            return true;
        const xmlChar *href = lookup(ns->prefix);
        return xmlStrEqual(href ? href : BAD_CAST "", ns->href);
    }

    // A default namespace declared as a plain attribute of an element that is itself in no
    // namespace (an XDR root built in memory) is written as it stands, but the element and its
    // namespace-less descendants stay in no namespace, so none of them needs xmlns="".
    void ownDeclaration(const xmlNode *element, const xmlNs *ns)
    {
        if (m_store->isDefaulted(ns)) {
            m_scope.push_back({ns->prefix, ns->href});
            return;
        }
        const bool attributeOnly = !ns->prefix && !element->ns;
        declaration(ns->prefix, ns->href, attributeOnly ? BAD_CAST "" : ns->href);
    }

    void declaration(const xmlChar *prefix, const xmlChar *href) { declaration(prefix, href, href); }

    void declaration(const xmlChar *prefix, const xmlChar *href, const xmlChar *scopeHref)
    {
        m_out += " xmlns";
        if (prefix) {
            m_out += ':';
            m_out += str(prefix);
        }
        m_out += "=\"";
        escape(href, true);
        m_out += '"';
        m_scope.push_back({prefix, scopeHref});
    }

    void qualifiedName(const xmlNode *node)
    {
        if (node->ns && node->ns->prefix) {
            m_out += str(node->ns->prefix);
            m_out += ':';
        } else if (!node->ns) {
            const QByteArray prefix = m_store->unboundPrefix(node);
            if (!prefix.isEmpty()) {
                m_out += prefix;
                m_out += ':';
            }
        }
        m_out += str(node->name);
    }

    void attribute(const xmlAttr *attr)
    {
        m_out += ' ';
        node(asNode(const_cast<xmlAttr *>(attr)));
    }

    void attributeValue(const xmlNode *attr)
    {
        for (const xmlNode *child = attr->children; child; child = child->next) {
            if (child->type == XML_ENTITY_REF_NODE) {
                m_out += '&';
                m_out += str(child->name);
                m_out += ';';
            } else {
                escape(child->content, true);
            }
        }
    }

    // Declarations the element needs beyond the ones it carries: for its own name and for its
    // attributes' names, when the scope does not bind their prefixes to their namespaces.
    void missingDeclarations(const xmlNode *element)
    {
        auto require = [this](const xmlNs *ns) {
            if (ns && !isBound(ns))
                declaration(ns->prefix, ns->href);
        };
        require(element->ns);
        if (!element->ns && m_store->unboundPrefix(element).isEmpty()) {
            const xmlChar *defaultNs = lookup(nullptr);
            if (defaultNs && *defaultNs)
                declaration(nullptr, BAD_CAST "");
        }
        for (const xmlAttr *attr = element->properties; attr; attr = attr->next)
            if (attr->ns && attr->ns->prefix)
                require(attr->ns);
    }

    void startTagAttributes(const xmlNode *element)
    {
        if (!m_store->hasOwnOrder(element)) {
            for (const xmlNs *ns = element->nsDef; ns; ns = ns->next)
                ownDeclaration(element, ns);
            missingDeclarations(element);
            for (const xmlAttr *attr = element->properties; attr; attr = attr->next)
                attribute(attr);
            return;
        }
        const auto order = m_store->attributeOrder(element);
        QByteArray own;
        std::swap(own, m_out);
        for (const auto &slot : order) {
            if (slot.declaration)
                ownDeclaration(element, slot.declaration);
            else
                attribute(slot.attribute);
        }
        std::swap(own, m_out);
        missingDeclarations(element);
        m_out += own;
    }

    void element(const xmlNode *element)
    {
        const size_t scopeMark = m_scope.size();
        m_out += '<';
        qualifiedName(element);
        startTagAttributes(element);
        const bool spaceAtStart = TreeStore::spaceMarks(element) & TreeStore::SpaceAtStart;
        if (!element->children && !spaceAtStart) {
            m_out += "/>";
        } else {
            m_out += '>';
            if (spaceAtStart)
                m_out += '\n';
            children(element);
            m_out += "</";
            qualifiedName(element);
            m_out += '>';
        }
        m_scope.resize(scopeMark);
    }

    void children(const xmlNode *parent)
    {
        for (const xmlNode *child = parent->children; child; child = child->next) {
            node(child);
            if (TreeStore::spaceMarks(child) & TreeStore::SpaceAfter)
                m_out += '\n';
            if (m_sink && m_out.size() >= ChunkBytes)
                flush();
        }
    }

    void escape(const xmlChar *text, bool inAttribute)
    {
        if (!text)
            return;
        const char *run = reinterpret_cast<const char *>(text);
        const char *p = run;
        for (; *p; ++p) {
            const char *replacement = nullptr;
            switch (*p) {
            case '&': replacement = "&amp;"; break;
            case '<': replacement = "&lt;"; break;
            case '>': replacement = inAttribute ? nullptr : "&gt;"; break;
            case '"': replacement = inAttribute ? "&quot;" : nullptr; break;
            case '\t': replacement = inAttribute ? "&#9;" : nullptr; break;
            case '\n': replacement = inAttribute ? "&#10;" : nullptr; break;
            case '\r': replacement = "&#13;"; break;
            default: break;
            }
            if (replacement) {
                m_out.append(run, p - run);
                m_out += replacement;
                run = p + 1;
            }
        }
        m_out.append(run, p - run);
    }

    void cdata(const xmlChar *content)
    {
        m_out += "<![CDATA[";
        QByteArray text(str(content));
        text.replace("]]>", "]]]]><![CDATA[>");
        m_out += text;
        m_out += "]]>";
    }

    void doctype(const xmlNode *node)
    {
        const auto *dtd = reinterpret_cast<const xmlDtd *>(node);
        m_out += "<!DOCTYPE ";
        m_out += str(dtd->name);
        if (dtd->ExternalID) {
            m_out += " PUBLIC \"";
            m_out += str(dtd->ExternalID);
            m_out += "\" \"";
            m_out += str(dtd->SystemID);
            m_out += '"';
        } else if (dtd->SystemID) {
            m_out += " SYSTEM \"";
            m_out += str(dtd->SystemID);
            m_out += '"';
        }
        const QString raw = m_store->rawSubset(node);
        if (!raw.isNull()) {
            m_out += " [";
            m_out += raw.toUtf8();
            m_out += ']';
        } else if (dtd->children) {
            m_out += " [\n";
            for (const xmlNode *child = dtd->children; child; child = child->next) {
                libxmlDump(child);
                m_out += '\n';
            }
            m_out += ']';
        }
        m_out += '>';
    }

    // Declarations inside a DOCTYPE that was built rather than read.
    void libxmlDump(const xmlNode *node)
    {
        xmlBuffer *buffer = xmlBufferCreate();
        xmlNodeDump(buffer, node->doc, const_cast<xmlNode *>(node), 0, 0);
        m_out.append(reinterpret_cast<const char *>(xmlBufferContent(buffer)), xmlBufferLength(buffer));
        xmlBufferFree(buffer);
    }

    TreeStore *m_store;
    const std::function<void(QByteArrayView)> &m_sink;
    QByteArray m_out;
    std::vector<Binding> m_scope;
    bool m_written = false;
    bool m_countLines = false;
    qsizetype m_counted = 0;
    int m_line = 0;
    // Whether the elements being laid out inherit xml:space="preserve"; only the node the layout
    // starts at can, as everything below a preserving element is written as it stands.
    bool m_spacePreserved = false;
    QList<int> m_blockStarts;
    QList<int> m_blockEnds;
};

} // namespace

void Serializer::write(const xmlNode *node, const std::function<void(QByteArrayView)> &sink)
{
    Writer writer(node, sink);
    writer.node(node);
    writer.flush();
}

QByteArray Serializer::serialize(const xmlNode *node)
{
    QByteArray text;
    write(node, [&text](QByteArrayView piece) { text.append(piece); });
    return text;
}

Serializer::Layout Serializer::layout(const xmlNode *node, const std::function<void(QByteArrayView)> &sink)
{
    Writer writer(node, sink);
    return writer.layout(node);
}

QString Serializer::escapeAttribute(const QString &value)
{
    QString out = value;
    out.replace(QLatin1Char('&'), QLatin1String("&amp;"))
        .replace(QLatin1Char('<'), QLatin1String("&lt;"))
        .replace(QLatin1Char('"'), QLatin1String("&quot;"));
    return out;
}

} // namespace dom
