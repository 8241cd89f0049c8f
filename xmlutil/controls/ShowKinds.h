#pragma once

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
};
