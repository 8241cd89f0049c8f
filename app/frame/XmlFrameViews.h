#pragma once

#include "platform/framework/DocTemplate.h"

// How an XML document window makes the views of its tabs: the tree, the property grid and the
// node text pane of the TreeView tab, then one view for each other tab. The shell hands these
// to every new window; tests hand their own.
struct XmlFrameViews
{
    using Factory = fw::DocTemplate::ViewFactory;

    Factory tree;
    Factory grid;
    Factory textPane;
    Factory source;
    Factory preview;
    Factory schema;
    Factory dtd;

    // The program's own views.
    static XmlFrameViews standard();
};
