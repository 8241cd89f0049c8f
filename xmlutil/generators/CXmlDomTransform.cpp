// Transforming a document with a stylesheet held in another document, through libxslt. The
// stylesheet may come from anywhere, so it may not write files, create folders or use the
// network.
#include "xmlutil/CXmlDom.h"

#include "platform/dtdparser/DTDParseException.h"
#include "xmlutil/dom/HVUtil.h"
#include "xmlutil/dom/HVXException.h"
#include "xmlutil/transform/XsltPointers.h"
#include "xmlutil/transform/XsltSetup.h"

#include <libxml/parser.h>
#include <libxslt/transform.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>
#include <memory>

namespace {

const QString source = QStringLiteral("libxslt");

using XmlDoc = xslt::Doc;

// The network is barred during parsing too, so an external DTD can't be fetched. Malformed input
// gives an empty pointer, which the caller tests.
XmlDoc parsed(const QByteArray &bytes)
{
    return XmlDoc(xmlReadMemory(bytes.constData(), int(bytes.size()), nullptr, nullptr, XML_PARSE_NONET));
}

[[noreturn]] void fail(const QString &what)
{
    throw dom::ComError(E_FAIL, source, what);
}

} // namespace

long CXmlDom::TransformXmlDOM(const dom::DocumentPtr &sourceDoc, const dom::DocumentPtr &stylesheet,
                              dom::DocumentPtr &result)
{
    try {
        // The result document must exist beforehand, because the output is loaded into it.
        if (!sourceDoc || !stylesheet || !result)
            throw HVXException(QStringLiteral("Error: A document for the transformation is missing"));
        xslt::prepare();
        // libxslt works on libxml2 trees, so both documents are written out and parsed again; the
        // originals are not changed.
        XmlDoc input = parsed(sourceDoc->saveBytes());
        XmlDoc styleDoc = parsed(stylesheet->saveBytes());
        if (!input || !styleDoc)
            fail(QStringLiteral("The document or the stylesheet is not well formed"));
        // libxslt takes over the parsed document only on success. Releasing it before the test
        // would leak it on failure, and not releasing it afterwards would free it twice.
        xslt::Stylesheet sheet(xsltParseStylesheetDoc(styleDoc.get()));
        if (!sheet)
            fail(QStringLiteral("The stylesheet does not compile"));
        styleDoc.release(); // the stylesheet owns it now
        xslt::Context context(xsltNewTransformContext(sheet.get(), input.get()));
        // The restrictions must be on the context before the stylesheet runs, and prefs has to
        // live until the run is over.
        const xslt::SecurityPrefs prefs = xslt::lockedDown();
        if (!xslt::applyTo(context.get(), prefs.get()))
            fail(QStringLiteral("The transformation could not be prepared"));
        XmlDoc output(xsltApplyStylesheetUser(sheet.get(), input.get(), nullptr, nullptr, nullptr, context.get()));
        // A stopped run, for example by xsl:message with terminate="yes", can still return a tree,
        // so the state is tested as well.
        if (!output || context->state != XSLT_STATE_OK)
            fail(QStringLiteral("The transformation failed"));
        xmlChar *text = nullptr;
        int length = 0;
        // The stylesheet is needed again because its xsl:output settings decide how the result is
        // written.
        if (xsltSaveResultToString(&text, &length, output.get(), sheet.get()) != 0)
            fail(QStringLiteral("The result could not be written"));
        // The array takes a copy, so libxml2's buffer can be freed before loading, which may end
        // in an exception.
        const QByteArray bytes(reinterpret_cast<const char *>(text), length);
        xmlFree(text);
        // The output must be well-formed XML. Plain text, or HTML with an unclosed br, is refused
        // with the parser's reason.
        if (!result->loadBytes(bytes))
            fail(result->parseError().reason);
        return S_OK;
    }
    LEXARA_CATCH_AND_RETHROW
}
