#pragma once

#include "platform/dom/Dom.h"
#include "xmlutil/controls/ShowKinds.h"

class CTreeCursor;
class HVXMLDomTreeCtrl;

// Static services over DOM documents. The tree walks fill an HVXMLDomTreeCtrl from a node,
// giving items to the node kinds of a ShowKinds; their positional forms take its six flags.
class CXmlDom
{
public:
    CXmlDom();
    virtual ~CXmlDom();

    // Fills the tree from a node and gives the document the namespace declarations found
    // ("SelectionNamespaces").
    static long WalkTree(const dom::NodePtr &node, int level, HVXMLDomTreeCtrl &tree, CTreeCursor &parent,
                         const ShowKinds &show);
    static long WalkNode(const dom::NodePtr &node, int level, HVXMLDomTreeCtrl &tree, CTreeCursor &parent,
                         CTreeCursor &sibling, int method, const ShowKinds &show);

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
};
