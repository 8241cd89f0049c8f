/*
 * Stores layout text per tree node and finds it again by node address. A run goes through
 * intern(), which gives it a palette number kept in the node itself; when that fails, it goes to
 * an overflow table keyed by the node. Reading takes the same two steps in reverse. Start tags are
 * shared in a similar way, each element holding an index into one list of distinct tags. The
 * tables do not notice a node being freed, so forget() has to be called for it.
 */
#include "platform/dom/FileLayout.h"

namespace dom::detail {

// Only these kinds are read as a full xmlNode; a DTD is a different libxml2 struct, where `extra`
// would overlay other data.
bool FileLayout::hasExtra(const xmlNode *node)
{
    switch (node->type) {
    case XML_ELEMENT_NODE:
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_ENTITY_REF_NODE:
    case XML_PI_NODE:
    case XML_COMMENT_NODE: return true;
    default: return false;
    }
}

unsigned FileLayout::idAt(const xmlNode *node, Place place)
{
    return place == After ? node->extra & 0xFFu : node->extra >> 8;
}

void FileLayout::setIdAt(xmlNode *node, Place place, unsigned id)
{
    // Each place owns one byte and the other must survive. With id 3 for Inside, an `extra` of
    // 0x0005 becomes 0x0305: run 5 after the node, run 3 inside it.
    node->extra = place == After ? (node->extra & 0xFF00u) | id : (node->extra & 0x00FFu) | (id << 8);
}

const QByteArray *FileLayout::run(const xmlNode *node, Place place) const
{
    if (!hasExtra(node)) {
        const auto found = m_overflow[place].constFind(node);
        return found == m_overflow[place].cend() ? nullptr : &*found;
    }
    const unsigned id = idAt(node, place);
    if (id == 0)
        return nullptr;
    // Numbers 1 to 254 index the palette from zero. A number beyond what this layout has interned
    // yields null instead of reading past the end.
    if (id != Overflow)
        return id <= m_palette.size() ? &m_palette[id - 1] : nullptr;
    const auto found = m_overflow[place].constFind(node);
    return found == m_overflow[place].cend() ? nullptr : &*found;
}

unsigned FileLayout::intern(QByteArrayView text)
{
    // A key over the caller's bytes: looking a run up allocates nothing.
    const QByteArray key = QByteArray::fromRawData(text.data(), text.size());
    const auto found = m_numbers.constFind(key);
    if (found != m_numbers.cend())
        return *found;
    // A full palette turns away new texts only; those already in it were found above and still get
    // their number.
    if (m_palette.size() == PaletteSize)
        return 0;
    if (m_palette.empty())
        m_palette.reserve(PaletteSize); // never moves: the runs handed out stay where they are
    m_palette.push_back(text.toByteArray());
    const unsigned id = unsigned(m_palette.size());
    // The hash must keep the palette's own copy, since `key` merely points at the caller's bytes.
    m_numbers.insert(m_palette.back(), static_cast<unsigned char>(id));
    return id;
}

void FileLayout::setRun(xmlNode *node, Place place, QByteArrayView text)
{
    const unsigned id = hasExtra(node) ? intern(text) : 0;
    if (id != 0) {
        // The node moves from the table to a palette number, so its old table entry goes.
        if (idAt(node, place) == Overflow)
            m_overflow[place].remove(node);
        setIdAt(node, place, id);
        return;
    }
    m_overflow[place].insert(node, text.toByteArray());
    if (hasExtra(node))
        setIdAt(node, place, Overflow);
}

void FileLayout::setRun(xmlNode *node, Place place, const QByteArray *text)
{
    if (text) {
        // A run of this layout is copied before the place it may come from changes.
        const QByteArray copy = *text;
        setRun(node, place, QByteArrayView(copy));
        return;
    }
    // With a palette number or 0 in the node there is no table entry to remove.
    if (!hasExtra(node) || idAt(node, place) == Overflow)
        m_overflow[place].remove(node);
    if (hasExtra(node))
        setIdAt(node, place, 0);
}

const FileLayout::StartTag *FileLayout::startTag(const xmlNode *element) const
{
    if (m_startTags.isEmpty())
        return nullptr;
    const auto found = m_startTags.constFind(element);
    return found == m_startTags.cend() ? nullptr : &m_tags[*found];
}

namespace {

// Everything a tag holds, each part ended by a zero byte (which XML text never holds).
QByteArray tagKey(const FileLayout::StartTag &tag)
{
    // Tags with equal keys share one stored entry, so the key also records the quote and whether
    // `written` is null, which an empty value is not.
    QByteArray key;
    for (const FileLayout::Attribute &a : tag.attributes) {
        for (const QByteArray *part : {&a.name, &a.before, &a.equals, &a.written, &a.read})
            key += *part + '\0';
        key += a.quote;
        key += a.written.isNull() ? '\0' : '\1';
    }
    return key + tag.end;
}

} // namespace

void FileLayout::setStartTag(const xmlNode *element, const StartTag &tag)
{
    const QByteArray key = tagKey(tag);
    auto found = m_tagNumbers.constFind(key);
    if (found == m_tagNumbers.cend()) {
        m_tags.push_back(tag);
        found = m_tagNumbers.insert(key, quint32(m_tags.size() - 1));
    }
    // Replaces the element's earlier index. The tag it pointed to stays in m_tags, because other
    // elements may share it.
    m_startTags.insert(element, *found);
}

void FileLayout::clearStartTag(const xmlNode *element)
{
    m_startTags.remove(element);
}

const FileLayout::DoctypeText *FileLayout::doctypeText(const xmlNode *doctype) const
{
    const auto found = m_doctypes.constFind(doctype);
    return found == m_doctypes.cend() ? nullptr : &*found;
}

// `extra` needs no reset, as it goes with the node.
void FileLayout::forget(const xmlNode *node)
{
    if (!m_doctypes.isEmpty())
        m_doctypes.remove(node);
    for (auto &table : m_overflow)
        if (!table.isEmpty())
            table.remove(node);
    if (!m_startTags.isEmpty())
        m_startTags.remove(node);
}

QByteArray withLineFeeds(QByteArrayView space)
{
    QByteArray out = space.toByteArray();
    // Pairs go first: replacing lone carriage returns first would turn one "\r\n" into two line
    // feeds.
    if (out.contains('\r'))
        out.replace("\r\n", "\n").replace('\r', '\n');
    return out;
}

// Text is added without escaping. Children "a", a reference to b, and "c" give "a&b;c".
QByteArray attributeValueText(const xmlAttr *attribute)
{
    QByteArray text;
    for (const xmlNode *child = attribute->children; child; child = child->next) {
        if (child->type == XML_ENTITY_REF_NODE)
            text += '&' + QByteArray(reinterpret_cast<const char *>(child->name)) + ';';
        else if (child->content)
            text += reinterpret_cast<const char *>(child->content);
    }
    return text;
}

} // namespace dom::detail
