/*
 * Writes a document to a block of bytes, loads one from such a block, and validates by doing both
 * in turn. Validation parses the bytes into a fresh document, so the original is not reloaded.
 * Both ways of loading end in loadImage, which reports errors through CheckLoad.
 */
#include "xmlutil/dom/HVXmlDom.h"

#include "platform/dtdparser/DTDParseException.h"
#include "xmlutil/dom/HVUtil.h"
#include "xmlutil/dom/HVXException.h"

#include <cstring>
#include <new>

long HVXmlDom::PersistInMemory(const dom::DocumentPtr &doc, unsigned char **block, unsigned long *length)
{
    try {
        if (!block || !length)
            return E_POINTER;
        // A document that cannot be written raises here rather than passing as an empty image.
        const QByteArray image = doc->saveBytes();
        *length = static_cast<unsigned long>(image.size());
        *block = new (std::nothrow) unsigned char[image.size()];
        // The non-throwing new turns a shortage of memory into a status. The length is already
        // written by then, so it counts only together with S_OK.
        if (!*block)
            return E_OUTOFMEMORY;
        std::memcpy(*block, image.constData(), image.size());
        return S_OK;
    }
    LEXARA_CATCH_AND_RETHROW
}

long HVXmlDom::LoadInMemory(dom::DocumentPtr &doc, const unsigned char *block, unsigned long length, int &line,
                            int &linePos)
{
    try {
        // QByteArray copies the bytes, so the caller may free the block after the call.
        const QByteArray image(reinterpret_cast<const char *>(block), static_cast<qsizetype>(length));
        QString message;
        return loadImage(doc, image, doc->url(), line, linePos, message);
    }
    LEXARA_CATCH_AND_RETHROW
}

long HVXmlDom::ValidateByPersistAndLoad(const dom::DocumentPtr &doc, int &line, int &linePos)
{
    QString message;
    return ValidateByPersistAndLoad(doc, line, linePos, message);
}

long HVXmlDom::ValidateByPersistAndLoad(const dom::DocumentPtr &doc, int &line, int &linePos, QString &message)
{
    try {
        unsigned char *block = nullptr;
        unsigned long length = 0;
        const long persisted = PersistInMemory(doc, &block, &length);
        // No block has been allocated when this fails, so there is nothing to delete.
        if (FAILED(persisted))
            return persisted;
        const QByteArray image(reinterpret_cast<const char *>(block), static_cast<qsizetype>(length));
        // The image holds its own copy, so the block can go now, before the calls below have a
        // chance to raise and skip the delete.
        delete[] block;
        dom::DocumentPtr copy;
        CreateDOMDocument(copy);
        // Validation happens during parsing, so it has to be switched on before the image is
        // loaded.
        copy->setValidateOnParse(true);
        // Relative DTD and schema references resolve against the original document's place.
        return loadImage(copy, image, doc->url(), line, linePos, message);
    }
    LEXARA_CATCH_AND_RETHROW
}

long HVXmlDom::loadImage(const dom::DocumentPtr &doc, const QByteArray &image, const QString &baseUrl, int &line,
                         int &linePos, QString &message)
{
    XMLDummySecurity(doc);
    // On failure the status is the parser's own error code, which is what
    // IsExternalFileRefMissingError compares.
    const long status = doc->loadBytes(image, baseUrl) ? S_OK : doc->parseError().errorCode;
    CheckLoad(doc, line, linePos, message);
    return status;
}
