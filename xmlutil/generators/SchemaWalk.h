#pragma once

#include "platform/dom/Dom.h"
#include "platform/som/Schema.h"

#include <QString>
#include <unordered_set>
#include <vector>

class SchemaWalk;

// What one product of the schema walk does at each step (the sample document, the map
// document, ...). The walk descends through types, groups and particles and calls these.
class SchemaWalkHandlers
{
public:
    virtual ~SchemaWalkHandlers() = default;

    // The global elements handed on, in order: all of them unless the product starts from roots.
    virtual std::vector<const som::Element *> globals(const som::Schema &schema) const { return schema.elements; }
    virtual void globalElement(SchemaWalk &walk, const som::Element &element, const dom::NodePtr &output) = 0;
    virtual void elementParticle(SchemaWalk &walk, const som::Element &element, const som::Occurrence &occurs,
                                 const dom::NodePtr &parent) = 0;
    virtual void attribute(const som::Attribute &attribute, const dom::ElementPtr &target) = 0;
    // Text-only complex content; a user simple type or a built-in data type (attributeName is
    // empty when the type is an element's).
    virtual void textOnly(const som::Type &, const dom::ElementPtr &) {}
    virtual void dataType(const som::Type &, const dom::ElementPtr &, const QString &) {}
    // A product that chooses the particles of a content model itself (true when it did), and
    // one that writes mixed content.
    virtual bool group(SchemaWalk &, const som::ModelGroup &, const som::Occurrence &, const dom::ElementPtr &)
    {
        return false;
    }
    virtual void mixed(SchemaWalk &, const som::Type &, const dom::ElementPtr &) {}
    // Called once every global element has been handed on.
    virtual void finish() {}
    // A product that records groups as markers gets each group's particles between these calls,
    // a condition between two of them, and nested groups as nested markers; wildcards are left out.
    virtual bool marksGroups() const { return false; }
    virtual void startGroup(const dom::ElementPtr &) {}
    virtual void condition(const som::ModelGroup &, const dom::ElementPtr &) {}
    virtual void endGroup(const som::Occurrence &, const dom::ElementPtr &) {}
};

// One run of the walk over a compiled schema. It keeps the element declarations it has expanded,
// so recursive schemas end, and counts the elements and attributes the product makes, so a model that explodes when
// expanded stops with an error instead of filling the memory.
class SchemaWalk
{
public:
    static constexpr int ElementLimit = 100000;

    SchemaWalk(const som::Schema &schema, SchemaWalkHandlers &handlers) : m_schema(schema), m_handlers(handlers) {}

    // Hands the product's global elements to it.
    void run(const dom::NodePtr &output);
    const som::Schema &schema() const { return m_schema; }

    // Walks the element's type into target the first time the declaration is met: a place met
    // later (a global element referred to again, or inside itself) is not expanded, so the product
    // grows with the schema, not with the number of paths through it.
    void expandElement(const som::Element &element, const dom::ElementPtr &target);

    void ProcessXSDType(const som::Type &type, const dom::ElementPtr &target, const QString &attributeName);
    void ProcessXSDComplexType(const som::Type &type, const dom::ElementPtr &target);
    void ProcessXSDGroup(const som::ModelGroup &group, const dom::ElementPtr &target,
                         const som::Occurrence &occurs = som::Occurrence{});
    void ProcessXSDChoiceElement(const som::Element &element, const som::Occurrence &occurs,
                                 const dom::ElementPtr &target);

    // Called for every element and attribute the product makes; raises past ElementLimit.
    void countElement();

private:
    void markGroup(const som::ModelGroup &group, const som::Occurrence &occurs, const dom::ElementPtr &target);

    const som::Schema &m_schema;
    SchemaWalkHandlers &m_handlers;
    std::unordered_set<const som::Element *> m_expanded;
    int m_made = 0;
};
