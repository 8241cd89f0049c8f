#pragma once

#include "platform/dom/Dom.h"

#include <QString>
#include <initializer_list>

namespace elementkind {
struct ElementKind;
}

// The factory of XML Schema (XSD), XDR and XSLT elements. Each builder creates one element in
// the given document, names it, sets its attributes in a fixed order and returns it without
// inserting it anywhere: the caller decides where it goes.
//
// Naming: XSD and XSLT elements take the document element's prefix ("xsd:element" under
// "xsd:schema", "element" under a bare "schema"), so those builders need a document element;
// the roots CreateXSDschema and CreateXSLstylesheet and every XDR builder use fixed names and
// work on an empty document.
//
// Failures: naming or creating the element lets dom::ComError pass (a null document, no
// document element where the prefix is needed, a name that is not an XML name); setting an
// attribute raises HVXException. Nothing is inserted into the document either way.
class CXMLNameUtil
{
public:
    virtual ~CXMLNameUtil() = default;

    // Sets (or replaces) the attribute; S_OK. Every failure leaves as HVXException.
    static long SetStringAttribute(const dom::ElementPtr &element, const QString &name, const QString &value);

    // The built-in XML Schema type names that the type rule prefixes (exact letter case).
    static bool IsXSDPrimitiveType(const QString &name);
    static bool IsXSDDerivedType(const QString &name);

    // Non-zero when the node's local name is "schema", whatever its prefix or namespace.
    static int IsSchemaNode(const dom::NodePtr &node);
    static QString getTypeNamespace();

    // The root of an instance document: "x:" + rootName declaring xmlns:x when a namespace
    // is given; otherwise the bare name pointing at its schema through xsi attributes.
    static dom::ElementPtr CreateXMLRootWithNamespace(const dom::DocumentPtr &doc, const QString &rootName,
                                                      const QString &namespaceName, const QString &schemaLocation);

    // XML Schema.
    static dom::ElementPtr CreateXSDschema(const dom::DocumentPtr &doc, const QString &schemaName,
                                           const QString &prefix, bool withTargetNamespace,
                                           const QString &schemaNamespace);
    static dom::ElementPtr CreateXSDall(const dom::DocumentPtr &doc);
    static dom::ElementPtr CreateXSDannotation(const dom::DocumentPtr &doc);
    static dom::ElementPtr CreateXSDany(const dom::DocumentPtr &doc, const QString &namespaceName,
                                        const QString &minOccurs, const QString &maxOccurs,
                                        const QString &processContents);
    static dom::ElementPtr CreateXSDanyAttribute(const dom::DocumentPtr &doc, const QString &namespaceName,
                                                 const QString &processContents);
    static dom::ElementPtr CreateXSDappinfo(const dom::DocumentPtr &doc);
    static dom::ElementPtr CreateXSDattribute(const dom::DocumentPtr &doc, const QString &name, const QString &type,
                                              const QString &ignored);
    static dom::ElementPtr CreateXSDattributeGroup(const dom::DocumentPtr &doc, const QString &name);
    static dom::ElementPtr CreateXSDchoice(const dom::DocumentPtr &doc);
    static dom::ElementPtr CreateXSDcomplexContent(const dom::DocumentPtr &doc);
    // The element's name attribute is the given name followed by "Type".
    static dom::ElementPtr CreateXSDcomplexType(const dom::DocumentPtr &doc, const QString &name);
    static dom::ElementPtr CreateXSDdocumentation(const dom::DocumentPtr &doc);
    static dom::ElementPtr CreateXSDelement(const dom::DocumentPtr &doc, const QString &name, const QString &type,
                                            const QString &minOccurs, const QString &maxOccurs, const QString &ignored);
    static dom::ElementPtr CreateXSDextension(const dom::DocumentPtr &doc, const QString &base);
    static dom::ElementPtr CreateXSDfield(const dom::DocumentPtr &doc, const QString &xpath);
    static dom::ElementPtr CreateXSDgroup(const dom::DocumentPtr &doc, const QString &name);
    static dom::ElementPtr CreateXSDimport(const dom::DocumentPtr &doc, const QString &namespaceName);
    static dom::ElementPtr CreateXSDinclude(const dom::DocumentPtr &doc, const QString &schemaLocation);
    static dom::ElementPtr CreateXSDkey(const dom::DocumentPtr &doc, const QString &name);
    static dom::ElementPtr CreateXSDkeyref(const dom::DocumentPtr &doc, const QString &name, const QString &refer);
    static dom::ElementPtr CreateXSDlist(const dom::DocumentPtr &doc, const QString &itemType);
    static dom::ElementPtr CreateXSDnotation(const dom::DocumentPtr &doc, const QString &name, const QString &publicId,
                                             const QString &systemId);
    static dom::ElementPtr CreateXSDredefine(const dom::DocumentPtr &doc, const QString &schemaLocation);
    static dom::ElementPtr CreateXSDrestriction(const dom::DocumentPtr &doc, const QString &base);
    static dom::ElementPtr CreateXSDselector(const dom::DocumentPtr &doc, const QString &xpath);
    static dom::ElementPtr CreateXSDsequence(const dom::DocumentPtr &doc);
    static dom::ElementPtr CreateXSDsimpleContent(const dom::DocumentPtr &doc);
    static dom::ElementPtr CreateXSDsimpleType(const dom::DocumentPtr &doc, const QString &name);
    static dom::ElementPtr CreateXSDunion(const dom::DocumentPtr &doc, const QString &memberTypes);
    static dom::ElementPtr CreateXSDunique(const dom::DocumentPtr &doc, const QString &name);

    // XDR schemas.
    static dom::ElementPtr CreateXDRSchema(const dom::DocumentPtr &doc, const QString &name,
                                           const QString &defaultNamespace, const QString &dataTypeNamespace);
    static dom::ElementPtr CreateXDRElementType(const dom::DocumentPtr &doc, const QString &name,
                                                const QString &content, const QString &model);
    static dom::ElementPtr CreateXDRelement(const dom::DocumentPtr &doc, const QString &type, const QString &minOccurs,
                                            const QString &maxOccurs);
    static dom::ElementPtr CreateXDRAttributeType(const dom::DocumentPtr &doc, const QString &name);
    static dom::ElementPtr CreateXDRattribute(const dom::DocumentPtr &doc, const QString &type);
    static dom::ElementPtr CreateXDRdatatype(const dom::DocumentPtr &doc, const QString &dataType);
    static dom::ElementPtr CreateXDRdescription(const dom::DocumentPtr &doc);
    static dom::ElementPtr CreateXDRgroup(const dom::DocumentPtr &doc, const QString &minOccurs,
                                          const QString &maxOccurs, const QString &order);

    // XSLT stylesheets. CreateXSLstylesheet starts a new stylesheet; CreateXSLtransform is
    // named by the root prefix and so needs a document element already.
    static dom::ElementPtr CreateXSLstylesheet(const dom::DocumentPtr &doc, const QString &version,
                                               const QString &xslNamespace);
    static dom::ElementPtr CreateXSLtransform(const dom::DocumentPtr &doc, const QString &version,
                                              const QString &xslNamespace);
    static dom::ElementPtr CreateXSLapplyimports(const dom::DocumentPtr &doc);
    static dom::ElementPtr CreateXSLapplytemplates(const dom::DocumentPtr &doc, const QString &select);
    static dom::ElementPtr CreateXSLattribute(const dom::DocumentPtr &doc, const QString &name);
    static dom::ElementPtr CreateXSLattributeset(const dom::DocumentPtr &doc, const QString &name);
    static dom::ElementPtr CreateXSLcalltemplate(const dom::DocumentPtr &doc, const QString &name);
    static dom::ElementPtr CreateXSLchoose(const dom::DocumentPtr &doc);
    static dom::ElementPtr CreateXSLcomment(const dom::DocumentPtr &doc);
    static dom::ElementPtr CreateXSLcopy(const dom::DocumentPtr &doc);
    static dom::ElementPtr CreateXSLcopyof(const dom::DocumentPtr &doc, const QString &select);
    static dom::ElementPtr CreateXSLdecimalformat(const dom::DocumentPtr &doc, const QString &name,
                                                  const QString &decimalSeparator);
    static dom::ElementPtr CreateXSLelement(const dom::DocumentPtr &doc, const QString &name);
    static dom::ElementPtr CreateXSLfallback(const dom::DocumentPtr &doc);
    static dom::ElementPtr CreateXSLforeach(const dom::DocumentPtr &doc, const QString &select);
    static dom::ElementPtr CreateXSLif(const dom::DocumentPtr &doc, const QString &test);
    static dom::ElementPtr CreateXSLimport(const dom::DocumentPtr &doc, const QString &href);
    static dom::ElementPtr CreateXSLinclude(const dom::DocumentPtr &doc, const QString &href);
    static dom::ElementPtr CreateXSLkey(const dom::DocumentPtr &doc, const QString &name);
    // The text becomes the element's only child (an empty text node when the text is empty).
    static dom::ElementPtr CreateXSLmessage(const dom::DocumentPtr &doc, const QString &terminate, const QString &text);
    static dom::ElementPtr CreateXSLnamespacealias(const dom::DocumentPtr &doc, const QString &stylesheetPrefix,
                                                   const QString &resultPrefix);
    static dom::ElementPtr CreateXSLnumber(const dom::DocumentPtr &doc, const QString &value, const QString &format);
    static dom::ElementPtr CreateXSLotherwise(const dom::DocumentPtr &doc);
    static dom::ElementPtr CreateXSLoutput(const dom::DocumentPtr &doc, const QString &method, const QString &version);
    static dom::ElementPtr CreateXSLparam(const dom::DocumentPtr &doc, const QString &name);
    static dom::ElementPtr CreateXSLpreservespace(const dom::DocumentPtr &doc, const QString &elements);
    static dom::ElementPtr CreateXSLprocessinginstruction(const dom::DocumentPtr &doc, const QString &name);
    static dom::ElementPtr CreateXSLsort(const dom::DocumentPtr &doc, const QString &select);
    static dom::ElementPtr CreateXSLstripspace(const dom::DocumentPtr &doc, const QString &elements);
    static dom::ElementPtr CreateXSLtemplate(const dom::DocumentPtr &doc, const QString &match);
    static dom::ElementPtr CreateXSLtext(const dom::DocumentPtr &doc);
    static dom::ElementPtr CreateXSLvalueof(const dom::DocumentPtr &doc, const QString &select);
    static dom::ElementPtr CreateXSLvariable(const dom::DocumentPtr &doc, const QString &name, const QString &select);
    static dom::ElementPtr CreateXSLwhen(const dom::DocumentPtr &doc, const QString &test);
    static dom::ElementPtr CreateXSLwithparam(const dom::DocumentPtr &doc, const QString &name, const QString &select);

private:
    // The document element's prefix; empty when it has none. Raises without a document element.
    static QString GetRootNS(const dom::DocumentPtr &doc);
    static QString GetElementNameWithRootNS(const dom::DocumentPtr &doc, const QString &localName);
    // The value of a type attribute: prefix + type when a prefix is given, else a built-in
    // type name qualified by the root prefix, else the type unchanged.
    static QString AutoNameSpaceGenerator(const dom::DocumentPtr &doc, const QString &type, const QString &prefix);

    // Creates the element of that kind and sets its attributes from the values, one per
    // attribute of the kind, in order.
    static dom::ElementPtr Build(const dom::DocumentPtr &doc, const elementkind::ElementKind &kind,
                                 std::initializer_list<QString> values = {});
};
