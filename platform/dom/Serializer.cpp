#include "platform/dom/Serializer.h"

#include "platform/dom/Internal.h"
#include "platform/dom/TreeStore.h"
#include "platform/dom/WhiteSpace.h"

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

// How one attribute is written: the white space before it, "=" and the quote.
struct Spacing
{
    const QByteArray *before = nullptr; // null: one blank
    const QByteArray *equals = nullptr; // null: "="
    char quote = '"';
    const FileLayout::Attribute *asWritten = nullptr; // the attribute's own entry in its start tag
};

class Writer
{
public:
    static constexpr qsizetype ChunkBytes = 1 << 20;

    Writer(const xmlNode *root, const std::function<void(QByteArrayView)> &sink)
        : m_store(TreeStore::of(root))
        , m_layout(m_store->layout())
        , m_sink(sink)
        , m_crlf(m_layout.crlf())
    {
        m_out.reserve(ChunkBytes + ChunkBytes / 4);
    }

    void flush()
    {
        if (m_countLines)
            countLines();
        if (m_crlf)
            m_out.replace("\n", "\r\n");
        if (!m_out.isEmpty()) {
            m_sink(m_out);
            m_written = true;
        }
        m_out.truncate(0);
        m_counted = 0;
    }

    // The source view's layout (Serializer::Layout): its own, not the file's.
    Serializer::Layout layout(const xmlNode *node)
    {
        m_fileTags = false;
        m_crlf = false;
        m_countLines = true;
        m_spacePreserved = spacePreservedAt(node->parent);
        layoutNode(node, 0);
        flush();
        return {std::move(m_blockStarts), std::move(m_blockEnds)};
    }

    void node(const xmlNode *node)
    {
        switch (node->type) {
        case XML_DOCUMENT_NODE:
            // White space the text began with, unless a declaration now comes first.
            if (const QByteArray *leading = m_layout.run(node, FileLayout::Inside); leading && !startsWithDeclaration(node))
                m_out += *leading;
            // A line of its own for each, unless the text read had other white space there.
            for (const xmlNode *child = node->children; child; child = child->next) {
                this->node(child);
                const QByteArray *run = m_layout.run(child, FileLayout::After);
                m_out += run ? *run : QByteArrayLiteral("\n");
            }
            break;
        case XML_ELEMENT_NODE: element(node); break;
        case XML_ATTRIBUTE_NODE:
            qualifiedName(node);
            m_out += "=\"";
            attributeValue(node, '"');
            m_out += '"';
            break;
        case XML_TEXT_NODE: escape(node->content, 0); break;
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
            } else if (const QByteArray *space = m_layout.run(node, FileLayout::Inside)) {
                m_out += *space;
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
        escape(text->content, 0);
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

    static bool startsWithDeclaration(const xmlNode *document)
    {
        const xmlNode *first = document->children;
        return first && first->type == XML_PI_NODE && xmlStrEqual(first->name, BAD_CAST "xml");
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
    void ownDeclaration(const xmlNode *element, const xmlNs *ns, Spacing &spacing, const FileLayout::StartTag *tag)
    {
        if (m_store->isDefaulted(ns)) {
            m_scope.push_back({ns->prefix, ns->href});
            return;
        }
        const bool attributeOnly = !ns->prefix && !element->ns;
        if (tag)
            spacing = spacingOf(tag, m_store->slotName({const_cast<xmlNs *>(ns), nullptr}), spacing);
        declaration(ns->prefix, ns->href, attributeOnly ? BAD_CAST "" : ns->href, spacing);
    }

    void declaration(const xmlChar *prefix, const xmlChar *href) { declaration(prefix, href, href, Spacing()); }

    void declaration(const xmlChar *prefix, const xmlChar *href, const xmlChar *scopeHref, const Spacing &spacing)
    {
        spaceBefore(spacing);
        m_out += "xmlns";
        if (prefix) {
            m_out += ':';
            m_out += str(prefix);
        }
        openValue(spacing);
        escape(href, spacing.quote);
        m_out += spacing.quote;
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

    // An attribute as its start tag had it; one the tag did not have takes the spacing of the
    // one before it, so that a new attribute follows the layout around it.
    Spacing spacingOf(const FileLayout::StartTag *tag, const QByteArray &name, Spacing previous) const
    {
        if (!tag)
            return previous;
        for (const FileLayout::Attribute &written : tag->attributes)
            if (written.name == name)
                return {&written.before, &written.equals, written.quote, &written};
        previous.asWritten = nullptr;
        if (!previous.before && !tag->attributes.isEmpty()) {
            const FileLayout::Attribute &first = tag->attributes.first();
            return {&first.before, &first.equals, first.quote};
        }
        return previous;
    }

    void spaceBefore(const Spacing &spacing)
    {
        if (spacing.before)
            m_out += *spacing.before;
        else
            m_out += ' ';
    }

    void openValue(const Spacing &spacing)
    {
        if (spacing.equals)
            m_out += *spacing.equals;
        else
            m_out += '=';
        m_out += spacing.quote;
    }

    void attribute(const xmlAttr *attr, Spacing &spacing, const FileLayout::StartTag *tag)
    {
        const xmlNode *node = asNode(const_cast<xmlAttr *>(attr));
        if (tag)
            spacing = spacingOf(tag, m_store->slotName({nullptr, const_cast<xmlAttr *>(attr)}), spacing);
        spaceBefore(spacing);
        qualifiedName(node);
        openValue(spacing);
        // A value the user left as it was read is written as it was written.
        const FileLayout::Attribute *read = spacing.asWritten;
        if (read && !read->written.isNull() && attributeValueText(attr) == read->read)
            m_out += read->written;
        else
            attributeValue(node, spacing.quote);
        m_out += spacing.quote;
    }

    void attributeValue(const xmlNode *attr, char quote)
    {
        for (const xmlNode *child = attr->children; child; child = child->next) {
            if (child->type == XML_ENTITY_REF_NODE) {
                m_out += '&';
                m_out += str(child->name);
                m_out += ';';
            } else {
                escape(child->content, quote);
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

    // The attributes, and the white space before the tag's end.
    void startTagAttributes(const xmlNode *element)
    {
        const FileLayout::StartTag *tag = m_fileTags ? m_layout.startTag(element) : nullptr;
        Spacing spacing;
        if (m_fileTags && !tag)
            spacing.quote = m_layout.defaultQuote();
        if (!m_store->hasOwnOrder(element)) {
            for (const xmlNs *ns = element->nsDef; ns; ns = ns->next)
                ownDeclaration(element, ns, spacing, tag);
            missingDeclarations(element);
            for (const xmlAttr *attr = element->properties; attr; attr = attr->next)
                attribute(attr, spacing, tag);
        } else {
            QByteArray own;
            std::swap(own, m_out);
            for (const auto &slot : m_store->attributeOrder(element)) {
                if (slot.declaration)
                    ownDeclaration(element, slot.declaration, spacing, tag);
                else
                    attribute(slot.attribute, spacing, tag);
            }
            std::swap(own, m_out);
            missingDeclarations(element);
            m_out += own;
        }
        if (tag)
            m_out += tag->end;
    }

    void element(const xmlNode *element)
    {
        const size_t scopeMark = m_scope.size();
        m_out += '<';
        qualifiedName(element);
        startTagAttributes(element);
        // White space inside an element without children, or nothing between a start and an
        // end tag, is written as read; else an element without children is an empty tag.
        const QByteArray *inside = m_layout.run(element, FileLayout::Inside);
        if (!element->children && !inside) {
            m_out += "/>";
        } else {
            m_out += '>';
            if (inside)
                m_out += *inside;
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
            if (const QByteArray *run = m_layout.run(child, FileLayout::After))
                m_out += *run;
            if (m_sink && m_out.size() >= ChunkBytes)
                flush();
        }
    }

    // Character data escaped for text (quote 0) or for an attribute value in that quote.
    void escape(const xmlChar *text, char quote)
    {
        if (!text)
            return;
        const bool inAttribute = quote != 0;
        const char *run = reinterpret_cast<const char *>(text);
        const char *p = run;
        for (; *p; ++p) {
            const char *replacement = nullptr;
            switch (*p) {
            case '&': replacement = "&amp;"; break;
            case '<': replacement = "&lt;"; break;
            case '>': replacement = inAttribute ? nullptr : "&gt;"; break;
            case '"': replacement = quote == '"' ? "&quot;" : nullptr; break;
            case '\'': replacement = quote == '\'' ? "&apos;" : nullptr; break;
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
        // The subset as written, its line ends as the rest of the text gets them.
        const QString raw = m_store->rawSubset(node);
        const QByteArray subset = raw.isNull() ? QByteArray() : withLineFeeds(raw.toUtf8());
        if (const FileLayout::DoctypeText *text = m_layout.doctypeText(node)) {
            m_out += text->head.toUtf8();
            if (!raw.isNull()) {
                m_out += '[';
                m_out += subset;
                m_out += ']';
                m_out += text->tail.toUtf8();
            }
            m_out += '>';
            return;
        }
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
        if (!raw.isNull()) {
            m_out += " [";
            m_out += subset;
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
    const FileLayout &m_layout;
    const std::function<void(QByteArrayView)> &m_sink;
    // Start tags and line ends as the file had them (not in the source view's own layout).
    bool m_fileTags = true;
    bool m_crlf;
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
