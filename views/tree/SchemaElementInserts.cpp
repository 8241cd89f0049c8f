/*
 * Maps a menu command id to a function that makes one schema or stylesheet element in a given
 * document. BuildSchemaElement looks the id up in a table that is built once and then only read,
 * and runs the function it finds. The functions differ only in the CXMLNameUtil builder they call
 * and the starting values they pass. The element is handed back to the caller; nothing here
 * inserts it into the tree of the document.
 */
#include "views/tree/SchemaElementInserts.h"

#include "xmlutil/dom/CXMLNameUtil.h"

#include <QHash>
#include <functional>

namespace {

using Builder = std::function<dom::ElementPtr(const dom::DocumentPtr &)>;
using U = CXMLNameUtil;

// Stands in where the user has to supply a name or another value. It is itself a valid XML name,
// so it can be used where a name is required.
const QString Placeholder = QStringLiteral("xxxx");
// This is a prompt and not a valid XPath expression, so a stylesheet holding it does not compile
// until the user replaces it.
const QString XPathPlaceholder = QStringLiteral("enter XPATH query here");
// Used for the two conditional elements, 2113 (if) and 2133 (when), whose test takes a condition
// and not a node selection. Like the XPath prompt, it has to be replaced before the stylesheet can
// be used.
const QString TestPlaceholder = QStringLiteral("enter Boolean expression here");
// XSLT processors recognise their instructions by this exact URI, compared character by character,
// so it must not be tidied or switched to https. Both root elements, 2127 and 2130, pass it.
const QString XslNamespace = QStringLiteral("http://www.w3.org/1999/XSL/Transform");
// Passed only for the schema root, 2023. Schema processors compare it exactly, as they do the XSLT
// one.
const QString XsdNamespace = QStringLiteral("http://www.w3.org/2001/XMLSchema");
// The starting type for declarations, extensions, restrictions and lists, and for the XDR
// datatype. It is passed without a namespace prefix.
const QString String = QStringLiteral("string");

// Keeps the table entries short. The bytes are read as Latin-1, so a literal with characters
// beyond that range would come out wrong; the ones used here are plain ASCII.
QString s(const char *text)
{
    return QString::fromLatin1(text);
}

// Hands out a reference to the one table. BuildSchemaElement relies on this: it compares an
// iterator from one call with the end from another, which is only meaningful when both belong to
// the same container.
const QHash<int, Builder> &builders()
{
    // Filled on the first call, and the language makes that initialisation safe between threads.
    // Filling it stores the functions but creates no element. The ids are the contract with the
    // menu model's menuID values, so an entry may move within the list but must keep its number.
    // If an id were listed twice, the later entry would replace the earlier one without any
    // warning.
    static const QHash<int, Builder> table{
        // XML Schema
        {2000, [](const auto &d) { return U::CreateXSDall(d); }},
        {2001, [](const auto &d) { return U::CreateXSDannotation(d); }},
        {2002, [](const auto &d) { return U::CreateXSDany(d, s("http://www.w3.org/1999/xhtml"), {}, {}, s("lax")); }},
        {2003, [](const auto &d) { return U::CreateXSDanyAttribute(d, s("##targetNamespace"), s("lax")); }},
        {2004, [](const auto &d) { return U::CreateXSDappinfo(d); }},
        {2005, [](const auto &d) { return U::CreateXSDattribute(d, Placeholder, String, {}); }},
        {2006, [](const auto &d) { return U::CreateXSDattributeGroup(d, Placeholder); }},
        {2007, [](const auto &d) { return U::CreateXSDchoice(d); }},
        {2008, [](const auto &d) { return U::CreateXSDcomplexContent(d); }},
        {2009, [](const auto &d) { return U::CreateXSDcomplexType(d, Placeholder); }},
        {2010, [](const auto &d) { return U::CreateXSDdocumentation(d); }},
        {2011, [](const auto &d) { return U::CreateXSDelement(d, Placeholder, String, {}, {}, {}); }},
        {2012, [](const auto &d) { return U::CreateXSDextension(d, String); }},
        {2013, [](const auto &d) { return U::CreateXSDfield(d, Placeholder); }},
        {2014, [](const auto &d) { return U::CreateXSDgroup(d, Placeholder); }},
        {2015, [](const auto &d) { return U::CreateXSDimport(d, s("http://")); }},
        {2016, [](const auto &d) { return U::CreateXSDinclude(d, s("mySchema.xsd")); }},
        {2017, [](const auto &d) { return U::CreateXSDkey(d, Placeholder); }},
        {2018, [](const auto &d) { return U::CreateXSDkeyref(d, Placeholder, Placeholder); }},
        {2019, [](const auto &d) { return U::CreateXSDlist(d, String); }},
        {2020, [](const auto &d) { return U::CreateXSDnotation(d, Placeholder, Placeholder, Placeholder); }},
        {2021, [](const auto &d) { return U::CreateXSDredefine(d, s("anySchema.xsd")); }},
        {2022, [](const auto &d) { return U::CreateXSDrestriction(d, String); }},
        {2023, [](const auto &d) { return U::CreateXSDschema(d, s("mySchema"), {}, false, XsdNamespace); }},
        {2024, [](const auto &d) { return U::CreateXSDselector(d, Placeholder); }},
        {2025, [](const auto &d) { return U::CreateXSDsequence(d); }},
        {2026, [](const auto &d) { return U::CreateXSDsimpleContent(d); }},
        {2027, [](const auto &d) { return U::CreateXSDsimpleType(d, Placeholder); }},
        {2028, [](const auto &d) { return U::CreateXSDunion(d, s("type1 type2 type3 ...")); }},
        {2029, [](const auto &d) { return U::CreateXSDunique(d, Placeholder); }},
        // XDR
        {2050, [](const auto &d) { return U::CreateXDRattribute(d, Placeholder); }},
        {2051, [](const auto &d) { return U::CreateXDRAttributeType(d, Placeholder); }},
        {2052, [](const auto &d) { return U::CreateXDRdatatype(d, String); }},
        {2053, [](const auto &d) { return U::CreateXDRdescription(d); }},
        {2054, [](const auto &d) { return U::CreateXDRelement(d, Placeholder, s("1"), s("*")); }},
        {2055, [](const auto &d) { return U::CreateXDRElementType(d, Placeholder, s("textOnly"), s("closed")); }},
        {2056, [](const auto &d) { return U::CreateXDRgroup(d, s("1"), s("*"), s("seq")); }},
        {2057,
         [](const auto &d) {
             // An XDR schema root takes two namespaces, one for the schema vocabulary and one for
             // its data types, where the XML Schema root at 2023 is given one.
             return U::CreateXDRSchema(d, s("mySchema"), s("urn:schemas-microsoft-com:xml-data"),
                                       s("urn:schemas-microsoft-com:datatypes"));
         }},
        // XSLT
        {2100, [](const auto &d) { return U::CreateXSLapplyimports(d); }},
        {2101, [](const auto &d) { return U::CreateXSLapplytemplates(d, {}); }},
        {2102, [](const auto &d) { return U::CreateXSLattribute(d, Placeholder); }},
        {2103, [](const auto &d) { return U::CreateXSLattributeset(d, Placeholder); }},
        {2104, [](const auto &d) { return U::CreateXSLcalltemplate(d, Placeholder); }},
        {2105, [](const auto &d) { return U::CreateXSLchoose(d); }},
        {2106, [](const auto &d) { return U::CreateXSLcomment(d); }},
        {2107, [](const auto &d) { return U::CreateXSLcopy(d); }},
        {2108, [](const auto &d) { return U::CreateXSLcopyof(d, XPathPlaceholder); }},
        {2109, [](const auto &d) { return U::CreateXSLdecimalformat(d, Placeholder, s(".")); }},
        {2110, [](const auto &d) { return U::CreateXSLelement(d, Placeholder); }},
        {2111, [](const auto &d) { return U::CreateXSLfallback(d); }},
        {2112, [](const auto &d) { return U::CreateXSLforeach(d, XPathPlaceholder); }},
        {2113, [](const auto &d) { return U::CreateXSLif(d, TestPlaceholder); }},
        {2114, [](const auto &d) { return U::CreateXSLimport(d, s("file1.xsl")); }},
        {2115, [](const auto &d) { return U::CreateXSLinclude(d, s("file1.xsl")); }},
        {2116, [](const auto &d) { return U::CreateXSLkey(d, Placeholder); }},
        {2117, [](const auto &d) { return U::CreateXSLmessage(d, s("no"), s("enter some message here")); }},
        {2118, [](const auto &d) { return U::CreateXSLnamespacealias(d, s("alt"), s("xsl")); }},
        {2119, [](const auto &d) { return U::CreateXSLnumber(d, s("position()"), s("1. ")); }},
        {2120, [](const auto &d) { return U::CreateXSLotherwise(d); }},
        {2121, [](const auto &d) { return U::CreateXSLoutput(d, s("html"), s("4.0")); }},
        {2122, [](const auto &d) { return U::CreateXSLparam(d, Placeholder); }},
        {2123, [](const auto &d) { return U::CreateXSLpreservespace(d, Placeholder); }},
        {2124, [](const auto &d) { return U::CreateXSLprocessinginstruction(d, Placeholder); }},
        {2125, [](const auto &d) { return U::CreateXSLsort(d, XPathPlaceholder); }},
        {2126, [](const auto &d) { return U::CreateXSLstripspace(d, Placeholder); }},
        {2127, [](const auto &d) { return U::CreateXSLstylesheet(d, s("1.0"), XslNamespace); }},
        {2128, [](const auto &d) { return U::CreateXSLtemplate(d, XPathPlaceholder); }},
        {2129, [](const auto &d) { return U::CreateXSLtext(d); }},
        {2130, [](const auto &d) { return U::CreateXSLtransform(d, s("1.0"), XslNamespace); }},
        {2131, [](const auto &d) { return U::CreateXSLvalueof(d, XPathPlaceholder); }},
        {2132, [](const auto &d) { return U::CreateXSLvariable(d, Placeholder, XPathPlaceholder); }},
        {2133, [](const auto &d) { return U::CreateXSLwhen(d, TestPlaceholder); }},
        {2134, [](const auto &d) { return U::CreateXSLwithparam(d, Placeholder, XPathPlaceholder); }},
    };
    return table;
}

} // namespace

// Ids in the gaps between the groups, such as 2030 to 2049, are not in the table and give a null
// element, so the caller must test the result before inserting it. An exception from a builder
// passes through unchanged.
dom::ElementPtr BuildSchemaElement(int commandId, const dom::DocumentPtr &document)
{
    // Looking up with constFind leaves the shared table as it is; operator[] on a table that could
    // be changed would add an empty function for each unknown id.
    const auto builder = builders().constFind(commandId);
    // The end test has to come first, because the iterator may only be dereferenced when the id
    // was found. For 2005, for example, this calls CreateXSDattribute with "xxxx" and "string".
    return builder == builders().cend() ? dom::ElementPtr() : (*builder)(document);
}
