#pragma once

#include "platform/dom/TreeScan.h"

#include <QtGlobal>

// The node kinds a tree walk gives items besides elements, the document and entity references
// (which always get one). The walks' positional form has six flags: a reserved one (pass 1),
// then these five, where non-zero shows the kind.
struct ShowKinds
{
    bool attributes = false;
    bool text = false;
    bool processingInstructions = false;
    bool comments = false;
    bool cdata = false;

    static ShowKinds fromFlags(int attributes, int text, int processingInstructions, int comments, int cdata)
    {
        return {attributes != 0, text != 0, processingInstructions != 0, comments != 0, cdata != 0};
    }

    // The kinds as one small number, never 0, and back.
    quint8 tag() const
    {
        return quint8(0x20 | attributes | text << 1 | processingInstructions << 2 | comments << 3 | cdata << 4);
    }
    static ShowKinds fromTag(quint8 tag)
    {
        return {bool(tag & 0x1), bool(tag & 0x2), bool(tag & 0x4), bool(tag & 0x8), bool(tag & 0x10)};
    }

    // The kinds of attributes and children that get items below an element.
    dom::NodeKinds memberKinds() const
    {
        using namespace dom;
        return kindBit(NODE_ELEMENT) | kindBit(NODE_ENTITY_REFERENCE) | (attributes ? kindBit(NODE_ATTRIBUTE) : 0)
               | (text ? kindBit(NODE_TEXT) : 0) | (processingInstructions ? kindBit(NODE_PROCESSING_INSTRUCTION) : 0)
               | (comments ? kindBit(NODE_COMMENT) : 0) | (cdata ? kindBit(NODE_CDATA_SECTION) : 0);
    }
};
