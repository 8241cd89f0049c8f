#include "platform/dom/Parser.h"

#include "platform/dom/EntityLoader.h"
#include "platform/dom/ExternalReads.h"
#include "platform/dom/HugePageHeap.h"
#include "platform/dom/MemoryLimit.h"
#include "platform/dom/Progress.h"
#include "platform/dom/StartTag.h"
#include "platform/dom/WhiteSpace.h"

#include <QFile>
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <libxml/hash.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/valid.h>
#include <libxml/xmlerror.h>
#include <limits>
#include <optional>

namespace dom::detail {

namespace {

// What one parse gathers: the first error (warnings do not count), and the written order of
// attributes on elements where namespace declarations and attributes mix.
struct ParseState
{
    bool found = false;
    int code = 0;
    int line = 0;
    int column = 0;
    QString reason;
    QString file;
    startElementNsSAX2Func startElement = nullptr;
    QList<AttributeOrder> attributeOrders;
    QList<const xmlNs *> defaultedDeclarations;
    // The document's own context (entity content is parsed in contexts of its own) and the
    // size of what it reads.
    xmlParserCtxt *main = nullptr;
    qint64 inputBytes = 0;
    // Blank text dropped as it is read, outside entity content, which keeps its text.
    endElementNsSAX2Func endElement = nullptr;
    processingInstructionSAXFunc instruction = nullptr;
    charactersSAXFunc characters = nullptr;
    std::optional<BlankTextFilter> blanks;
    FileLayout layout;
    bool quoteSeen = false; // the layout's default quote is the first attribute's
    bool rootSeen = false;
    // A namespace declaration's value holds '&' (see decodeNamespaceNames).
    bool encodedNamespaces = false;
    // What could not be read of the DTD and external entities: the document's validity is then
    // unknown, and no validity error counts.
    QStringList unread;
    bool validating = false;
    bool schemaCache = false;
    // Elements of the document's own text read since the last progress report.
    int sinceReport = 0;
};

// Progress is told every this many elements: often enough to keep the program painted, seldom
// enough to cost nothing.
constexpr int ElementsPerReport = 2048;

// How much of the document's own text the parser has read.
void reportProgress(const xmlParserCtxt &context, qint64 inputBytes)
{
    const xmlParserInput *input = context.inputNr > 0 ? context.inputTab[0] : context.input;
    if (input && input->base && input->cur)
        ProgressListener::report(qint64(input->consumed) + (input->cur - input->base), inputBytes);
}

constexpr char xsiNamespace[] = "http://www.w3.org/2001/XMLSchema-instance";

// Whether the document element names schemas that a validating load checks it against.
bool namesSchemas(const xmlNode *root)
{
    for (const xmlAttr *attr = root->properties; attr; attr = attr->next)
        if (attr->ns && xmlStrEqual(attr->ns->href, BAD_CAST xsiNamespace)
            && (xmlStrEqual(attr->name, BAD_CAST "schemaLocation")
                || xmlStrEqual(attr->name, BAD_CAST "noNamespaceSchemaLocation")))
            return true;
    for (const xmlNs *ns = root->nsDef; ns; ns = ns->next)
        if (ns->href && xmlStrncmp(ns->href, BAD_CAST "x-schema:", 9) == 0)
            return true;
    return false;
}

bool declaresIds(const xmlDtd *dtd)
{
    bool found = false;
    if (dtd && dtd->attributes)
        xmlHashScan(
            static_cast<xmlHashTable *>(dtd->attributes),
            [](void *payload, void *data, const xmlChar *) {
                if (static_cast<const xmlAttribute *>(payload)->atype == XML_ATTRIBUTE_ID)
                    *static_cast<bool *>(data) = true;
            },
            &found);
    return found;
}

// libxml2 2.9's hash tables stop growing at 16,384 buckets, and the ID table keeps its keys in
// the document's dictionary, which stops growing as well: with a million IDs every new one
// walks long chains in both. A table made for the size of the input, its keys outside the
// dictionary, keeps each ID's cost flat.
void prepareIdTable(xmlDoc *doc, qint64 inputBytes)
{
    if (doc && !doc->ids)
        doc->ids = xmlHashCreate(int(std::clamp<qint64>(inputBytes / 256, 256, 1 << 24)));
}

// Once the DTD is read, at the document element: the ID table where IDs may come (from the DTD
// or from schemas validating the tree), and whether blank text may go.
void elementStarted(ParseState &state, xmlParserCtxt *context)
{
    if (context != state.main || !context->node)
        return;
    if (!state.rootSeen) {
        state.rootSeen = true;
        xmlDoc *doc = context->myDoc;
        const bool schemas = state.validating && (state.schemaCache || namesSchemas(context->node));
        if (schemas || (doc && (declaresIds(doc->intSubset) || declaresIds(doc->extSubset))))
            prepareIdTable(doc, state.inputBytes);
        if (schemas)
            state.blanks.reset();
    }
    if (state.blanks)
        state.blanks->elementStarted(context->node);
}

// An element without content written as a start and an end tag keeps that form: an empty run
// inside it. The parser stands past the end tag, or past "/>" of an empty-element tag.
void keepEndTag(ParseState &state, const xmlParserCtxt &context, xmlNode *element)
{
    const xmlParserInput *input = context.input;
    if (element && !element->children && input && input->cur - input->base >= 2 && input->cur[-2] != '/'
        && !state.layout.run(element, FileLayout::Inside))
        state.layout.setRun(element, FileLayout::Inside, QByteArrayView());
}

// An instruction without data keeps the white space written after its target ("<?go ?>"),
// where the writer would put none. The parser stands past "?>".
void instruction(void *userData, const xmlChar *target, const xmlChar *data)
{
    auto *context = static_cast<xmlParserCtxt *>(userData);
    auto *state = static_cast<ParseState *>(context->_private);
    state->instruction(userData, target, data);
    const xmlParserInput *input = context->input;
    if (context != state->main || (data && *data) || !input || input->cur - input->base < 3)
        return;
    xmlNode *made = context->node ? context->node->last : (context->myDoc ? context->myDoc->last : nullptr);
    const xmlChar *end = input->cur - 2;
    const xmlChar *start = end;
    while (start > input->base && IS_BLANK_CH(start[-1]))
        --start;
    if (made && made->type == XML_PI_NODE && start < end)
        state->layout.setRun(made, FileLayout::Inside,
                             withLineFeeds(QByteArrayView(reinterpret_cast<const char *>(start), end - start)));
}

void endElement(void *userData, const xmlChar *localName, const xmlChar *prefix, const xmlChar *uri)
{
    auto *context = static_cast<xmlParserCtxt *>(userData);
    auto *state = static_cast<ParseState *>(context->_private);
    if (context == state->main)
        keepEndTag(*state, *context, context->node);
    state->endElement(userData, localName, prefix, uri);
    if (state->blanks && context == state->main)
        state->blanks->elementEnded();
}

// libxml2 refuses a text node above 10 MB unless the whole parse is "huge", which would also
// lift its entity-expansion limits. The lift is given to the tree builder alone, while it adds
// text: what the editor writes it reads back, and the expansion limits stay.
void addText(void *userData, const xmlChar *chars, int length)
{
    auto *context = static_cast<xmlParserCtxt *>(userData);
    auto *state = static_cast<ParseState *>(context->_private);
    const int options = context->options;
    context->options |= XML_PARSE_HUGE;
    state->characters(userData, chars, length);
    context->options = options;
}

void characters(void *userData, const xmlChar *chars, int length)
{
    auto *context = static_cast<xmlParserCtxt *>(userData);
    auto *state = static_cast<ParseState *>(context->_private);
    if (state->blanks && context == state->main)
        state->blanks->text(userData, context->node, chars, length);
    else
        addText(userData, chars, length);
}

QByteArray declarationName(const xmlNs *ns)
{
    return ns->prefix ? QByteArray("xmlns:") + reinterpret_cast<const char *>(ns->prefix) : QByteArray("xmlns");
}

// A value kept as written stands for the value it was read as: the writer writes the text
// while the attribute holds that value. Namespace declarations are written as they stand.
void keepValuesRead(FileLayout::StartTag &tag, const xmlNode *element)
{
    for (FileLayout::Attribute &attribute : tag.attributes) {
        if (attribute.written.isNull())
            continue;
        const xmlAttr *found = element->properties;
        for (; found; found = found->next) {
            const QByteArray name = found->ns && found->ns->prefix
                                        ? reinterpret_cast<const char *>(found->ns->prefix) + QByteArray(":") + reinterpret_cast<const char *>(found->name)
                                        : QByteArray(reinterpret_cast<const char *>(found->name));
            if (name == attribute.name)
                break;
        }
        if (found)
            attribute.read = attributeValueText(found);
        else
            attribute.written = QByteArray();
    }
}

// The program has grown past the load's memory limit: the parse ends here with that reason.
void stopForMemory(ParseState &state, xmlParserCtxt *context)
{
    if (!state.found) {
        state.found = true;
        state.code = XML_ERR_NO_MEMORY;
        state.reason = QStringLiteral("The document needs more memory than the %1 MB allowed for it.")
                           .arg(MemoryLimit::allowed() / (1024 * 1024));
        state.line = context->input ? context->input->line : 0;
    }
    xmlStopParser(context);
}

void startElement(void *userData, const xmlChar *localName, const xmlChar *prefix, const xmlChar *uri,
                  int namespaceCount, const xmlChar **namespaces, int attributeCount, int defaultedCount,
                  const xmlChar **attributes)
{
    auto *context = static_cast<xmlParserCtxt *>(userData);
    auto *state = static_cast<ParseState *>(context->_private);
    state->startElement(userData, localName, prefix, uri, namespaceCount, namespaces, attributeCount, defaultedCount,
                        attributes);
    elementStarted(*state, context);
    if (context == state->main && ++state->sinceReport == ElementsPerReport) {
        state->sinceReport = 0;
        reportProgress(*context, state->inputBytes);
        if (MemoryLimit::exceeded())
            stopForMemory(*state, context);
    }
    for (int i = 0; i < namespaceCount && !state->encodedNamespaces; ++i)
        state->encodedNamespaces = namespaces[2 * i + 1] && xmlStrchr(namespaces[2 * i + 1], '&');
    if (context != state->main || !context->node || !context->input)
        return;
    const xmlChar *end = context->input->cur;
    const bool written = namespaceCount + attributeCount - defaultedCount > 0;
    // A tag without attributes is plain unless white space stands before its end.
    if (!written && (end == context->input->base || !IS_BLANK_CH(end[-1])))
        return;
    // Attribute values hold no '<', so the tag starts at the last '<' before the parser's position.
    const xmlChar *start = end;
    while (start > context->input->base && *start != '<')
        --start;
    if (*start != '<')
        return;
    const QByteArrayView text(reinterpret_cast<const char *>(start), end - start);
    if (!state->quoteSeen && written) {
        state->quoteSeen = true;
        state->layout.setDefaultQuote(firstQuote(text));
    }
    const bool mixed = attributeCount - defaultedCount > 0;
    const bool mayBeDefaulted = context->attsDefault != nullptr;
    const bool ordered = namespaceCount > 0 && (mixed || mayBeDefaulted);
    if (!ordered && isPlainStartTag(text, state->layout.defaultQuote()))
        return;
    FileLayout::StartTag tag = startTagOf(text);
    keepValuesRead(tag, context->node);
    if (!isPlainStartTag(tag, state->layout.defaultQuote()))
        state->layout.setStartTag(context->node, tag);
    if (!ordered)
        return;
    QList<QByteArray> names;
    for (const FileLayout::Attribute &attribute : tag.attributes)
        names.append(attribute.name);
    if (mixed)
        state->attributeOrders.append({context->node, names});
    if (mayBeDefaulted)
        for (const xmlNs *ns = context->node->nsDef; ns; ns = ns->next)
            if (!names.contains(declarationName(ns)))
                state->defaultedDeclarations.append(ns);
}

// libxml2 reports validity errors (an ID value used twice) even while it does not validate:
// only a validating parse that read the whole grammar counts them. Besides the validator's own,
// they are the DTD checks made while parsing ("no DTD found") and an entity that no read
// declaration declares where the DTD has an external part (then an error, not a fatal one):
// XML 1.0 makes it a validity constraint. A namespace name that is no URI ("http:// x", as real
// stylesheets have) breaks no constraint of XML or its namespaces; libxml2 reports it all the same.
bool countsAsError(const xmlParserCtxt *context, const ParseState &state, const xmlError *error)
{
    if (error->domain == XML_FROM_NAMESPACE && error->code == XML_WAR_NS_URI)
        return false;
    const bool validity =
        error->domain == XML_FROM_VALID || error->domain == XML_FROM_DTD || error->code == XML_WAR_UNDECLARED_ENTITY;
    return error->level >= XML_ERR_ERROR && (!validity || (context->validate && state.unread.isEmpty()));
}

void collectError(void *userData, xmlError *error)
{
    auto *context = static_cast<xmlParserCtxt *>(userData);
    auto *collector = context ? static_cast<ParseState *>(context->_private) : nullptr;
    if (!collector || collector->found || !countsAsError(context, *collector, error))
        return;
    collector->found = true;
    collector->code = error->code;
    collector->line = error->line;
    collector->column = error->int2;
    collector->reason = QString::fromUtf8(error->message).trimmed();
    collector->file = QString::fromUtf8(error->file);
    // The first error fails the load: reading on would only find more (through the rest of a
    // file of any size).
    if (collector->main)
        xmlStopParser(collector->main);
}

// Checks made once the whole document is read (an IDREF naming no ID) report on the
// validation context's plain channel, not the structured one.
void collectValidityError(void *userData, const char *format, ...)
{
    auto *context = static_cast<xmlParserCtxt *>(userData);
    auto *collector = context ? static_cast<ParseState *>(context->_private) : nullptr;
    if (!collector || collector->found || !context->validate || !collector->unread.isEmpty())
        return;
    char text[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    collector->found = true;
    collector->code = XML_DTD_UNKNOWN_ID;
    collector->reason = QString::fromUtf8(text).trimmed();
}

// A DTD or parameter entity that cannot be read (the document's own context asks for those)
// leaves the document's validity unknown, not invalid. An external entity in the content (read
// in a context of its own) is part of the document: without it a validating parse fails, at
// the reference.
void recordLoadFailure(ParseState &state, const xmlParserCtxt *asking, const QString &address, const QString &why)
{
    if (asking == state.main) {
        const QString entry = QStringLiteral("%1: %2").arg(address, why);
        if (!state.unread.contains(entry))
            state.unread.append(entry);
        return;
    }
    if (state.found || !state.validating)
        return;
    state.found = true;
    state.code = XML_IO_LOAD_ERROR;
    state.reason = QStringLiteral("failed to load external entity \"%1\": %2").arg(address, why);
    state.file = address;
    state.line = state.main->input ? state.main->input->line : 0;
}

// The element after this one in document order, children first.
xmlNode *nextElement(xmlNode *node)
{
    if (xmlNode *child = xmlFirstElementChild(node))
        return child;
    for (; node && node->type == XML_ELEMENT_NODE; node = node->parent)
        if (xmlNode *sibling = xmlNextElementSibling(node))
            return sibling;
    return nullptr;
}

// libxml2 keeps a namespace declaration's value as attribute text, with '&' as "&#38;" and
// entity references unexpanded; the namespace name is that text with them replaced.
void decodeNamespaceNames(xmlDoc *doc)
{
    xmlNode *node = xmlDocGetRootElement(doc);
    while (node) {
        for (xmlNs *ns = node->nsDef; ns; ns = ns->next) {
            if (!ns->href || !xmlStrchr(ns->href, '&'))
                continue;
            xmlNode *parts = xmlStringGetNodeList(doc, ns->href);
            xmlChar *name = xmlNodeListGetString(doc, parts, 1);
            xmlFreeNodeList(parts);
            if (!name)
                continue;
            xmlFree(const_cast<xmlChar *>(ns->href));
            ns->href = name;
        }
        node = nextElement(node);
    }
}

// Enough of a file to hold the prolog of nearly every document; more is read when it does not.
constexpr qint64 PrologPrefixBytes = 256 * 1024;
// Enough of its end to hold what follows the document element.
constexpr qint64 TailBytes = 64 * 1024;

QString lineOf(const QByteArray &bytes, int line)
{
    qsizetype start = 0;
    for (int current = 1; current < line && start >= 0; ++current) {
        start = bytes.indexOf('\n', start);
        if (start >= 0)
            ++start;
    }
    if (start < 0)
        return QString();
    const qsizetype end = bytes.indexOf('\n', start);
    return QString::fromUtf8(bytes.mid(start, (end < 0 ? bytes.size() : end) - start)).trimmed();
}

// One parse with its own state; read() runs libxml2 on the context and flags.
template <class Read, class SourceLine>
ParseOutcome parse(const Read &read, const SourceLine &sourceLine, const QString &baseUrl, const ParseOptions &options,
                   qint64 inputBytes, ParseOutcome outcome)
{
    installEntityLoader();
    const ExternalReadScope reads(options.resolveExternals ? ExternalReadScope::Reads::AsBefore
                                                           : ExternalReadScope::Reads::None,
                                  QFile::encodeName(baseUrl));
    const HugePageHeap heap(inputBytes * HugePageHeap::TreeBytesPerTextByte);
    xmlParserCtxt *context = xmlNewParserCtxt();
    if (!context) {
        outcome.error = {E_OUTOFMEMORY, baseUrl, QStringLiteral("Out of memory."), {}, 0, 0, 0};
        return outcome;
    }
    ParseState collector;
    collector.main = context;
    collector.inputBytes = inputBytes;
    collector.validating = options.validate;
    collector.schemaCache = options.schemaCache;
    context->_private = &collector;
    armContext(context);
    context->sax->serror = collectError;
    collector.startElement = context->sax->startElementNs;
    context->sax->startElementNs = startElement;
    context->sax->warning = nullptr;
    context->vctxt.warning = nullptr;
    context->vctxt.error = collectValidityError;

    int flags = XML_PARSE_NONET | XML_PARSE_BIG_LINES | XML_PARSE_COMPACT;
    if (options.resolveExternals)
        flags |= XML_PARSE_DTDLOAD;
    if (options.validate && outcome.prolog.hasDoctype)
        flags |= XML_PARSE_DTDVALID;
    if (options.fromText)
        flags |= XML_PARSE_IGNORE_ENC;
    if (options.substituteEntities)
        flags |= XML_PARSE_NOENT;
    collector.endElement = context->sax->endElementNs;
    context->sax->endElementNs = endElement;
    collector.instruction = context->sax->processingInstruction;
    context->sax->processingInstruction = instruction;
    // The same handler for both keeps libxml2's own guess at ignorable blanks out.
    collector.characters = context->sax->characters;
    context->sax->characters = characters;
    context->sax->ignorableWhitespace = characters;
    if (options.dropBlanks && !(flags & XML_PARSE_DTDVALID) && !options.substituteEntities)
        collector.blanks.emplace(addText, collector.layout);
    const LoadFailures failures([&](xmlParserCtxt *asking, const QString &address, const QString &why) {
        recordLoadFailure(collector, asking, address, why);
    });
    xmlDoc *doc = read(context, flags);
    const bool failed = collector.found || !doc || !context->wellFormed;
    xmlFreeParserCtxt(context);
    outcome.unread = collector.unread;
    if (!failed) {
        outcome.doc = doc;
        outcome.attributeOrders = std::move(collector.attributeOrders);
        outcome.defaultedDeclarations = std::move(collector.defaultedDeclarations);
        outcome.blanksDropped = collector.blanks.has_value();
        collector.layout.setHasLayout(collector.blanks && collector.blanks->runs() > 0);
        collector.layout.setCrlf(outcome.prolog.crlf);
        collector.layout.setByteOrderMark(outcome.prolog.byteOrderMark);
        outcome.layout = std::move(collector.layout);
        if (collector.encodedNamespaces)
            decodeNamespaceNames(doc);
        return outcome;
    }
    xmlFreeDoc(doc);
    ParseError &error = outcome.error;
    error.errorCode = hresultFromBits(0xC00CE000u + std::uint32_t(collector.code));
    error.reason = collector.found ? collector.reason : QStringLiteral("The document could not be parsed.");
    error.url = collector.file.isEmpty() ? baseUrl : collector.file;
    error.line = collector.line;
    error.linepos = collector.column;
    if (collector.line > 0)
        error.srcText = sourceLine(collector.line);
    return outcome;
}

// The start of a line of the file (counted from 1; the last line when the file has fewer), up
// to a few kilobytes of it, trimmed. The file is read block by block, never a whole line.
QString lineStart(QFile &file, int line)
{
    constexpr qint64 BlockBytes = 1 << 20;
    constexpr qsizetype ShownBytes = 4096;
    if (!file.seek(0))
        return QString();
    QByteArray block;
    qsizetype at = 0;
    const auto nextBlock = [&] {
        block = file.read(BlockBytes);
        at = 0;
        ProgressListener::report(file.pos(), file.size());
        return !block.isEmpty();
    };
    QByteArray text;
    for (int current = 1; current <= line && (at < block.size() || nextBlock()); ++current) {
        text.clear();
        for (;;) {
            const qsizetype end = block.indexOf('\n', at);
            const qsizetype stop = end < 0 ? block.size() : end + 1;
            text += block.sliced(at, std::min(stop - at, ShownBytes + 1 - std::min(text.size(), ShownBytes + 1)));
            at = stop;
            if (end >= 0 || !nextBlock())
                break;
        }
    }
    const bool cut = text.size() > ShownBytes;
    QString shown = QString::fromUtf8(text.left(ShownBytes));
    if (cut && shown.endsWith(QChar::ReplacementCharacter))
        shown.chop(1); // a character cut in two
    return shown.trimmed();
}

} // namespace

ParseOutcome parseBytes(const QByteArray &bytes, const QString &baseUrl, const ParseOptions &options)
{
    ParseOutcome outcome;
    if (bytes.size() > std::numeric_limits<int>::max()) {
        outcome.error = {E_OUTOFMEMORY, baseUrl, QStringLiteral("The document is larger than 2 GB."), {}, 0, 0, 0};
        return outcome;
    }
    outcome.prolog = scanProlog(bytes);
    const QByteArray url = baseUrl.toUtf8();
    auto read = [&](xmlParserCtxt *context, int flags) {
        return xmlCtxtReadMemory(context, bytes.constData(), static_cast<int>(bytes.size()),
                                 url.isEmpty() ? nullptr : url.constData(), options.fromText ? "UTF-8" : nullptr,
                                 flags);
    };
    if (!outcome.prolog.wide)
        outcome.tail = bytes.right(TailBytes);
    return parse(
        read, [&](int line) { return lineOf(bytes, line); }, baseUrl, options, bytes.size(), std::move(outcome));
}

ParseOutcome parseFile(const QString &path, const ParseOptions &options)
{
    ParseOutcome outcome;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        outcome.prolog = scanProlog(file.read(PrologPrefixBytes));
    if (!outcome.prolog.complete && file.seek(0))
        outcome.prolog = scanProlog(file.readAll());
    if (!outcome.prolog.wide && file.seek(std::max<qint64>(0, file.size() - TailBytes)))
        outcome.tail = file.readAll();
    const QByteArray name = QFile::encodeName(path);
    auto read = [&](xmlParserCtxt *context, int flags) {
        return xmlCtxtReadFile(context, name.constData(), nullptr, flags);
    };
    // The line is read from the file itself, so a late error in a large file costs no copy of it;
    // of a line of many megabytes its start is enough.
    auto sourceLine = [&file](int line) { return lineStart(file, line); };
    return parse(read, sourceLine, path, options, file.size(), std::move(outcome));
}

} // namespace dom::detail
