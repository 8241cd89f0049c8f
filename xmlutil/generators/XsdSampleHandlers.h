#pragma once

#include "platform/som/PatternValues.h"
#include "xmlutil/generators/SampleIds.h"
#include "xmlutil/generators/SchemaWalkModes.h"
#include "xmlutil/generators/XsdSamplePlan.h"

#include <QHash>
#include <memory>

// The sample document from a schema: a root from the first root candidate (or the one asked
// for), the content of each element as far as a few levels deep and below that only what is
// required, one alternative of each choice (every one of a repeated choice near the top), values
// that fit their types.
class XsdSampleHandlers : public SchemaWalkHandlers
{
public:
    explicit XsdSampleHandlers(SchemaWalkContext context) : m_context(std::move(context)) {}

    std::vector<const som::Element *> globals(const som::Schema &schema) const override;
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
    void textOnly(const som::Type &type, const dom::ElementPtr &target) override;
    void dataType(const som::Type &type, const dom::ElementPtr &target, const QString &attributeName) override;
    bool group(SchemaWalk &walk, const som::ModelGroup &group, const som::Occurrence &occurs,
               const dom::ElementPtr &target) override;
    void mixed(SchemaWalk &walk, const som::Type &type, const dom::ElementPtr &target) override;

    // Ends the sample: references to IDs get an ID to name (SampleIds).
    void finish() override;

private:
    dom::ElementPtr CreateXMLRootFromXSDElement(SchemaWalk &walk, const som::Element &element,
                                                const dom::NodePtr &output);
    void ProcessXSDElement(SchemaWalk &walk, const som::Element &element, const dom::NodePtr &parent);
    // Fills the element from its type: in full near the top, only what is required below that
    // or inside an element of the same name.
    void ProcessXSDTypeForXML(SchemaWalk &walk, const som::Element &element, const dom::ElementPtr &made);
    void writeGroup(SchemaWalk &walk, const som::ModelGroup &group, const som::Occurrence &occurs,
                    const dom::ElementPtr &target);
    void writeParticle(SchemaWalk &walk, const som::Particle &particle, const dom::ElementPtr &target);
    void writeWildcard(SchemaWalk &walk, const som::Wildcard &wildcard, const dom::ElementPtr &target);
    // The value of a simple type in this sample: IDs numbered, references to the first ID, one
    // placeholder per type.
    QString value(const som::Type *type);
    QString qualifiedName(const dom::DocumentPtr &doc, const QString &namespaceURI, const QString &name);
    const XsdSamplePlan &plan(const SchemaWalk &walk);

    SchemaWalkContext m_context;
    std::unique_ptr<XsdSamplePlan> m_plan;
    bool m_full = true;
    bool m_rootMade = false;
    int m_prefixes = 0;
    SampleIds m_references;
    som::PatternValues m_patterns;
    QHash<const som::Type *, QString> m_placeholders;
};
