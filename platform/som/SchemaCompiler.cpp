// Compiling schema text with Xerces-C into a Schema.
#include "platform/dom/ComError.h"
#include "platform/som/DistinctLocalNames.h"
#include "platform/som/LocalOnlyResolver.h"
#include "platform/som/ModelBuilder.h"
#include "platform/som/Schema.h"
#include "platform/som/XercesSession.h"
#include "platform/som/XercesText.h"

#include <QRegularExpression>
#include <QUrl>
#include <QXmlStreamReader>
#include <algorithm>
#include <xercesc/dom/DOMException.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/framework/XMLGrammarPoolImpl.hpp>
#include <xercesc/framework/psvi/XSModel.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/ErrorHandler.hpp>
#include <xercesc/sax/SAXException.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLException.hpp>

using namespace xercesc;

namespace som {

namespace {

const QString source = QStringLiteral("Xerces-C");
const QString xsdNamespace = QStringLiteral("http://www.w3.org/2001/XMLSchema");
const QString notCompiled = QStringLiteral("The schema could not be compiled");

// Keeps the first error with its place.
class FirstError : public ErrorHandler
{
public:
    void warning(const SAXParseException &) override {}
    void error(const SAXParseException &e) override { keep(e); }
    void fatalError(const SAXParseException &e) override { keep(e); }
    void resetErrors() override {}

    QString message;

private:
    void keep(const SAXParseException &e)
    {
        if (!message.isEmpty())
            return;
        message = QStringLiteral("%1 (line %2, column %3 of %4)")
                      .arg(fromXerces(e.getMessage()))
                      .arg(e.getLineNumber())
                      .arg(e.getColumnNumber())
                      .arg(fromXerces(e.getSystemId()));
    }
};

// The schema's target namespace and the names of its global element declarations, in the
// order the text gives them.
struct TopLevel
{
    QString targetNamespace;
    QStringList elementNames;
};

TopLevel readTopLevel(const QByteArray &text)
{
    TopLevel top;
    QXmlStreamReader reader(text);
    int depth = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::EndElement)
            --depth;
        if (token != QXmlStreamReader::StartElement)
            continue;
        ++depth;
        if (depth == 1)
            top.targetNamespace = reader.attributes().value(QStringLiteral("targetNamespace")).toString();
        else if (depth == 2 && reader.namespaceUri() == xsdNamespace && reader.name() == QStringLiteral("element"))
            top.elementNames << reader.attributes().value(QStringLiteral("name")).toString();
    }
    return top;
}

// Xerces reads XML 1.0 and 1.1; for another version in 1.x it raises a DOMException that says
// only "not supported", so the version is checked first and named as Xerces names "2.0".
void requireKnownVersion(const QByteArray &text)
{
    static const QRegularExpression declaration(
        QStringLiteral(R"re(^\x{FEFF}?<\?xml\s+version\s*=\s*(?:"([^"]*)"|'([^']*)'))re"));
    const QRegularExpressionMatch match = declaration.match(QString::fromUtf8(text.left(256)));
    if (!match.hasMatch())
        return;
    const QString version = match.captured(1) + match.captured(2);
    if (version != u"1.0" && version != u"1.1")
        throw dom::ComError(E_FAIL, source, QStringLiteral("unsupported XML version '%1'").arg(version));
}

// Xerces-C keeps a piece of each document type declaration it meets in a schema document and
// never frees it; a schema needs none (its DTD is not read), unless its text refers to entities.
// The declaration becomes blank lines, so the places in messages stay as they were.
QByteArray withoutDocumentType(const QByteArray &text)
{
    if (!text.contains("<!DOCTYPE"))
        return text;
    static const QRegularExpression entityReference(QStringLiteral("&(?!(amp|lt|gt|quot|apos);|#)"));
    QXmlStreamReader reader(text);
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement || token == QXmlStreamReader::Invalid)
            return text;
        if (token != QXmlStreamReader::DTD)
            continue;
        const qint64 start = text.indexOf("<!DOCTYPE");
        const qint64 end = reader.characterOffset();
        // Offsets count characters: they are bytes while the prolog is ASCII.
        const QByteArray before = text.left(end);
        if (!reader.entityDeclarations().isEmpty()
            || std::any_of(before.cbegin(), before.cend(), [](char c) { return c & 0x80; })
            || QString::fromUtf8(text.mid(end)).contains(entityReference))
            return text;
        QByteArray stripped = text;
        for (qint64 i = start; i < end; ++i)
            if (stripped[i] != '\n')
                stripped[i] = ' ';
        return stripped;
    }
    return text;
}

QString systemIdOf(const QString &baseUrl)
{
    if (baseUrl.isEmpty())
        return QStringLiteral("schema.xsd");
    const QUrl url(baseUrl);
    return url.isRelative() ? QUrl::fromLocalFile(baseUrl).toString() : url.toString();
}

std::unique_ptr<Schema> compileWithXerces(const QByteArray &text, const QString &baseUrl)
{
    requireKnownVersion(text);
    XMLGrammarPoolImpl pool(XMLPlatformUtils::fgMemoryManager);
    XercesDOMParser parser(nullptr, XMLPlatformUtils::fgMemoryManager, &pool);
    FirstError errors;
    LocalOnlyResolver resolver;
    parser.setErrorHandler(&errors);
    parser.setXMLEntityResolver(&resolver);
    parser.setDisableDefaultEntityResolution(true);
    parser.setLoadExternalDTD(false);
    parser.setDoNamespaces(true);
    parser.setDoSchema(true);
    parser.setValidationSchemaFullChecking(true);
    parser.setHandleMultipleImports(true);
    parser.setGenerateSyntheticAnnotations(true);

    const QString systemId = systemIdOf(baseUrl);
    const DistinctLocalNames compiled = distinctLocalNames(withoutDocumentType(text));
    MemBufInputSource input(reinterpret_cast<const XMLByte *>(compiled.text.constData()),
                            XMLSize_t(compiled.text.size()), toXerces(systemId));
    const Grammar *grammar = parser.loadGrammar(input, Grammar::SchemaGrammarType, true);
    if (!resolver.refused().isEmpty())
        throw dom::ComError(E_FAIL, source,
                            QStringLiteral("Only local schema files are read; refused to fetch %1")
                                .arg(resolver.refused().join(QStringLiteral(", "))));
    if (!errors.message.isEmpty()) {
        throw dom::ComError(E_FAIL, source, compiled.restored(errors.message));
    }
    if (!grammar)
        throw dom::ComError(E_FAIL, source, notCompiled);

    bool changed = false;
    XSModel *model = pool.getXSModel(changed);
    if (!model)
        throw dom::ComError(E_FAIL, source, notCompiled);
    const TopLevel top = readTopLevel(text);
    auto schema = std::make_unique<Schema>();
    schema->targetNamespace = top.targetNamespace;
    ModelBuilder(*schema, compiled).build(*model, top.elementNames);
    return schema;
}

} // namespace

// An exception of Xerces-C must be read and destroyed while the session lives: its text and
// its destructor use memory that the session's end frees. So every one of them becomes our
// error here, with its text.
std::unique_ptr<Schema> compileSchema(const QByteArray &text, const QString &baseUrl)
{
    XercesSession session;
    const auto failure = [](const XMLCh *message) {
        const QString text = fromXerces(message);
        return dom::ComError(E_FAIL, source, text.isEmpty() ? notCompiled : text);
    };
    try {
        return compileWithXerces(text, baseUrl);
    } catch (const std::exception &) {
        throw; // ours, or the standard library's
    } catch (const XMLException &e) {
        throw failure(e.getMessage());
    } catch (const DOMException &e) {
        throw failure(e.getMessage());
    } catch (const SAXException &e) {
        throw failure(e.getMessage());
    } catch (const OutOfMemoryException &) {
        throw dom::ComError(E_OUTOFMEMORY, source, QStringLiteral("Out of memory while compiling the schema"));
    } catch (...) {
        throw failure(nullptr);
    }
}

} // namespace som
