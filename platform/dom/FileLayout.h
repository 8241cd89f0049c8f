#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <libxml/tree.h>
#include <deque>
#include <vector>

namespace dom::detail {

// What the text a tree was read from held beyond the tree: the white space the parser dropped
// between nodes, start tags' spacing and quotes, empty elements written with an end tag, the
// line ends and a UTF-8 byte-order mark. The writer puts them back, so that a file saved after
// an edit differs from the one read only where the edit was.
//
// A run of white space stands after a node (before its next sibling, or before its parent's end
// tag) or inside an element, after its start tag. Runs are few distinct strings (the levels of
// indentation), so a node keeps a run as a one-byte number in libxml2's `extra` field (the run
// after it in the low byte, the one inside it in the high byte); the rare node whose run is not
// among the first 254 distinct ones, or that has no `extra` (a DOCTYPE), keeps it in a table.
class FileLayout
{
public:
    enum Place
    {
        After,
        Inside
    };

    // How a start tag was written where it differed from ` name="value"` and a closing `>` or
    // `/>` right after the last attribute.
    struct Attribute
    {
        QByteArray name;    // as written, prefix included
        QByteArray before;  // the white space before the name
        QByteArray equals;  // "=" with any white space around it
        char quote = '"';
        // The value's text as written, where the writer would write the value otherwise (line
        // breaks, tabs, character references), and the value it was read as; null when not.
        QByteArray written;
        QByteArray read;
    };
    struct StartTag
    {
        QList<Attribute> attributes;
        QByteArray end; // the white space before ">" or "/>"
    };

    // A DOCTYPE's text as written around its internal subset: "<!DOCTYPE name PUBLIC ..." up to
    // "[" (or to ">" when it has none), and what stands between "]" and ">".
    struct DoctypeText
    {
        QString head;
        QString tail;
    };

    FileLayout() = default;
    FileLayout(FileLayout &&) = default;
    FileLayout &operator=(FileLayout &&) = default;

    // The run at a place; null when none was read or placed there. An empty run is a run too:
    // an element written as <a></a>, a file that ends without a line break.
    const QByteArray *run(const xmlNode *node, Place place) const;
    void setRun(xmlNode *node, Place place, QByteArrayView text);
    // Null clears the place.
    void setRun(xmlNode *node, Place place, const QByteArray *text);
    void clearRun(xmlNode *node, Place place) { setRun(node, place, nullptr); }

    // Null when the element's tag is written the plain way. The entry stays where it is until
    // the layout goes.
    const StartTag *startTag(const xmlNode *element) const;
    // Tags repeat (the paths of a drawing, written alike): each distinct one is kept once.
    void setStartTag(const xmlNode *element, const StartTag &tag);
    void clearStartTag(const xmlNode *element);
    const DoctypeText *doctypeText(const xmlNode *doctype) const;
    void setDoctypeText(const xmlNode *doctype, const DoctypeText &text) { m_doctypes.insert(doctype, text); }

    // The quote the file's attributes use most often: a start tag written with it needs no entry.
    char defaultQuote() const { return m_defaultQuote; }
    void setDefaultQuote(char quote) { m_defaultQuote = quote; }

    // Everything kept of a node that is about to be freed (its address may be used again).
    void forget(const xmlNode *node);

    // The line ends, byte-order mark, default quote and whether there was a layout: what a copy
    // of the whole document writes as this one does.
    void copyFileForm(const FileLayout &other)
    {
        m_crlf = other.m_crlf;
        m_byteOrderMark = other.m_byteOrderMark;
        m_defaultQuote = other.m_defaultQuote;
        m_hasLayout = other.m_hasLayout;
    }

    bool crlf() const { return m_crlf; }
    void setCrlf(bool crlf) { m_crlf = crlf; }
    bool byteOrderMark() const { return m_byteOrderMark; }
    void setByteOrderMark(bool mark) { m_byteOrderMark = mark; }
    // White space stood between the elements below the document element: the text had a layout
    // of its own, which the tree keeps.
    bool hasLayout() const { return m_hasLayout; }
    void setHasLayout(bool has) { m_hasLayout = has; }

private:
    static constexpr unsigned Overflow = 0xFF;
    static constexpr unsigned PaletteSize = Overflow - 1;

    static bool hasExtra(const xmlNode *node);
    static unsigned idAt(const xmlNode *node, Place place);
    static void setIdAt(xmlNode *node, Place place, unsigned id);
    // The number of a run, 1 to PaletteSize; 0 when the palette is full.
    unsigned intern(QByteArrayView text);

    std::vector<QByteArray> m_palette; // run number n is m_palette[n - 1]
    QHash<QByteArray, unsigned char> m_numbers;
    QHash<const xmlNode *, QByteArray> m_overflow[2];
    std::deque<StartTag> m_tags; // each distinct tag once, never moved
    QHash<QByteArray, quint32> m_tagNumbers; // a tag's text (tagKey) to its place in m_tags
    QHash<const xmlNode *, quint32> m_startTags;
    QHash<const xmlNode *, DoctypeText> m_doctypes;
    char m_defaultQuote = '"';
    bool m_crlf = false;
    bool m_byteOrderMark = false;
    bool m_hasLayout = false;
};

// White space as a parser reads it, every line end a line feed.
QByteArray withLineFeeds(QByteArrayView space);

// An attribute's value as the tree holds it: its text, an entity reference as "&name;".
QByteArray attributeValueText(const xmlAttr *attribute);

} // namespace dom::detail
