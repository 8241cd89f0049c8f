#include "xmlutil/transform/ResultWriter.h"

#include "platform/files/FileSave.h"
#include "xmlutil/dom/HVXException.h"

#include <libxml/xmlIO.h>
#include <libxslt/imports.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

namespace xslt {

namespace {

int writeTo(void *file, const char *bytes, int length)
{
    return static_cast<files::FileSave *>(file)->write(QByteArrayView(bytes, length)) ? length : -1;
}

// The encoder for the declared output encoding; none for UTF-8, which libxml2 writes natively.
xmlCharEncodingHandler *encoderFor(xsltStylesheet *stylesheet)
{
    const xmlChar *encoding = nullptr;
    XSLT_GET_IMPORT_PTR(encoding, stylesheet, encoding)
    if (!encoding)
        return nullptr;
    xmlCharEncodingHandler *encoder = xmlFindCharEncodingHandler(reinterpret_cast<const char *>(encoding));
    if (encoder && xmlStrEqual(reinterpret_cast<const xmlChar *>(encoder->name), BAD_CAST "UTF-8"))
        return nullptr;
    return encoder;
}

[[noreturn]] void cannotWrite(const QString &path, const QString &why)
{
    throw HVXException(QStringLiteral("The output file %1 cannot be written:\n%2").arg(path, why));
}

} // namespace

void writeResult(_xmlDoc *result, _xsltStylesheet *stylesheet, const QString &path)
{
    // Saved as the editor saves a document: whole or not at all, and never into a pipe or a device.
    files::FileSave file(path);
    if (!file.open())
        cannotWrite(path, file.errorString());
    if (result->children) {
        xmlOutputBuffer *buffer = xmlOutputBufferCreateIO(writeTo, nullptr, &file, encoderFor(stylesheet));
        if (!buffer)
            cannotWrite(path, QStringLiteral("Out of memory."));
        xsltSaveResultTo(buffer, result, stylesheet);
        xmlOutputBufferFlush(buffer);
        const bool failed = buffer->error != 0;
        xmlOutputBufferClose(buffer);
        if (failed)
            cannotWrite(path, file.errorString());
    }
    if (!file.commit())
        cannotWrite(path, file.errorString());
}

} // namespace xslt
