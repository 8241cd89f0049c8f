#pragma once

#include "platform/dom/Dom.h"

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
    // The same, with the first error composed as a load reports it (empty when valid).
    static long ValidateByPersistAndLoad(const dom::DocumentPtr &doc, int &line, int &linePos, QString &message);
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

    // XPath selection and namespace declarations. None of these catches: dom::ComError passes.
    // Both selections make the document speak XPath and, when the context (for a document: its
    // document element) is a schema element, bind that element's "xmlns:" prefixes first.
    static void SetSelectionNamespace(const dom::DocumentPtr &doc, const dom::NodePtr &node);
    static long selectNodesUsingXPATH(const dom::NodePtr &context, const QString &xpath, dom::SelectionPtr &selection);
    static dom::NodePtr selectSingleNodeUsingXPATH(const dom::NodePtr &context, const QString &xpath);
    // As selectNodesUsingXPATH, wrapping each node only when it is read (queries that may
    // select millions of nodes).
    static dom::XPathNodeSet selectNodeSetUsingXPATH(const dom::NodePtr &context, const QString &xpath);
    static QString GetPrefixFromNamespaceURI(const dom::ElementPtr &element, const QString &namespaceURI);
    static bool IsNamespaceAttribute(const dom::AttributePtr &attribute);
    static QString GetNamespaceAttributePrefix(const dom::AttributePtr &attribute);
    static bool IsNamespaceWithPrefixAttribute(const dom::AttributePtr &attribute);
    static bool IsAttributeTargetNamespace(const dom::AttributePtr &attribute, const dom::ElementPtr &element);
    static bool IsAttributeXSDNamespace(const dom::AttributePtr &attribute);
    // The first element of that name, when its text is the value (later ones are not examined).
    static dom::ElementPtr FindNodeUsingTextValue(const dom::DocumentPtr &doc, const QString &name,
                                                  const QString &value);
    // The first element, in document order, whose attribute of that name has the value.
    static dom::ElementPtr FindNodeUsingAttributeValue(const dom::DocumentPtr &doc, const QString &name,
                                                       const QString &value);

    // Nodes, attributes, text and processing instructions. The status-returning members and
    // the out-parameter form of CreateDOMNode translate every failure into HVXException; the
    // others let dom::ComError pass, except IsNameValid, which answers 0 on any failure.
    static dom::NodePtr CreateDOMNode(const dom::DocumentPtr &doc, dom::NodeType type, const QString &name);
    static long CreateDOMNode(const dom::DocumentPtr &doc, dom::NodeType type, const QString &name, dom::NodePtr &node);
    // An existing attribute is kept when replace is 0; otherwise it is set anew and goes last.
    static long SetStringAttribute(const dom::ElementPtr &element, const QString &name, const QString &value,
                                   int replace);
    static long SetIntegerAttribute(const dom::NodePtr &element, const QString &name, int value);
    static long SetLongAttribute(const dom::NodePtr &element, const QString &name, long value);
    static long SetAttributeValueAsString(const dom::AttributePtr &attribute, const QString &value);
    static void SetElementText(dom::NodePtr node, const QString &text);
    static void SetElementValueAsCDATA(dom::NodePtr node, const QString &value);
    // Moves the children and attributes of the old element into the new one, which takes its
    // place: 1 when it was put into the old element's parent, 0 when there is no parent.
    static long ReplaceDOMElement(dom::ElementPtr &oldElement, dom::ElementPtr &newElement);
    static long removeAllAttributes(const dom::NodePtr &node);
    static long AppendChildren(const dom::ElementPtr &element, const dom::NodeListPtr &nodes);
    // 1 when the XML declaration was put first; 0 when the document already starts with one.
    static long AddVersionPI(const dom::DocumentPtr &doc);
    static long AppendStylesheetPINode(const dom::DocumentPtr &doc, const QString &file);

    static long GetStringAttribute(const dom::NodePtr &element, const QString &name, QString &value);
    static long GetLongAttribute(const dom::NodePtr &element, const QString &name, long &value);
    static QString GetElementText(dom::NodePtr node);
    static dom::ElementPtr GetFirstChildElement(const dom::NodePtr &node);
    static int ExistsChildType(const dom::NodePtr &node, dom::NodeType type);
    static int ExistsChildElement(const dom::NodePtr &node);
    static int ExistsChildText(const dom::NodePtr &node);
    static int ExistsChildAttribute(const dom::NodePtr &node);
    static int ExistsChildElementOrAttribute(const dom::NodePtr &node);
    static int IsChildPresent(const dom::NodePtr &node, const QString &name);
    static long findChildNodeFromTagName(const dom::NodePtr &node, const QString &tagName, dom::NodePtr &child);
    // The attributes "@*" selects (namespace declarations left out).
    static long getAllAttributes(const dom::NodePtr &node, dom::SelectionPtr &attributes);
    // An element's attribute list, namespace declarations included; unchanged for other nodes.
    static long getAllAttributes(const dom::NodePtr &node, dom::NamedNodeMapPtr &attributes);
    static dom::ElementPtr GetRootElement(const dom::NodePtr &node);
    static dom::DocumentPtr GetOwnerDocument(const dom::NodePtr &node);
    static int IsNameValid(const QString &name);

private:
    static void prepareSelection(const dom::NodePtr &context);
    static long loadImage(const dom::DocumentPtr &doc, const QByteArray &image, const QString &baseUrl, int &line,
                          int &linePos, QString &message);
};
