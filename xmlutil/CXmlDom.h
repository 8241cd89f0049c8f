#pragma once

#include "platform/db/RecordSet.h"
#include "platform/dom/Dom.h"
#include "xmlutil/controls/ShowKinds.h"
#include "xmlutil/controls/TreeTypes.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

namespace dtd {
class DTDDocument;
}

class CTreeCursor;
class DtdDescriptionIndex;
class HVXMLDomTreeCtrl;
class HVRecordSetInfo;
class MapRecordSet;

// Static services over DOM documents. The tree walks fill an HVXMLDomTreeCtrl from a node,
// giving items to the node kinds of a ShowKinds; their positional forms take its six flags.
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
    static long WalkTree(const dom::NodePtr &node, int level, HVXMLDomTreeCtrl &tree, CTreeCursor &parent,
                         const ShowKinds &show);
    // Gives the node its item; an element's or the document's attributes and children get
    // theirs when the item is first opened (WalkChildren).
    static long WalkNode(const dom::NodePtr &node, int level, HVXMLDomTreeCtrl &tree, CTreeCursor &parent,
                         CTreeCursor &sibling, int method, const ShowKinds &show);
    static void WalkChildren(const dom::NodePtr &node, HVXMLDomTreeCtrl &tree, const HTREEITEM &item,
                             const ShowKinds &show);

    static long WalkTree(const dom::NodePtr &node, int level, HVXMLDomTreeCtrl &tree, CTreeCursor &parent,
                         [[maybe_unused]] int show1, int showAttributes, int showText, int showPIs, int showComments,
                         int showCDATA)
    {
        return WalkTree(node, level, tree, parent,
                        ShowKinds::fromFlags(showAttributes, showText, showPIs, showComments, showCDATA));
    }
    static long WalkNode(const dom::NodePtr &node, int level, HVXMLDomTreeCtrl &tree, CTreeCursor &parent,
                         CTreeCursor &sibling, int method, [[maybe_unused]] int show1, int showAttributes, int showText,
                         int showPIs, int showComments, int showCDATA)
    {
        return WalkNode(node, level, tree, parent, sibling, method,
                        ShowKinds::fromFlags(showAttributes, showText, showPIs, showComments, showCDATA));
    }
    // The walk of a mapping document: "Map" elements labelled by their "targetName".
    static long MapDOMWalkTree(const dom::NodePtr &node, int level, HVXMLDomTreeCtrl &tree, CTreeCursor &parent,
                               CTreeCursor &sibling, int method, int unused1, int unused2, int unused3, int unused4,
                               int unused5);

    // Generator frame: the header comment text (no delimiters), and a new XML Schema output
    // (declaration, optional comment, "xsd:schema" root appended and handed back).
    static QString headerComment();
    static void CreateXSDDocumentRoot(dom::DocumentPtr &doc, const QString &name, dom::ElementPtr &root, bool header);
    // Copies the source's prefixed namespace declarations (not the XML Schema one) onto the
    // target, which keeps any prefix it declares already; the declaration of the source's own
    // prefix also becomes the target namespace, unless the target has one. Always 0.
    static long AddNamespacesFromSourceToTarget(const dom::ElementPtr &source, const dom::ElementPtr &target);

    // Schema inference from an instance: a grammar that accepts the instance. The XSD output
    // must be an empty handle (0 on success); the XDR output is created when empty (1 on
    // success). The element forms describe one instance element and its descendants into a
    // schema built so far.
    //
    // The XSD output is the schema of the root's namespace. Every other namespace an element or
    // attribute of the instance is in gets a schema of its own, which the output imports from
    // the location given here (a file name, meant to be saved beside the output); the
    // three-argument form leaves them out.
    struct ImportedSchema
    {
        QString namespaceURI;
        QString location;
        dom::DocumentPtr document;
    };
    static long GenerateXSDSchema(dom::DocumentPtr &source, dom::DocumentPtr &out, bool header);
    static long GenerateXSDSchema(dom::DocumentPtr &source, dom::DocumentPtr &out, bool header,
                                  QList<ImportedSchema> &imported);
    static long GenerateXSDSchemaForElement(const dom::NodePtr &node, const dom::ElementPtr &parent,
                                            dom::DocumentPtr &out);
    static long GenerateXDRSchema(dom::DocumentPtr &source, dom::DocumentPtr &out, bool header);
    static long GenerateXDRSchemaForElement(const dom::NodePtr &node, const dom::ElementPtr &parent,
                                            dom::DocumentPtr &out);

    // DTD inference: a new DTD description document (an empty handle is created) and the DTD
    // text ("\r\n" after every declaration), names as the instance writes them, namespace
    // declarations declared as attributes; the folder is not used. Returns 0.
    static long GenerateDTDFromXMLUsingSOM(dom::DocumentPtr &xml, dom::DocumentPtr &description, QString &dtd,
                                           const QString &folder, bool header);
    // The element and attribute-list declarations of the description's "Element" entries,
    // appended to the text.
    static long GenerateDTDElementTag(const QList<dom::ElementPtr> &entries, QString &dtd);
    static long GenerateDTDAttributeTag(const QList<dom::ElementPtr> &entries, QString &dtd);

    // Told how many rows are done of a total (0 when unknown); answers false to stop the work,
    // which then returns E_ABORT.
    using RowProgress = std::function<bool(qint64 done, qint64 total)>;

    // Record set to XML. The output document must exist; the record set is read from its
    // current row to its end. The plain form writes fields as elements when fieldsAsElements
    // is 1, else as attributes; the field-map form follows a "RecordsetToXMLMap" document.
    // With the stylesheet flag the document names its stylesheet: stylesheetHref when given
    // (the file the caller makes beside it), else the root name + ".xsl".
    static long CreateXMLFromRecordSet(dom::DocumentPtr &doc, const QString &rootName, const QString &recordName,
                                       const db::RecordSetPtr &records, int fieldsAsElements, int stylesheet);
    static long CreateXMLFromRecordSet(dom::DocumentPtr &doc, const QString &rootName, const QString &recordName,
                                       const db::RecordSetPtr &records, const dom::DocumentPtr &fieldMap,
                                       int stylesheet, const RowProgress &progress = {},
                                       const QString &stylesheetHref = QString());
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
                                    bool fieldsFromAttributes, const QString &keyColumn,
                                    const RowProgress &progress = {});
    static long PopulateRecordSetFromXML(const dom::ElementPtr &element, HVRecordSetInfo *table,
                                         bool fieldsFromElements, bool fieldsFromAttributes, const QString &keyColumn);
    static long PopulateRecordSetFromXMLNodeList(const dom::SelectionPtr &selection, HVRecordSetInfo *table,
                                                 int unused1, int unused2, const QString &keyColumn);

    // One row with the given key number (the walk numbers rows by element).
    static void PopulateRecordSetFromXML(const dom::ElementPtr &element, HVRecordSetInfo *table,
                                         bool fieldsFromElements, bool fieldsFromAttributes, const QString &keyColumn,
                                         int keyValue);

    // Queries on a DTD description document ("DTDDOM" holding "Element" entries with "Content",
    // "ContentAttribute" and group-marker children). An element's description is the first
    // "Element" entry of its name. Every query appends to the list it is given and never empties
    // it; a null description answers nothing. Lookups go through a name index kept for the
    // document's current revision, so each costs O(1) after the first query of a revision.
    //
    // The names of all entries, or only of entries with "Content" or "ContentAttribute" children.
    static long getDTDElements(const dom::DocumentPtr &description, QStringList &names, bool contentOnly);
    // The child elements the element's model names ("(#PCDATA)" left out), as often as named;
    // with dataOnly only those that are data-only themselves.
    static long getPossibleChildrenFromDTDDom(const dom::DocumentPtr &description, const QString &element,
                                              bool dataOnly, QStringList &names);
    static long getAllAttributesFromDTDElement(const dom::DocumentPtr &description, const QString &element,
                                               QStringList &names);
    // kind 0: attributes; any other kind: child elements.
    static long getChildrenOrAttributesFromDTDElement(const dom::DocumentPtr &description, const QString &element,
                                                      int kind, bool dataOnly, QStringList &names);
    // The chain of elements that hold the element, nearest first, following the first place each
    // name is contained in; a name met a second time ends the climb.
    static long getAllAncestorsFromDTDDom(const dom::DocumentPtr &description, const QString &element,
                                          QStringList &names);
    // Elements below the element down to a level budget that every element with children spends
    // one of (the budget left tells how far it reached); each element lands at the front of the
    // list. False when the element has no children.
    static bool getMultiLevelChildrenFromDTDDom(const dom::DocumentPtr &description, const QString &element,
                                                int &levels, bool dataOnly, QStringList &names);
    // The system identifier of an entity declaration; for an element, its last attribute's value.
    static QString getDocumentNameReferedbyEntity(const dom::NodePtr &node);

    // The walk over a compiled XSD and its products, by mode. A schema file must end in "xsd";
    // the output is created (declaration, optional comment; for a map the stylesheet root)
    // when empty. Includes and imports are read from local files only. A recursive schema ends
    // (a declaration is not expanded inside itself) and an output past SchemaWalk::ElementLimit
    // elements raises.
    enum EnumXSDConversion { XSDToXML = 0, XSDToMap = 1, XSDToDTD = 2 };
    // 1 when the output document was created here, else 0.
    static long ProcessXsdFileUsingSOM(const QString &path, dom::DocumentPtr &out, int mode, bool header);
    static long ProcessXsdUsingSOM(dom::DocumentPtr &schemaDoc, dom::NodePtr &output, int mode,
                                   const QString &location);
    // A sample instance of the schema: the first root candidate (or the global element named
    // root) as document element, its content as far as a few levels deep (deeper only what is
    // required), one alternative of each choice, placeholders that fit their types.
    static long GenerateXMLFromXsdUsingSOM(const QString &path, dom::DocumentPtr &out, bool header,
                                           const QString &root = QString());
    // The global elements a sample may start with, the likeliest first.
    static QStringList GetXsdRootCandidates(const QString &path);
    // The placeholder text of a schema item kind (som::ItemKind).
    static QString GetDefValueForXSDDataType(int kind);
    // A map document (nested "Map" elements) mapping every element and attribute of the schema
    // onto itself.
    static long GenerateMapDOMFromXsdUsingSOM(const QString &path, dom::DocumentPtr &out);
    // A "Map" element with its twelve attributes in their fixed order, not inserted anywhere.
    static long CreateMapDOMElement(dom::DocumentPtr &doc, dom::ElementPtr &map, const QString &sourceName,
                                    const QString &sourceType, long sourceSize, const QString &sourceMinOcc,
                                    const QString &sourceMaxOcc, const QString &sourceNodeType,
                                    const QString &targetName, const QString &targetType, const QString &targetSize,
                                    const QString &targetMinOcc, const QString &targetMaxOcc,
                                    const QString &targetNodeType);

    // DTD files: an XML Schema (one complex type per element with content or attributes, groups
    // nested as written, every element declared globally; 1 when the root's declaration was
    // written) and a sample document (its content as far as a few levels deep, one alternative
    // of each choice, "abcd" for text, attribute values that fit their types). Elements are in
    // the namespaces the DTD's fixed or default namespace declarations put them in; the schema
    // is the one of the root's namespace, and each other namespace gets a schema of its own that
    // it imports, as the XSD inference does (the three-argument forms leave them out). The root
    // is the first element no other names, else the first declared, or the element named root.
    // External entities are read from local files only. The parsed forms return 0 for a null DTD.
    static std::unique_ptr<dtd::DTDDocument> ParseDTDFile(const QString &path);
    static long ConvertDtdToXSDSchema(const QString &path, dom::DocumentPtr &out, bool header);
    static long ConvertDtdToXSDSchema(const QString &path, dom::DocumentPtr &out, bool header,
                                      QList<ImportedSchema> &imported);
    static long ConvertDtdDocToXSDSchema(const dtd::DTDDocument *dtd, dom::DocumentPtr &out, bool header);
    static long ConvertDtdDocToXSDSchema(const dtd::DTDDocument *dtd, dom::DocumentPtr &out, bool header,
                                         QList<ImportedSchema> &imported);
    // The DTD document argument is not read.
    static long CreateXMLFromDTD(const QString &path, dom::DocumentPtr &out, const dtd::DTDDocument *unused,
                                 bool header);
    static long CreateXMLFromDTDDoc(const dtd::DTDDocument *dtd, dom::DocumentPtr &out, bool header,
                                    const QString &root = QString());
    // The declared elements a document may start with, the likeliest first.
    static QStringList GetDtdRootCandidates(const dtd::DTDDocument &dtd);

    // A stylesheet from a map document: one template per mapped source pattern, targets nested
    // as the maps nest; the first map below the map root is converted.
    static long ConvertMapDomToXSLT(const dom::DocumentPtr &map, dom::DocumentPtr &out);
    static long WalkMapDomToCreateXSLT(const dom::NodePtr &node, dom::ElementPtr &context, dom::ElementPtr &unused);
    // Moves attribute maps that follow element maps to the front of the node's children.
    static long MoveMapAttributesTop(const dom::NodePtr &node);
    // Empties names, then lists the "targetName" of every "Map" in document order.
    static int GetAllElementsAndAttributesFromMapDom(const dom::DocumentPtr &map, QStringList &names);
    static long DeleteSourceNamesFromMapDOM(const dom::DocumentPtr &map);
    // The "sourceNodeType" and "sourceType" attributes of the first "Map" of that source name.
    static long GetMapDomSourceAttributes(const dom::DocumentPtr &map, const QString &sourceName,
                                          dom::AttributePtr &sourceNodeType, dom::AttributePtr &sourceType);
    // Transforms source with the stylesheet into result; the stylesheet may not write files,
    // create folders or use the network.
    static long TransformXmlDOM(const dom::DocumentPtr &source, const dom::DocumentPtr &stylesheet,
                                dom::DocumentPtr &result);
    // A stylesheet skeleton in the XSL dialect before XSLT 1.0 (an HTML table), built in the
    // given document and saved nowhere.
    static long CreateTemplateXSL(const dom::DocumentPtr &unused, dom::DocumentPtr &out);
    static long MapTextToText(const dom::NodePtr &unused, const dom::ElementPtr &element);

private:
    friend class DtdDescriptionIndex;
    // True when the element has no description, or one with at most one "Content" or
    // "ContentAttribute" child.
    static bool IsContentNodeDataOnly(const dom::DocumentPtr &description, const QString &element);
    // True when the node has more than one child element named "Content".
    static bool IsElementNodeContainerOnly(const dom::NodePtr &node);
};
