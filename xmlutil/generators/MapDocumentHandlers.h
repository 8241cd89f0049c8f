#pragma once

#include "xmlutil/generators/SchemaWalkModes.h"

// The map document of a schema: every element and attribute mapped onto itself, one "Map"
// per element particle, nested as the content models nest.
class MapDocumentHandlers : public SchemaWalkHandlers
{
public:
    void globalElement(SchemaWalk &walk, const som::Element &element, const dom::NodePtr &output) override
    {
        ProcessXSDElementForMapDOM(walk, element, som::Occurrence{}, output);
    }
    void elementParticle(SchemaWalk &walk, const som::Element &element, const som::Occurrence &occurs,
                         const dom::NodePtr &parent) override
    {
        ProcessXSDElementForMapDOM(walk, element, occurs, parent);
    }
    void attribute(const som::Attribute &attribute, const dom::ElementPtr &target) override
    {
        ProcessXSDAttributeForMapDOM(attribute, target);
    }

private:
    static void ProcessXSDElementForMapDOM(SchemaWalk &walk, const som::Element &element, const som::Occurrence &occurs,
                                           const dom::NodePtr &parent);
    static long ProcessXSDAttributeForMapDOM(const som::Attribute &attribute, const dom::ElementPtr &elementMap);
};
