#include "platform/dom/RereadableCheck.h"

#include "platform/dom/Encoding.h"
#include "platform/dom/Internal.h"
#include "platform/dom/NodePath.h"
#include "platform/dom/ReadLimits.h"
#include "platform/dom/TreeStore.h"

#include <QHash>
#include <QMutex>
#include <libxml/parser.h>

namespace dom::detail {

namespace {

bool holdsEveryCharacter(const QString &encoding)
{
    static const QStringList unicode{"", "UTF-8", "UTF8", "UTF-16", "UTF16"};
    return unicode.contains(encoding.toUpper());
}

// A small document with every markup character, written in the encoding and parsed again. An
// encoding we cannot write at all raises ComError saying so.
bool probeReadBack(const QString &encoding)
{
    const QString probe = QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>\n"
                                         "<!DOCTYPE r [<!ENTITY e 'e'>]>\n"
                                         "<r a=\"'&quot;\"><!-- - -->[]<?p q?>&e;&amp;&lt;&gt;#%;/=</r>\n")
                              .arg(encoding);
    const QByteArray bytes = encode(probe.toUtf8(), encoding);
    xmlDoc *doc = xmlReadMemory(bytes.constData(), static_cast<int>(bytes.size()), nullptr, nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    const xmlNode *root = doc ? xmlDocGetRootElement(doc) : nullptr;
    const bool read = root && xmlStrEqual(root->name, BAD_CAST "r");
    xmlFreeDoc(doc);
    return read;
}

bool readBack(const QString &encoding)
{
    static QMutex guard;
    static QHash<QString, bool> known;
    const QMutexLocker lock(&guard);
    const QString key = encoding.toUpper();
    const auto found = known.constFind(key);
    if (found != known.constEnd())
        return *found;
    return *known.insert(key, probeReadBack(encoding));
}

QString describe(char32_t character)
{
    return QStringLiteral("\"%1\" (U+%2)")
        .arg(QString::fromUcs4(&character, 1),
             QString::number(uint(character), 16).toUpper().rightJustified(4, QLatin1Char('0')));
}

class Checker
{
public:
    explicit Checker(const QString &encoding) : m_encoding(encoding) {}

    void node(const xmlNode *node)
    {
        switch (node->type) {
        case XML_DOCUMENT_NODE:
        case XML_DOCUMENT_FRAG_NODE: children(node); break;
        case XML_ELEMENT_NODE: element(node); break;
        case XML_COMMENT_NODE: check(node->content, QStringLiteral("a comment in"), node->parent); break;
        case XML_CDATA_SECTION_NODE: check(node->content, QStringLiteral("a CDATA section in"), node->parent); break;
        case XML_PI_NODE: {
            const QString what = QStringLiteral("the processing instruction \"%1\" in").arg(toQString(node->name));
            check(node->name, what, node->parent);
            check(node->content, what, node->parent);
            break;
        }
        case XML_ENTITY_REF_NODE:
            check(node->name, QStringLiteral("the entity reference \"&%1;\" in").arg(toQString(node->name)),
                  node->parent);
            break;
        case XML_DTD_NODE: doctype(node); break;
        default: break;
        }
    }

private:
    void children(const xmlNode *parent)
    {
        for (const xmlNode *child = parent->children; child; child = child->next)
            node(child);
    }

    void element(const xmlNode *element)
    {
        const QByteArray name = qualifiedNameOf(element);
        check(name, QStringLiteral("the name of"), element);
        for (const xmlNs *ns = element->nsDef; ns; ns = ns->next)
            check(ns->prefix, QStringLiteral("the namespace prefix \"%1\" declared on").arg(toQString(ns->prefix)),
                  element);
        for (const xmlAttr *attr = element->properties; attr; attr = attr->next) {
            const QByteArray attribute = qualifiedNameOf(reinterpret_cast<const xmlNode *>(attr));
            check(attribute, QStringLiteral("the name of the attribute \"%1\" of").arg(QString::fromUtf8(attribute)),
                  element);
        }
        children(element);
    }

    void doctype(const xmlNode *node)
    {
        const auto *dtd = reinterpret_cast<const xmlDtd *>(node);
        const QString what = QStringLiteral("the DOCTYPE of");
        check(dtd->name, what, nullptr);
        check(dtd->ExternalID, what, nullptr);
        check(dtd->SystemID, what, nullptr);
        check(TreeStore::of(node)->rawSubset(node).toUtf8(), what, nullptr);
    }

    void check(const xmlChar *text, const QString &what, const xmlNode *where)
    {
        if (text)
            check(QByteArray(reinterpret_cast<const char *>(text)), what, where);
    }

    void check(const QByteArray &utf8, const QString &what, const xmlNode *where)
    {
        const QList<uint> characters = QString::fromUtf8(utf8).toUcs4();
        for (const uint character : characters)
            if (!holds(character))
                fail(E_FAIL, QStringLiteral("The character %1 cannot be written in the encoding \"%2\": it stands in "
                                            "%3 %4, where no character reference can stand for it. Declare an "
                                            "encoding that holds it (UTF-8 holds every character).")
                                 .arg(describe(character), m_encoding, what, placeOf(where)));
    }

    bool holds(char32_t character)
    {
        if (character < 0x80)
            return true;
        const auto found = m_known.constFind(character);
        if (found != m_known.constEnd())
            return *found;
        const QString text = QString::fromUcs4(&character, 1);
        bool held = false;
        try {
            held = decode(encode(text.toUtf8(), m_encoding), m_encoding) == text;
        } catch (const ComError &) {
        }
        return *m_known.insert(character, held);
    }

    QString m_encoding;
    QHash<char32_t, bool> m_known;
};

} // namespace

void requireRereadable(const xmlNode *document, const QString &encoding)
{
    const bool unicode = holdsEveryCharacter(encoding);
    requireWithinReadLimits(document, !unicode);
    if (unicode)
        return;
    if (!readBack(encoding))
        fail(E_FAIL, QStringLiteral("The encoding \"%1\" is not one that XML readers read back, so the document is "
                                    "not written in it. Declare another encoding (UTF-8 holds every character).")
                         .arg(encoding));
    Checker(encoding).node(document);
}

} // namespace dom::detail
