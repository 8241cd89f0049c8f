#pragma once

#include "xmlutil/generators/SchemaWalkModes.h"

// The sample document from a schema: a root from the first root candidate, every element
// particle once, a placeholder in every text and attribute, choices in copies of their element.
class XsdSampleHandlers : public SchemaWalkHandlers
{
public:
    explicit XsdSampleHandlers(SchemaWalkContext context) : m_context(std::move(context)) {}

    bool rootCandidatesOnly() const override { return true; }
    void globalElement(SchemaWalk &walk, const som::Element &element, const dom::NodePtr &output) override
    {
        CreateXMLRootFromXSDElement(walk, element, output);
    }
    void elementParticle(SchemaWalk &walk, const som::Element &element, const som::Occurrence &,
                         const dom::NodePtr &parent) override
    {
        ProcessXSDElement(walk, element, parent);
    }
    void attribute(const som::Attribute &attribute, const dom::ElementPtr &target) override;
    void textOnly(const dom::ElementPtr &target) override;
    void dataType(const som::Type &type, const dom::ElementPtr &target, const QString &attributeName) override;

    // The placeholder text of a type: the built-in kind's; for a user simple type those of the
    // types it derives from, joined, following restrictions down to the built-ins.
    static QString placeholder(const som::Type &type);

private:
    dom::ElementPtr CreateXMLRootFromXSDElement(SchemaWalk &walk, const som::Element &element,
                                                const dom::NodePtr &output);
    void ProcessXSDElement(SchemaWalk &walk, const som::Element &element, const dom::NodePtr &parent);
    // Fills the element from its type unless an element of the same name holds it.
    static void ProcessXSDTypeForXML(SchemaWalk &walk, const som::Element &element, const dom::ElementPtr &made);
    static void ProcessXSDPrimitiveType(const som::Type *type, const dom::ElementPtr &element);
    static QString qualifiedName(const dom::DocumentPtr &doc, const som::Element &element);

    SchemaWalkContext m_context;
};
