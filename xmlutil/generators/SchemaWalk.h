#pragma once

#include "platform/dom/Dom.h"
#include "platform/som/Schema.h"

#include <QString>
#include <vector>

class SchemaWalk;

// What one product of the schema walk does at each step (the sample document, the map
// document, ...). The walk descends through types, groups and particles and calls these.
class SchemaWalkHandlers
{
public:
    virtual ~SchemaWalkHandlers() = default;

    // Whether a global element is handed on only when it can be a document element.
    virtual bool rootCandidatesOnly() const { return false; }
    virtual void globalElement(SchemaWalk &walk, const som::Element &element, const dom::NodePtr &output) = 0;
    virtual void elementParticle(SchemaWalk &walk, const som::Element &element, const som::Occurrence &occurs,
                                 const dom::NodePtr &parent) = 0;
    virtual void attribute(const som::Attribute &attribute, const dom::ElementPtr &target) = 0;
    // Text-only complex content; a user simple type or a built-in data type (attributeName is
    // empty when the type is an element's).
    virtual void textOnly(const dom::ElementPtr &) {}
    virtual void dataType(const som::Type &, const dom::ElementPtr &, const QString &) {}
    // A product that records groups as markers gets each group's particles between these calls,
    // a condition between two of them, and nested groups as nested markers; wildcards are left out.
    virtual bool marksGroups() const { return false; }
    virtual void startGroup(const dom::ElementPtr &) {}
    virtual void condition(const som::ModelGroup &, const dom::ElementPtr &) {}
    virtual void endGroup(const som::Occurrence &, const dom::ElementPtr &) {}
};

// One run of the walk over a compiled schema. It keeps the element declarations on the current
// path, so a declaration met again inside itself is not expanded and recursive schemas end, and
// counts the elements and attributes the product makes, so a model that explodes when expanded
// stops with an error instead of filling the memory.
class SchemaWalk
{
public:
    static constexpr int ElementLimit = 100000;

    SchemaWalk(const som::Schema &schema, SchemaWalkHandlers &handlers) : m_schema(schema), m_handlers(handlers) {}

    // Hands every global element (or every root candidate) to the product.
    void run(const dom::NodePtr &output);

    // True for a global element that no content model refers to, whose type is a complex type
    // with element-only content.
    bool IsRootElement(const som::Element &element) const;

    // Walks the element's type into target unless the declaration is already on the path.
    void expandElement(const som::Element &element, const dom::ElementPtr &target);

    void ProcessXSDType(const som::Type &type, const dom::ElementPtr &target, const QString &attributeName);
    void ProcessXSDComplexType(const som::Type &type, const dom::ElementPtr &target);
    void ProcessXSDGroup(const som::ModelGroup &group, const dom::ElementPtr &target);
    void ProcessXSDChoiceElement(const som::Element &element, const som::Occurrence &occurs,
                                 const dom::ElementPtr &target);

    // Called for every element and attribute the product makes; raises past ElementLimit.
    void countElement();

private:
    void markGroup(const som::ModelGroup &group, const som::Occurrence &occurs, const dom::ElementPtr &target);

    const som::Schema &m_schema;
    SchemaWalkHandlers &m_handlers;
    std::vector<const som::Element *> m_path;
    int m_made = 0;
};
