#pragma once

#include "platform/dom/Node.h"
#include "platform/dom/ParseError.h"
#include "platform/dom/SchemaCache.h"

#include <QHash>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

namespace dom {

namespace detail {
struct ParseOptions;
struct ParseOutcome;
struct Prolog;
} // namespace detail

// A document (IXMLDOMDocument2). Creating nodes checks their names; inserting them checks
// MSXML's hierarchy rules. A document and all its nodes, attached or not, are freed when the
// last handle to any of them goes.
class Document : public Node
{
public:
    static DocumentPtr create();
    ~Document() override;

    ElementPtr documentElement() const;
    // Replaces the document element, or appends one when there is none.
    void setDocumentElement(const ElementPtr &element);
    DocumentTypePtr doctype() const;

    ElementPtr createElement(const QString &tagName);
    AttributePtr createAttribute(const QString &name);
    TextPtr createTextNode(const QString &data);
    CDATASectionPtr createCDATASection(const QString &data);
    CommentPtr createComment(const QString &data);
    ProcessingInstructionPtr createProcessingInstruction(const QString &target, const QString &data);
    EntityReferencePtr createEntityReference(const QString &name);
    DocumentFragmentPtr createDocumentFragment();
    // Elements, attributes, text, CDATA, entity references, PIs, comments and fragments;
    // a prefixed name binds its prefix to namespaceURI. Other kinds raise E_INVALIDARG.
    NodePtr createNode(int type, const QString &name, const QString &namespaceURI);
    // A copy of a node of any document, owned by this one and not yet inserted.
    NodePtr importNode(const NodePtr &node, bool deep);
    NodeListPtr getElementsByTagName(const QString &name) const;

    // Loading. Each load empties the document first; a failed load leaves it empty, with the
    // first error in parseError(). Loads are synchronous whatever async says.
    bool load(const QString &pathOrUrl);
    // Text parsed as UTF-8 whatever it declares; relative references (a DTD beside the file
    // the text came from) resolve against baseUrl.
    bool loadXML(const QString &text, const QString &baseUrl = QString());
    // The same over UTF-8 text held elsewhere (an editor's storage), read in place: it must
    // stay unchanged until the load returns.
    bool loadUtf8(QByteArrayView text, const QString &baseUrl = QString());
    // A byte image (any encoding the document declares); relative references resolve
    // against baseUrl.
    bool loadBytes(const QByteArray &bytes, const QString &baseUrl = QString());
    ParseError parseError() const { return m_parseError; }
    QString url() const { return m_url; }
    // What the last load could not read of the document's DTD, external entities and schemas,
    // one "address: why" each. A grammar that cannot be read leaves the validity unknown: the
    // load does not judge it, and succeeds when the document is well formed.
    QStringList unreadGrammar() const { return m_unreadGrammar; }

    // Writing: the declared encoding (UTF-8 when none). save() writes through files::FileSave
    // and raises ComError with the system's reason when it cannot; the old file stays whole.
    void save(const QString &path) const;
    QByteArray saveBytes() const;

    bool async() const { return m_async; }
    void setAsync(bool async) { m_async = async; }
    // Validation happens only when the document has a grammar: a DOCTYPE, or a schema (from
    // the schema cache, the document element's hints or an "x-schema:" namespace).
    bool validateOnParse() const { return m_validateOnParse; }
    void setValidateOnParse(bool validate) { m_validateOnParse = validate; }
    bool resolveExternals() const { return m_resolveExternals; }
    void setResolveExternals(bool resolve) { m_resolveExternals = resolve; }
    bool preserveWhiteSpace() const { return m_preserveWhiteSpace; }
    void setPreserveWhiteSpace(bool preserve) { m_preserveWhiteSpace = preserve; }
    // A load that replaces every entity reference by the entity's content, as a validator reads
    // the document (external entities through the same loader as the DTD).
    bool expandEntities() const { return m_expandEntities; }
    void setExpandEntities(bool expand) { m_expandEntities = expand; }

    // Second-level properties ("SelectionLanguage", "SelectionNamespaces", ...). Unknown
    // names raise E_INVALIDARG; "SelectionLanguage" takes "XPath" or "XSLPattern".
    void setProperty(const QString &name, const QVariant &value);
    QVariant getProperty(const QString &name) const;

    // Parses the same source again with other options.
    using Reparse = std::function<detail::ParseOutcome(const detail::ParseOptions &)>;

    // The schemas the document is validated against, besides its DTD and the schemas it names.
    SchemaCachePtr schemas() const { return m_schemas; }
    void setSchemas(const SchemaCachePtr &schemas) { m_schemas = schemas; }
    // Validates the document as it stands now, as a load with validateOnParse would: the
    // outcome, errorCode 0 when it is valid, has no grammar, or its grammar could not be read
    // (unread then tells what). Lines are those of the xml text.
    ParseError validate(QStringList *unread = nullptr) const;

    DocumentPtr cloneDocument(bool deep) const;

    // Not MSXML's: the document was read from text with white space between its elements,
    // which its serialisation writes back as it was. Such a text needs no formatting to be read.
    bool keepsLayout() const;
    // Not MSXML's: a save in UTF-8 begins with a byte-order mark, as the file read did. A load
    // sets it from the file; a text parsed from an editor's buffer takes the buffer's file's.
    void setByteOrderMark(bool mark);

    // Changes with every edit and every load, and never repeats in the process: a cache of
    // facts about a document holds while its revision stays the same.
    quint64 revision() const;
    // The local file the document was loaded from, while its tree stays as loaded; else empty.
    QString unchangedFile() const;

    // The storage of the document's current tree and its libxml2 document (for the layer).
    TreeStore *store() const { return m_store.get(); }
    _xmlDoc *xmlDocument() const;
    // Frees a tree the document no longer shows, once no handle reaches into it.
    void releaseRetiredStore(TreeStore *store);

protected:
    void lastReleased() noexcept override;

private:
    Document();
    void replaceTree(_xmlDoc *xml);
    bool loadImage(const QByteArray &bytes, const QString &baseUrl, bool fromText);
    detail::ParseOptions parseOptions(bool fromText) const;
    bool adoptParsed(detail::ParseOutcome outcome, const detail::ParseOptions &used, const Reparse &reparse);
    void placeTopLevelSpace(const detail::Prolog &prolog, const QByteArray &tail);
    // The schema validation of a load with validateOnParse set: libxml2's fresh tree (before
    // any node of it is wrapped), the options it was parsed with and a way to parse the same
    // source again; a non-zero errorCode fails the load. Nothing is judged while unread holds
    // anything; schemas that cannot be read are added to it.
    ParseError validateParsed(_xmlDoc *parsed, const detail::ParseOptions &used, const Reparse &reparse,
                              QStringList &unread) const;
    QString declaredEncoding() const;
    // The image in the declared encoding, in pieces; raises ComError before the first piece
    // when it could not be read again.
    void writeImage(const std::function<void(const QByteArray &)> &put) const;
    bool failLoad(const ParseError &error);

    std::unique_ptr<TreeStore> m_store;
    std::vector<std::unique_ptr<TreeStore>> m_retired;
    bool m_preserveWhiteSpace = false;
    bool m_async = true;
    bool m_validateOnParse = true;
    bool m_resolveExternals = true;
    bool m_expandEntities = false;
    QString m_url;
    QString m_loadedFile;
    quint64 m_loadedRevision = 0;
    ParseError m_parseError;
    QStringList m_unreadGrammar;
    QHash<QString, QVariant> m_properties;
    SchemaCachePtr m_schemas;
};

} // namespace dom
