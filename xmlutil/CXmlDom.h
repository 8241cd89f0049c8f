#pragma once

#include "platform/dom/Dom.h"

class CTreeCursor;
class HVXMLDomTreeCtrl;

// Static services over DOM documents. The tree walks fill an HVXMLDomTreeCtrl from a node;
// the six show flags are: reserved (pass 1), attributes, text, processing instructions,
// comments, CDATA sections (non-zero shows that kind as items).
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
};
