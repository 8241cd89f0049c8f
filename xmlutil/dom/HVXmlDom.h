#pragma once

#include "Dom.h"

#include <QString>
#include <QStringList>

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

    // Schemas and document types. All but IsDocXSDSchema (which lets dom::ComError pass)
    // translate every failure into HVXException.
    //
    // Gives the document a schema cache holding schemaDoc under namespaceURI, which an empty
    // namespace turns into "urn:myschema" (in the caller's string too). The document is not
    // validated here; its next validation or validating load uses the schema.
    static long validateUsingSchema(dom::DocumentPtr &doc, QString &namespaceURI, dom::DocumentPtr &schemaDoc);
    // 1 when the document element is named exactly "Schema" (an XDR schema), else 0.
    static int IsDocXSDSchema(const dom::DocumentPtr &doc);
    // The namespace URI of the document element; name is left alone without one.
    static long getSchemaName(const dom::DocumentPtr &doc, QString &name);
    // Appends the non-empty system identifiers of the declared general entities.
    static long GetEntityFiles(const dom::DocumentPtr &doc, QStringList &files);
    // Loads a validating copy of the document (-1 loaded, 0 not); a validity error raises
    // HVXException with the composed message. line and linePos are not written.
    static int ValidateByCopy(const dom::DocumentPtr &doc, int &line, int &linePos, dom::DocumentPtr &copy);
    // Puts a document type node named name in place of the document's (no DOM here creates
    // one, so this raises).
    static long AddDOCType(const dom::DocumentPtr &doc, const QString &name);

    static bool CheckLoad(const dom::DocumentPtr &doc, int &line, int &linePos, QString &message);
    static long ReportError(const dom::ParseError &error, int &line, int &linePos, QString &message);
    static bool HasParseErrors(const dom::DocumentPtr &doc);
    static bool IsExternalFileRefMissingError(long status);

private:
    static long loadImage(const dom::DocumentPtr &doc, const QByteArray &image, const QString &baseUrl, int &line,
                          int &linePos);
};
