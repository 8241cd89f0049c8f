#pragma once

#include "platform/dom/Dom.h"

#include <QString>
#include <memory>

class CLexaraDoc;

// The generators and dialogs an XML document's commands call, which stand above the documents
// (the main frame's inference, the schema generators, the validation, XPath, transform, URL and
// database dialogs). The shell installs the real ones as they come; until then each command
// answers that it is not available yet.
class XmlDocumentServices
{
public:
    virtual ~XmlDocumentServices();

    // The services in use (the defaults until the shell installs others).
    static XmlDocumentServices &instance();
    // Takes over; null goes back to the defaults.
    static void install(std::unique_ptr<XmlDocumentServices> services);

    // The DTD description document and DTD text inferred from the document's DOM; false when
    // nothing was made. The quiet form (the inference after a load) tells the user nothing.
    virtual bool GenerateDtd(const dom::DocumentPtr &xml, dom::DocumentPtr &description, QString &text, bool quiet);
    // kind 0 a W3C XML Schema, 1 an XDR schema, inferred from the document's DOM.
    virtual bool GenerateSchema(const dom::DocumentPtr &xml, int kind, dom::DocumentPtr &schema);
    // A sample instance of the XSD file, starting with the global element root (the likeliest
    // when empty).
    virtual bool GenerateXmlFromXsd(const QString &xsdPath, dom::DocumentPtr &xml, const QString &root);
    // The validation dialog: the schema namespace and file to validate against, preset with
    // the given ones; false when the user cancelled.
    virtual bool AskValidationSchema(QString &schemaName, QString &schemaFile, const QString &startFolder);
    virtual void ShowOpenUrl();
    virtual void ShowXPathQueryBuilder(CLexaraDoc &document);
    virtual void ShowTransform(CLexaraDoc &document, const QString &xslFile, const QString &htmlFile,
                               const QString &xmlFile);
    virtual void RunDatabaseExport(CLexaraDoc &document);
    // The property grid appends a row of the node kind (an insert command).
    virtual void InsertGridRow(CLexaraDoc &document, int nodeType);

protected:
    // "<what> is not available yet." through the message seam.
    static void notAvailable(const QString &what);
};
