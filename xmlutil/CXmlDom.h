#pragma once

#include "Dom.h"
#include "platform/db/RecordSet.h"

#include <QVariant>

class CTreeCursor;
class HVXMLDomTreeCtrl;
class HVRecordSetInfo;
class MapRecordSet;

// Static services over DOM documents. The tree walks fill an HVXMLDomTreeCtrl from a node;
// the six show flags are: reserved (pass 1), attributes, text, processing instructions,
// comments, CDATA sections (non-zero shows that kind as items).
//
// The generators return a status that is negative on failure (callers test only for that);
// every failure leaves them as HVXException.
class CXmlDom
{
public:
    CXmlDom();
    virtual ~CXmlDom();

    // Fills the tree from a node and gives the document the namespace declarations found
    // ("SelectionNamespaces").
    static long WalkTree(const dom::NodePtr &node, int level, HVXMLDomTreeCtrl &tree, CTreeCursor &parent, int show1,
                         int showAttributes, int showText, int showPIs, int showComments, int showCDATA);
    static long WalkNode(const dom::NodePtr &node, int level, HVXMLDomTreeCtrl &tree, CTreeCursor &parent,
                         CTreeCursor &sibling, int method, int show1, int showAttributes, int showText,
                         int showPIs, int showComments, int showCDATA);
    // The walk of a mapping document: "Map" elements labelled by their "targetName".
    static long MapDOMWalkTree(const dom::NodePtr &node, int level, HVXMLDomTreeCtrl &tree, CTreeCursor &parent,
                               CTreeCursor &sibling, int method, int unused1, int unused2, int unused3,
                               int unused4, int unused5);

    // Generator frame: the header comment text (no delimiters), and a new XML Schema output
    // (declaration, optional comment, "xsd:schema" root appended and handed back).
    static QString headerComment();
    static void CreateXSDDocumentRoot(dom::DocumentPtr &doc, const QString &name, dom::ElementPtr &root,
                                      bool header);

    // Record set to XML. The output document must exist; the record set is read from its
    // current row to its end. The plain form writes fields as elements when fieldsAsElements
    // is 1, else as attributes; the field-map form follows a "RecordsetToXMLMap" document.
    static long CreateXMLFromRecordSet(dom::DocumentPtr &doc, const QString &rootName, const QString &recordName,
                                       const db::RecordSetPtr &records, int fieldsAsElements, int stylesheet);
    static long CreateXMLFromRecordSet(dom::DocumentPtr &doc, const QString &rootName, const QString &recordName,
                                       const db::RecordSetPtr &records, const dom::DocumentPtr &fieldMap,
                                       int stylesheet);
    // A usable element name made from the text (leading non-letters, blanks and tabs
    // dropped), or "InvalidName".
    static QString correctIfInvalidName(const QString &text);
    static long MergeRecordSetXMLDocs(const dom::DocumentPtr &first, const dom::DocumentPtr &second,
                                      const QString &rootName, dom::DocumentPtr &doc);
    static QString removeSpace(QString text);
    static QString removeQuotes(QString text);
    // A field value as XML text: see db::lexicalText.
    static QString GetTextValueFromVariant(const QVariant &value);

    // The record set's stylesheet (an HTML table) and schema, plain and field-map forms.
    static long CreateXSLFromRecordSet(dom::DocumentPtr &doc, const QString &rootName, const QString &recordName,
                                       const db::RecordSetPtr &records, const dom::DocumentPtr &fieldMap);
    static long CreateXSLFromRecordSet(dom::DocumentPtr &doc, const QString &rootName, const QString &recordName,
                                       const db::RecordSetPtr &records, int fieldsAsElements);
    static long CreateXSDFromRecordSet(dom::DocumentPtr &doc, const QString &rootName, const QString &recordName,
                                       const db::RecordSetPtr &records, const dom::DocumentPtr &fieldMap);
    static long CreateXSDFromRecordSet(dom::DocumentPtr &doc, const QString &rootName, const QString &recordName,
                                       const db::RecordSetPtr &records, int fieldsAsElements);
    static QString MapDataTypeFromADOToXSD(int adoType);

    // XML to database rows: one row per element whose name is a table of the map, children
    // first; key and ancestor-key columns numbered by element (see the source).
    static long WalkNodeForDBUpdate(dom::NodePtr &node, int unused, MapRecordSet &tables, bool fieldsFromElements,
                                    bool fieldsFromAttributes, const QString &keyColumn);
    static long PopulateRecordSetFromXML(const dom::ElementPtr &element, HVRecordSetInfo *table,
                                         bool fieldsFromElements, bool fieldsFromAttributes,
                                         const QString &keyColumn);
    static long PopulateRecordSetFromXMLNodeList(const dom::SelectionPtr &selection, HVRecordSetInfo *table,
                                                 int unused1, int unused2, const QString &keyColumn);

    // One row with the given key number (the walk numbers rows by element).
    static void PopulateRecordSetFromXML(const dom::ElementPtr &element, HVRecordSetInfo *table,
                                         bool fieldsFromElements, bool fieldsFromAttributes,
                                         const QString &keyColumn, int keyValue);
};
