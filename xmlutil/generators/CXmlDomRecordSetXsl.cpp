// The stylesheet that shows record set XML as an HTML table.
#include "xmlutil/CXmlDom.h"

#include "xmlutil/dom/CXMLNameUtil.h"
#include "xmlutil/dom/HVUtil.h"
#include "xmlutil/dom/HVXException.h"
#include "xmlutil/dom/HVXmlDom.h"
#include "xmlutil/generators/RecordSetColumns.h"

#include "platform/dom/ComError.h"
#include "platform/dtdparser/DTDParseException.h"

namespace {

// XSLT processors recognise instructions by this exact namespace name, so a changed character
// would turn them into plain output elements.
const QString xslNamespace = QStringLiteral("http://www.w3.org/1999/XSL/Transform");
const QString headingStyle =
    QStringLiteral("font-size:8pt; font-family:Verdana; color:white; text-decoration:underline");
const QString headingCellStyle = QStringLiteral("background-color:purple");
const QString rowStyle = QStringLiteral("font-family:Verdana; font-size:8pt; color:black; padding:0px 6px");

dom::ElementPtr htmlElement(const dom::DocumentPtr &doc, const QString &name, const QString &attribute = {},
                            const QString &value = {})
{
    const dom::ElementPtr element = doc->createElement(name);
    // An empty attribute name means no attribute is wanted, and value is then ignored.
    if (!attribute.isEmpty())
        HVXmlDom::SetStringAttribute(element, attribute, value, 0);
    return element;
}

long createStylesheet(dom::DocumentPtr &doc, const QString &rootName, const QString &recordName,
                      const QList<OutputColumn> &columns)
{
    // A normal return gives 1, set once the header is in place; failures leave by exception.
    long status = 0;
    // The caller supplies the document, and it should have no root element yet, since XML permits
    // just one.
    if (!doc)
        throw dom::ComError(E_POINTER);
    // An XML declaration may stand only at the very start, so it goes in before the comment and
    // the stylesheet.
    HVXmlDom::AddVersionPI(doc);
    doc->appendChild(doc->createComment(CXmlDom::headerComment()));
    status = 1;
    const dom::ElementPtr stylesheet = CXMLNameUtil::CreateXSLstylesheet(doc, QStringLiteral("1.0"), xslNamespace);
    doc->appendChild(stylesheet);
    // Matching the document node makes the template run once, so the page and its heading row are
    // written once.
    const dom::ElementPtr templ = CXMLNameUtil::CreateXSLtemplate(doc, QStringLiteral("/"));
    const dom::ElementPtr html = htmlElement(doc, QStringLiteral("HTML"));
    const dom::ElementPtr body = htmlElement(doc, QStringLiteral("BODY"));
    const dom::ElementPtr table =
        htmlElement(doc, QStringLiteral("TABLE"), QStringLiteral("BORDER"), QStringLiteral("2"));
    const dom::ElementPtr heading = htmlElement(doc, QStringLiteral("TR"), QStringLiteral("STYLE"), headingStyle);
    for (const OutputColumn &column : columns) {
        const dom::ElementPtr cell = htmlElement(doc, QStringLiteral("TD"), QStringLiteral("STYLE"), headingCellStyle);
        // The heading shows the field's own name, not the XML name used in the paths below. As a
        // text node it may hold characters such as & or <, which are escaped on saving.
        cell->appendChild(doc->createTextNode(column.fieldName));
        heading->appendChild(cell);
    }
    table->appendChild(heading);
    // The path is relative to the document node, for example Orders/Order. The names need the same
    // correction as in the data, or the loop would select nothing.
    const dom::ElementPtr forEach = CXMLNameUtil::CreateXSLforeach(
        doc, CXmlDom::correctIfInvalidName(rootName) + QLatin1Char('/') + CXmlDom::correctIfInvalidName(recordName));
    const dom::ElementPtr row = htmlElement(doc, QStringLiteral("TR"), QStringLiteral("STYLE"), rowStyle);
    // The same list in the same order as for the heading keeps values under their titles. A field
    // missing from a record yields an empty string, so its cell remains and later columns don't
    // shift.
    for (const OutputColumn &column : columns) {
        const dom::ElementPtr cell = htmlElement(doc, QStringLiteral("TD"));
        // A column named Price is read as Price when it is an element and as @Price when it is an
        // attribute.
        cell->appendChild(
            CXMLNameUtil::CreateXSLvalueof(doc, column.asElement ? column.xmlName : QLatin1Char('@') + column.xmlName));
        row->appendChild(cell);
    }
    // The row sits inside the loop and is repeated per record, whereas the heading was added to
    // the table directly.
    forEach->appendChild(row);
    table->appendChild(forEach);
    body->appendChild(table);
    html->appendChild(body);
    templ->appendChild(html);
    stylesheet->appendChild(templ);
    return status;
}

} // namespace

long CXmlDom::CreateXSLFromRecordSet(dom::DocumentPtr &doc, const QString &rootName, const QString &recordName,
                                     const db::RecordSetPtr &records, const dom::DocumentPtr &fieldMap)
{
    try {
        return createStylesheet(doc, rootName, recordName, outputColumns(records, fieldMap));
    }
    LEXARA_CATCH_AND_RETHROW
}

// The number must select elements and attributes as it did for the data, because the paths in the
// cells depend on that choice.
long CXmlDom::CreateXSLFromRecordSet(dom::DocumentPtr &doc, const QString &rootName, const QString &recordName,
                                     const db::RecordSetPtr &records, int fieldsAsElements)
{
    try {
        return createStylesheet(doc, rootName, recordName, outputColumns(records, fieldsAsElements));
    }
    LEXARA_CATCH_AND_RETHROW
}
