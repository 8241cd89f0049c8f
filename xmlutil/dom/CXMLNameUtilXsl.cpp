/*
 * Builds the elements of an XSLT stylesheet from constant tables whose attributes Build fills by
 * position. The stylesheet element has a fixed xsl prefix and can start an empty document; the
 * others take their prefix from the document element, so it has to be inserted before they are
 * built. Expressions, patterns and names are stored as text without being parsed. Where an element
 * may stand in the stylesheet is up to the caller, who inserts it.
 */
#include "xmlutil/dom/CXMLNameUtil.h"

#include "xmlutil/dom/ElementKind.h"

namespace {

using elementkind::ElementKind;
using enum elementkind::Naming;
using enum elementkind::Rule;

// The prefix in the element name and the one declared by xmlns:xsl must agree, and the later
// elements inherit it from the root.
constexpr ElementKind Stylesheet{"xsl:stylesheet", Fixed, {{{"version"}, {"xmlns:xsl"}}}};
// The name follows the root's prefix while the declaration is fixed to xsl, so the two fit
// together when the root itself uses xsl.
constexpr ElementKind Transform{"transform", RootPrefix, {{{"version"}, {"xmlns:xsl"}}}};
constexpr ElementKind ApplyImports{"apply-imports", RootPrefix};
// The one optional attribute in these tables. Without select, XSLT processes the children of the
// current node, whereas an empty select would be no valid expression.
constexpr ElementKind ApplyTemplates{"apply-templates", RootPrefix, {{{"select", OnlyIfNotEmpty}}}};
constexpr ElementKind Attribute{"attribute", RootPrefix, {{{"name"}}}};
constexpr ElementKind AttributeSet{"attribute-set", RootPrefix, {{{"name"}}}};
constexpr ElementKind CallTemplate{"call-template", RootPrefix, {{{"name"}}}};
constexpr ElementKind Choose{"choose", RootPrefix};
constexpr ElementKind Comment{"comment", RootPrefix};
constexpr ElementKind Copy{"copy", RootPrefix};
// Unlike in ApplyTemplates, select is written even when empty, since xsl:copy-of requires it.
constexpr ElementKind CopyOf{"copy-of", RootPrefix, {{{"select"}}}};
constexpr ElementKind DecimalFormat{"decimal-format", RootPrefix, {{{"name"}, {"decimal-separator"}}}};
constexpr ElementKind Element{"element", RootPrefix, {{{"name"}}}};
constexpr ElementKind Fallback{"fallback", RootPrefix};
constexpr ElementKind ForEach{"for-each", RootPrefix, {{{"select"}}}};
constexpr ElementKind If{"if", RootPrefix, {{{"test"}}}};
// XSLT wants imports ahead of the other children of the stylesheet, so the caller must insert this
// element accordingly.
constexpr ElementKind Import{"import", RootPrefix, {{{"href"}}}};
constexpr ElementKind Include{"include", RootPrefix, {{{"href"}}}};
// This covers the name; the match and use expressions of a key are left for the caller to add with
// SetStringAttribute.
constexpr ElementKind Key{"key", RootPrefix, {{{"name"}}}};
constexpr ElementKind Message{"message", RootPrefix, {{{"terminate"}}}};
// Both values are prefixes, not namespace names; XSLT takes "#default" for the default namespace.
constexpr ElementKind NamespaceAlias{"namespace-alias", RootPrefix, {{{"stylesheet-prefix"}, {"result-prefix"}}}};
constexpr ElementKind Number{"number", RootPrefix, {{{"value"}, {"format"}}}};
constexpr ElementKind Otherwise{"otherwise", RootPrefix};
// This version is that of the output format, such as "1.0" for XML, not the version of the
// stylesheet.
constexpr ElementKind Output{"output", RootPrefix, {{{"method"}, {"version"}}}};
// A default value is not written, so the caller adds a select attribute or content where the
// parameter needs one.
constexpr ElementKind Param{"param", RootPrefix, {{{"name"}}}};
// The element names form one whitespace-separated string, written as passed; the same holds for
// StripSpace.
constexpr ElementKind PreserveSpace{"preserve-space", RootPrefix, {{{"elements"}}}};
constexpr ElementKind ProcessingInstruction{"processing-instruction", RootPrefix, {{{"name"}}}};
// XSLT expects sort elements directly inside apply-templates or at the start of for-each, and
// their order sets which key comes first.
constexpr ElementKind Sort{"sort", RootPrefix, {{{"select"}}}};
constexpr ElementKind StripSpace{"strip-space", RootPrefix, {{{"elements"}}}};
// Only match is set. A template meant for xsl:call-template needs a name attribute as well, added
// by the caller.
constexpr ElementKind Template{"template", RootPrefix, {{{"match"}}}};
constexpr ElementKind Text{"text", RootPrefix};
constexpr ElementKind ValueOf{"value-of", RootPrefix, {{{"select"}}}};
// The select attribute is written even when empty, so a variable whose value comes from child
// content would carry both.
constexpr ElementKind Variable{"variable", RootPrefix, {{{"name"}, {"select"}}}};
constexpr ElementKind When{"when", RootPrefix, {{{"test"}}}};
constexpr ElementKind WithParam{"with-param", RootPrefix, {{{"name"}, {"select"}}}};

} // namespace

dom::ElementPtr CXMLNameUtil::CreateXSLstylesheet(const dom::DocumentPtr &doc, const QString &version,
                                                  const QString &xslNamespace)
{
    return Build(doc, Stylesheet, {version, xslNamespace});
}

// Under an "xsl:stylesheet" root the result is named "xsl:transform".
dom::ElementPtr CXMLNameUtil::CreateXSLtransform(const dom::DocumentPtr &doc, const QString &version,
                                                 const QString &xslNamespace)
{
    return Build(doc, Transform, {version, xslNamespace});
}

dom::ElementPtr CXMLNameUtil::CreateXSLapplyimports(const dom::DocumentPtr &doc)
{
    return Build(doc, ApplyImports);
}

// An empty select gives an element with no attributes at all.
dom::ElementPtr CXMLNameUtil::CreateXSLapplytemplates(const dom::DocumentPtr &doc, const QString &select)
{
    return Build(doc, ApplyTemplates, {select});
}

dom::ElementPtr CXMLNameUtil::CreateXSLattribute(const dom::DocumentPtr &doc, const QString &name)
{
    return Build(doc, Attribute, {name});
}

dom::ElementPtr CXMLNameUtil::CreateXSLattributeset(const dom::DocumentPtr &doc, const QString &name)
{
    return Build(doc, AttributeSet, {name});
}

dom::ElementPtr CXMLNameUtil::CreateXSLcalltemplate(const dom::DocumentPtr &doc, const QString &name)
{
    return Build(doc, CallTemplate, {name});
}

// The element comes back empty; the caller appends the when branches first and the optional
// otherwise last, as XSLT requires.
dom::ElementPtr CXMLNameUtil::CreateXSLchoose(const dom::DocumentPtr &doc)
{
    return Build(doc, Choose);
}

dom::ElementPtr CXMLNameUtil::CreateXSLcomment(const dom::DocumentPtr &doc)
{
    return Build(doc, Comment);
}

dom::ElementPtr CXMLNameUtil::CreateXSLcopy(const dom::DocumentPtr &doc)
{
    return Build(doc, Copy);
}

dom::ElementPtr CXMLNameUtil::CreateXSLcopyof(const dom::DocumentPtr &doc, const QString &select)
{
    return Build(doc, CopyOf, {select});
}

dom::ElementPtr CXMLNameUtil::CreateXSLdecimalformat(const dom::DocumentPtr &doc, const QString &name,
                                                     const QString &decimalSeparator)
{
    return Build(doc, DecimalFormat, {name, decimalSeparator});
}

dom::ElementPtr CXMLNameUtil::CreateXSLelement(const dom::DocumentPtr &doc, const QString &name)
{
    return Build(doc, Element, {name});
}

dom::ElementPtr CXMLNameUtil::CreateXSLfallback(const dom::DocumentPtr &doc)
{
    return Build(doc, Fallback);
}

dom::ElementPtr CXMLNameUtil::CreateXSLforeach(const dom::DocumentPtr &doc, const QString &select)
{
    return Build(doc, ForEach, {select});
}

dom::ElementPtr CXMLNameUtil::CreateXSLif(const dom::DocumentPtr &doc, const QString &test)
{
    return Build(doc, If, {test});
}

dom::ElementPtr CXMLNameUtil::CreateXSLimport(const dom::DocumentPtr &doc, const QString &href)
{
    return Build(doc, Import, {href});
}

dom::ElementPtr CXMLNameUtil::CreateXSLinclude(const dom::DocumentPtr &doc, const QString &href)
{
    return Build(doc, Include, {href});
}

dom::ElementPtr CXMLNameUtil::CreateXSLkey(const dom::DocumentPtr &doc, const QString &name)
{
    return Build(doc, Key, {name});
}

// The terminate value is written unchecked; XSLT knows "yes" and "no".
dom::ElementPtr CXMLNameUtil::CreateXSLmessage(const dom::DocumentPtr &doc, const QString &terminate,
                                               const QString &text)
{
    dom::ElementPtr message = Build(doc, Message, {terminate});
    // A text node keeps characters such as "<" as plain text, so the message cannot introduce
    // child elements. A failure here is not turned into HVXException, as the calls do not go
    // through SetStringAttribute.
    message->appendChild(doc->createTextNode(text));
    return message;
}

dom::ElementPtr CXMLNameUtil::CreateXSLnamespacealias(const dom::DocumentPtr &doc, const QString &stylesheetPrefix,
                                                      const QString &resultPrefix)
{
    return Build(doc, NamespaceAlias, {stylesheetPrefix, resultPrefix});
}

dom::ElementPtr CXMLNameUtil::CreateXSLnumber(const dom::DocumentPtr &doc, const QString &value, const QString &format)
{
    return Build(doc, Number, {value, format});
}

dom::ElementPtr CXMLNameUtil::CreateXSLotherwise(const dom::DocumentPtr &doc)
{
    return Build(doc, Otherwise);
}

dom::ElementPtr CXMLNameUtil::CreateXSLoutput(const dom::DocumentPtr &doc, const QString &method,
                                              const QString &version)
{
    return Build(doc, Output, {method, version});
}

dom::ElementPtr CXMLNameUtil::CreateXSLparam(const dom::DocumentPtr &doc, const QString &name)
{
    return Build(doc, Param, {name});
}

dom::ElementPtr CXMLNameUtil::CreateXSLpreservespace(const dom::DocumentPtr &doc, const QString &elements)
{
    return Build(doc, PreserveSpace, {elements});
}

// The name becomes the target of the processing instruction; its data is the content the caller
// appends.
dom::ElementPtr CXMLNameUtil::CreateXSLprocessinginstruction(const dom::DocumentPtr &doc, const QString &name)
{
    return Build(doc, ProcessingInstruction, {name});
}

dom::ElementPtr CXMLNameUtil::CreateXSLsort(const dom::DocumentPtr &doc, const QString &select)
{
    return Build(doc, Sort, {select});
}

dom::ElementPtr CXMLNameUtil::CreateXSLstripspace(const dom::DocumentPtr &doc, const QString &elements)
{
    return Build(doc, StripSpace, {elements});
}

dom::ElementPtr CXMLNameUtil::CreateXSLtemplate(const dom::DocumentPtr &doc, const QString &match)
{
    return Build(doc, Template, {match});
}

// Takes no text, unlike the message builder, so the caller appends the text node.
dom::ElementPtr CXMLNameUtil::CreateXSLtext(const dom::DocumentPtr &doc)
{
    return Build(doc, Text);
}

dom::ElementPtr CXMLNameUtil::CreateXSLvalueof(const dom::DocumentPtr &doc, const QString &select)
{
    return Build(doc, ValueOf, {select});
}

dom::ElementPtr CXMLNameUtil::CreateXSLvariable(const dom::DocumentPtr &doc, const QString &name, const QString &select)
{
    return Build(doc, Variable, {name, select});
}

dom::ElementPtr CXMLNameUtil::CreateXSLwhen(const dom::DocumentPtr &doc, const QString &test)
{
    return Build(doc, When, {test});
}

// The name has to equal that of a param in the template being invoked; nothing here compares the
// two.
dom::ElementPtr CXMLNameUtil::CreateXSLwithparam(const dom::DocumentPtr &doc, const QString &name,
                                                 const QString &select)
{
    return Build(doc, WithParam, {name, select});
}
