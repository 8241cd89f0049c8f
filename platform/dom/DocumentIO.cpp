// Loading, saving and the second-level properties of a document.
#include "platform/dom/Document.h"

#include "platform/dom/Encoding.h"
#include "platform/dom/ExternalReads.h"
#include "platform/dom/Internal.h"
#include "platform/dom/Parser.h"
#include "platform/dom/Progress.h"
#include "platform/dom/RereadableCheck.h"
#include "platform/dom/SchemaCache.h"
#include "platform/dom/SelectionNamespaces.h"
#include "platform/dom/Serializer.h"
#include "platform/dom/TreeStore.h"
#include "platform/dom/WhiteSpace.h"
#include "platform/files/FileSave.h"
#include "platform/net/HttpFetch.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace dom {

using namespace detail;

namespace {

QString localPath(const QString &pathOrUrl)
{
    return pathOrUrl.startsWith(u"file:", Qt::CaseInsensitive) ? QUrl(pathOrUrl).toLocalFile() : pathOrUrl;
}

ParseError notFound(const QString &url, const QString &reason)
{
    ParseError error;
    error.errorCode = XML_E_OBJECT_NOT_FOUND;
    error.url = url;
    error.reason = reason;
    return error;
}

constexpr qint64 WrittenBytesPerReport = 1 << 20;

const QStringList &knownProperties()
{
    static const QStringList names{QStringLiteral("SelectionLanguage"),
                                   QStringLiteral("SelectionNamespaces"),
                                   QStringLiteral("ServerHTTPRequest"),
                                   QStringLiteral("NewParser"),
                                   QStringLiteral("ProhibitDTD"),
                                   QStringLiteral("AllowDocumentFunction"),
                                   QStringLiteral("AllowXsltScript"),
                                   QStringLiteral("ResolveExternals"),
                                   QStringLiteral("ValidateOnParse"),
                                   QStringLiteral("UseInlineSchema"),
                                   QStringLiteral("MaxElementDepth"),
                                   QStringLiteral("MaxXMLSize"),
                                   QStringLiteral("MultipleErrorMessages"),
                                   QStringLiteral("ForcedResync"),
                                   QStringLiteral("NormalizeAttributeValues")};
    return names;
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Where an instruction that text ends with starts: the last "<?target" whose rest is the
// instruction's data (data may itself hold "<?target"); -1 when none is.
qsizetype instructionStart(QByteArrayView text, const xmlNode *instruction)
{
    const QByteArray open = QByteArray("<?") + reinterpret_cast<const char *>(instruction->name);
    const QByteArrayView data(instruction->content ? reinterpret_cast<const char *>(instruction->content) : "");
    // Candidates are tried from the last to the first. For the text "<?a x <?a y?>" and the data
    // "x <?a y", the "<?a" at 6 leaves "y", which differs; the one at 0 leaves "x <?a y" and is
    // returned.
    for (qsizetype at = text.lastIndexOf(open); at >= 0; at = at > 0 ? text.first(at).lastIndexOf(open) : -1) {
        // The caller has checked that the text ends with "?>", which the two dropped characters
        // are.
        QByteArrayView rest = text.sliced(at + open.size()).chopped(2);
        while (!rest.isEmpty() && isSpace(rest.front()))
            rest = rest.sliced(1);
        // An XML parser delivers line ends as line feeds, so the raw text must take that form
        // before it can equal the node's data.
        if (withLineFeeds(rest) == data)
            return at;
    }
    return -1;
}

// Walks back from the text's end over the nodes after the document element: white space, then
// a comment (which holds no "--", so its start is the last "<!--") or an instruction, until
// the document element is reached or the text does not end as the node would.
void placeEpilogSpace(FileLayout &layout, xmlNode *document, QByteArrayView tail)
{
    // The offset up to which the tail is still unmatched; it moves towards 0 as nodes are
    // recognised.
    qsizetype end = tail.size();
    for (xmlNode *node = document->last; node; node = node->prev) {
        qsizetype start = end;
        while (start > 0 && isSpace(tail[start - 1]))
            --start;
        layout.setRun(node, FileLayout::After, withLineFeeds(tail.sliced(start, end - start)));
        const QByteArrayView before = tail.first(start);
        // In "</r>\n<!--a-->\n" (14 bytes) the trailing white space starts at 13, and the search
        // in the first 10 bytes finds "<!--" at 5. The next round then records the line feed at 4
        // as the space after the document element.
        if (node->type == XML_COMMENT_NODE && before.endsWith("-->"))
            end = before.first(start - 3).lastIndexOf("<!--");
        else if (node->type == XML_PI_NODE && before.endsWith("?>"))
            end = instructionStart(before, node);
        else
            return;
        // The node's opening is not within the tail, so the nodes before it get no run from here.
        if (end < 0)
            return;
    }
}

} // namespace

// The white space around the document's own children as the text had it: before the first,
// the gaps the prolog held (when they match the nodes read before the document element), and
// after the document element and each node that follows it, read back from the text's end.
void Document::placeTopLevelSpace(const Prolog &prolog, const QByteArray &tail)
{
    FileLayout &layout = store()->layout();
    if (!prolog.leading.isEmpty())
        layout.setRun(m_node, FileLayout::Inside, QByteArrayView(prolog.leading));
    // This list includes the XML declaration node that adoptParsed links in beforehand, so the
    // call has to come after that step.
    QList<xmlNode *> before;
    for (xmlNode *child = m_node->children; child && child->type != XML_ELEMENT_NODE; child = child->next)
        before.append(child);
    // With unequal counts a gap could land on the wrong node, so none is placed.
    if (before.size() == prolog.gaps.size())
        for (qsizetype i = 0; i < before.size(); ++i)
            layout.setRun(before[i], FileLayout::After, QByteArrayView(prolog.gaps[i]));
    if (!tail.isNull())
        placeEpilogSpace(layout, m_node, tail);
}

bool Document::load(const QString &pathOrUrl)
{
    // Set before anything can fail: url() names the last address tried even when the load fails.
    m_url = pathOrUrl;
    if (net::isHttpUrl(pathOrUrl)) {
        net::FetchResult fetched = net::fetchUrl(pathOrUrl);
        if (!fetched.ok)
            return failLoad(notFound(pathOrUrl, fetched.error));
        return loadImage(fetched.data, pathOrUrl, false);
    }
    const QString path = localPath(pathOrUrl);
    QFile file(path);
    // A missing path or a directory is reported as not found; a file that exists but does not open
    // is reported below as access denied, with the system's reason.
    if (!QFileInfo(path).isFile())
        return failLoad(notFound(pathOrUrl, QStringLiteral("The system cannot locate the object specified.")));
    if (!file.open(QIODevice::ReadOnly)) {
        ParseError error;
        error.errorCode = E_ACCESSDENIED;
        error.url = pathOrUrl;
        error.reason = file.errorString();
        return failLoad(error);
    }
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const ParseOptions options = parseOptions(false);
    // Lives until the function returns, so it spans the first parse as well as any reparse that
    // validation asks for.
    const ExternalReadScope reads;
    if (!adoptParsed(parseFile(absolute, options), options,
                     [&](const ParseOptions &again) { return parseFile(absolute, again); }))
        return false;
    // Has to follow adoptParsed, which clears the member on success.
    m_loadedFile = absolute;
    return true;
}

bool Document::loadXML(const QString &text, const QString &baseUrl)
{
    // The temporary UTF-8 array lives until loadUtf8 returns, which satisfies that method's demand
    // for unchanging text.
    return loadUtf8(text.toUtf8(), baseUrl);
}

bool Document::loadUtf8(QByteArrayView text, const QString &baseUrl)
{
    // A text has no address of its own; baseUrl serves only to resolve references. loadBytes, by
    // contrast, reports its baseUrl as the url.
    m_url.clear();
    return loadImage(QByteArray::fromRawData(text.data(), text.size()), baseUrl, true);
}

bool Document::loadBytes(const QByteArray &bytes, const QString &baseUrl)
{
    m_url = baseUrl;
    return loadImage(bytes, baseUrl, false);
}

// adoptParsed notes the revision at the end of a load. Since revisions never repeat, equality
// proves that no edit came after it. For a document loaded from bytes, text or HTTP the remembered
// path is itself empty.
QString Document::unchangedFile() const
{
    return revision() == m_loadedRevision ? m_loadedFile : QString();
}

// Returns false so that a loading method can return its result directly. The remembered file is
// cleared here because m_loadedRevision is left as it was.
bool Document::failLoad(const ParseError &error)
{
    m_loadedFile.clear();
    m_unreadGrammar.clear();
    m_parseError = error;
    replaceTree(detail::emptyTree());
    return false;
}

bool Document::loadImage(const QByteArray &bytes, const QString &baseUrl, bool fromText)
{
    const ParseOptions options = parseOptions(fromText);
    const ExternalReadScope reads;
    return adoptParsed(parseBytes(bytes, baseUrl, options), options,
                       [&](const ParseOptions &again) { return parseBytes(bytes, baseUrl, again); });
}

ParseOptions Document::parseOptions(bool fromText) const
{
    ParseOptions options;
    options.validate = m_validateOnParse;
    options.resolveExternals = m_resolveExternals;
    options.fromText = fromText;
    // A cache that is set but holds no schemas counts as no cache.
    options.schemaCache = m_schemas && !m_schemas->sources().isEmpty();
    options.dropBlanks = !m_preserveWhiteSpace;
    options.substituteEntities = m_expandEntities;
    return options;
}

// Takes over outcome.doc: it is freed when validation fails and otherwise passed to replaceTree.
// Validation and the removal of white space work on the bare libxml2 tree and so come first; the
// later steps write to store(), which belongs to the new tree only after replaceTree.
bool Document::adoptParsed(ParseOutcome outcome, const ParseOptions &used, const Reparse &reparse)
{
    if (!outcome.doc)
        return failLoad(outcome.error);
    // A copy that validateParsed may extend; it reaches m_unreadGrammar only when the load
    // succeeds.
    QStringList unread = outcome.unread;
    if (m_validateOnParse) {
        const ParseError error = validateParsed(outcome.doc, used, reparse, unread);
        if (error.errorCode != 0) {
            xmlFreeDoc(outcome.doc);
            return failLoad(error);
        }
    }
    // Covers the parses that did not drop the blanks themselves, although the options asked for
    // it.
    if (!m_preserveWhiteSpace && !outcome.blanksDropped)
        dropIgnorableWhiteSpace(outcome.doc, outcome.layout);
    replaceTree(outcome.doc);
    store()->setLayout(std::move(outcome.layout));
    m_parseError = ParseError();
    m_unreadGrammar = unread;
    // libxml2 keeps the XML declaration out of its node tree, so it is added as an instruction
    // named "xml" before the first child, where declaredEncoding looks for it.
    if (!outcome.prolog.declaration.isNull()) {
        xmlNode *declaration =
            made(xmlNewDocPI(outcome.doc, BAD_CAST "xml", xmlText(outcome.prolog.declaration.toUtf8())));
        store()->link(m_node, declaration, m_node->children);
    }
    placeTopLevelSpace(outcome.prolog, outcome.tail);
    for (const AttributeOrder &order : outcome.attributeOrders)
        store()->setAttributeOrder(order.element, order.names);
    for (const xmlNs *declaration : outcome.defaultedDeclarations)
        store()->markDefaulted(declaration);
    // Stored under the DTD node, the key by which DocumentType::internalSubset looks the text up.
    if (outcome.doc->intSubset && !outcome.prolog.internalSubset.isNull())
        store()->setRawSubset(reinterpret_cast<xmlNode *>(outcome.doc->intSubset), outcome.prolog.internalSubset);
    if (outcome.doc->intSubset && !outcome.prolog.doctypeHead.isNull())
        store()->layout().setDoctypeText(reinterpret_cast<xmlNode *>(outcome.doc->intSubset),
                                         {outcome.prolog.doctypeHead, outcome.prolog.doctypeTail});
    m_loadedFile.clear();
    // Taken after all the steps above, so that no change of revision they cause passes for an edit
    // in unchangedFile().
    m_loadedRevision = revision();
    return true;
}

// Reads the tree as it stands, not a value kept from the load, so an edited declaration changes
// the encoding of the next save. Without a declaration as the very first child the result is
// empty.
QString Document::declaredEncoding() const
{
    const xmlNode *first = m_node->children;
    if (first && first->type == XML_PI_NODE && xmlStrEqual(first->name, BAD_CAST "xml"))
        return pseudoAttribute(toQString(first->content), QStringLiteral("encoding"));
    return QString();
}

void Document::writeImage(const std::function<void(const QByteArray &)> &put) const
{
    const QString encoding = declaredEncoding();
    // Must stay ahead of the first put, so that a refusal leaves no partial output.
    requireRereadable(m_node, encoding);
    Encoder encoder(encoding);
    if (store()->layout().byteOrderMark() && encoder.writesUtf8())
        put(QByteArrayLiteral("\xEF\xBB\xBF"));
    // How much is written is told once a megabyte: the whole is not known before the end.
    qint64 written = 0;
    qint64 untold = 0;
    Serializer::write(m_node, [&](QByteArrayView piece) {
        put(encoder.feed(piece));
        written += piece.size();
        // Two pieces of 600,000 bytes pass the limit of 1,048,576 at the second, which reports
        // 1,200,000 and starts again from 0. The bytes are counted before the encoder converts
        // them.
        if ((untold += piece.size()) >= WrittenBytesPerReport) {
            untold = 0;
            ProgressListener::report(written, 0);
        }
    });
    // Collects what the encoder still has to give after the last piece, so nothing may be fed
    // after it.
    put(encoder.finish());
}

QByteArray Document::saveBytes() const
{
    QByteArray bytes;
    writeImage([&](const QByteArray &piece) { bytes += piece; });
    return bytes;
}

void Document::save(const QString &path) const
{
    files::FileSave file(localPath(path));
    // Raises, so the code after each call relies on success. The system's reason is read at the
    // moment of failure, and the message shows the path as the caller gave it.
    auto failed = [&] {
        fail(E_ACCESSDENIED, QStringLiteral("The file \"%1\" cannot be saved: %2").arg(path, file.errorString()));
    };
    if (!file.open())
        failed();
    writeImage([&](const QByteArray &bytes) {
        if (!file.write(bytes))
            failed();
    });
    // An exception from writeImage skips this step, and the new content is then never committed.
    if (!file.commit())
        failed();
}

// Every check comes before the insert, so a refused value leaves the earlier one in place. Names
// are compared with their letter case.
void Document::setProperty(const QString &name, const QVariant &value)
{
    if (!knownProperties().contains(name))
        fail(E_INVALIDARG, QStringLiteral("The property \"%1\" is not supported.").arg(name));
    if (name == u"SelectionLanguage" && value.toString() != u"XPath" && value.toString() != u"XSLPattern")
        fail(E_FAIL, QStringLiteral("The selection language \"%1\" is not supported.").arg(value.toString()));
    // The parsed result is not kept; the text itself is stored once the parse has returned
    // normally.
    if (name == u"SelectionNamespaces")
        parseSelectionNamespaces(value.toString());
    m_properties.insert(name, value);
}

// A known property that was never set gives "XPath" for the selection language, an empty string
// for the selection namespaces and an invalid QVariant for the rest.
QVariant Document::getProperty(const QString &name) const
{
    if (!knownProperties().contains(name))
        fail(E_INVALIDARG, QStringLiteral("The property \"%1\" is not supported.").arg(name));
    if (name == u"SelectionLanguage")
        return m_properties.value(name, QStringLiteral("XPath"));
    if (name == u"SelectionNamespaces")
        return m_properties.value(name, QString());
    return m_properties.value(name);
}

} // namespace dom
