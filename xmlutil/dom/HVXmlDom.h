#pragma once

#include "Dom.h"

#include <QString>

// Static helpers that every XML, XSD, XDR and XSL document passes through: creating,
// loading, checking, validating through a memory image, and saving DOM documents.
//
// Error groups (see HVUtil.h): CreateDOMDocument, CreateDOMSchema, LoadDocumentSync,
// LoadInMemory, PersistInMemory, ValidateByPersistAndLoad, XMLDummySecurity, SaveDocument,
// SaveAndLoadXML and releaseDOM translate every failure into HVXException. Load raises only
// HVXException. LoadXMLString, CheckLoad, ReportError and HasParseErrors let dom::ComError
// pass; LoadXMLString raises HVXException for a parse error.
//
// Loaders report a parse error through line and linePos, which the caller sets to -1 first:
// a value that is not negative afterwards means the document did not load.
class HVXmlDom
{
public:
    static long CreateDOMDocument(dom::DocumentPtr &doc);
    static void SetSelectionLanguageAsXPath(const dom::DocumentPtr &doc);
    static long CreateDOMSchema(dom::SchemaCachePtr &schema);

    static long Load(dom::DocumentPtr &doc, const QString &pathOrUrl);
    static long LoadDocumentSync(dom::DocumentPtr &doc, const QString &pathOrUrl, int &line, int &linePos,
                                 QString &message);
    static int LoadXMLString(dom::DocumentPtr &doc, const QString &xml, int &line, int &linePos);

    // A memory image: the block is allocated with new[] and belongs to the caller.
    static long LoadInMemory(dom::DocumentPtr &doc, const unsigned char *block, unsigned long length, int &line,
                             int &linePos);
    static long PersistInMemory(const dom::DocumentPtr &doc, unsigned char **block, unsigned long *length);
    static long ValidateByPersistAndLoad(const dom::DocumentPtr &doc, int &line, int &linePos);
    // No security site exists here; kept for its callers.
    static long XMLDummySecurity(const dom::DocumentPtr &doc);

    static long SaveDocument(const dom::DocumentPtr &doc, const QString &path);
    static long SaveAndLoadXML(const dom::DocumentPtr &doc, const QString &path);
    static int releaseDOM(const dom::DocumentPtr &doc);

    static bool CheckLoad(const dom::DocumentPtr &doc, int &line, int &linePos, QString &message);
    static long ReportError(const dom::ParseError &error, int &line, int &linePos, QString &message);
    static bool HasParseErrors(const dom::DocumentPtr &doc);
    static bool IsExternalFileRefMissingError(long status);

private:
    static long loadImage(const dom::DocumentPtr &doc, const QByteArray &image, const QString &baseUrl, int &line,
                          int &linePos);
};
