/*
 * Descends from global elements through types, groups and particles and calls the handlers at each
 * step; the handlers build the product and call back into the walk to go deeper. Two pieces of
 * shared state bound the work: the set of expanded declarations ends recursion, and the count of
 * made nodes stops a schema that grows too large.
 */
#include "xmlutil/generators/SchemaWalk.h"

#include "xmlutil/dom/HVXException.h"

#include <algorithm>

void SchemaWalk::run(const dom::NodePtr &output)
{
    for (const som::Element *element : m_handlers.globals(m_schema))
        m_handlers.globalElement(*this, *element, output);
    m_handlers.finish();
}

void SchemaWalk::expandElement(const som::Element &element, const dom::ElementPtr &target)
{
    // The declaration is recorded before the descent, so an element that contains itself is found
    // in the set on the second meeting and stays unexpanded.
    if (!element.type || !m_expanded.insert(&element).second)
        return;
    ProcessXSDType(*element.type, target, QString());
}

// The attribute name matters to simple types alone; complex content goes on without it.
void SchemaWalk::ProcessXSDType(const som::Type &type, const dom::ElementPtr &target, const QString &attributeName)
{
    if (type.kind == som::ItemKind::ComplexType)
        ProcessXSDComplexType(type, target);
    else
        m_handlers.dataType(type, target, attributeName);
}

void SchemaWalk::ProcessXSDComplexType(const som::Type &type, const dom::ElementPtr &target)
{
    switch (type.contentType) {
    case som::ContentType::TextOnly: m_handlers.textOnly(type, target); break;
    case som::ContentType::ElementOnly:
        if (type.contentModel)
            ProcessXSDGroup(*type.contentModel, target, type.contentOccurs);
        break;
    case som::ContentType::Mixed: m_handlers.mixed(*this, type, target); break;
    case som::ContentType::Empty: break;
    }
    for (const som::Attribute *attribute : type.attributes) {
        // Counted before the handler runs, so the limit stops the walk before another attribute is
        // made.
        countElement();
        m_handlers.attribute(*attribute, target);
    }
}

void SchemaWalk::ProcessXSDGroup(const som::ModelGroup &group, const dom::ElementPtr &target,
                                 const som::Occurrence &occurs)
{
    if (m_handlers.marksGroups()) {
        markGroup(group, som::Occurrence{}, target);
        return;
    }
    // True means the handler has dealt with the particles itself; walking them again would write
    // them twice.
    if (m_handlers.group(*this, group, occurs, target))
        return;
    for (const som::Particle &particle : group.particles) {
        if (particle.kind == som::ItemKind::Element) {
            if (group.kind == som::ItemKind::Choice)
                ProcessXSDChoiceElement(*particle.element, particle.occurs, target);
            else
                m_handlers.elementParticle(*this, *particle.element, particle.occurs, target);
        } else if (particle.group) {
            ProcessXSDGroup(*particle.group, target);
        }
    }
}

// For particles a, wildcard, b the calls are start, a, condition, b, end: the wildcard is skipped
// before the condition is written, so none stands without a neighbour.
void SchemaWalk::markGroup(const som::ModelGroup &group, const som::Occurrence &occurs, const dom::ElementPtr &target)
{
    m_handlers.startGroup(target);
    bool first = true;
    for (const som::Particle &particle : group.particles) {
        const bool isElement = particle.kind == som::ItemKind::Element;
        if (!isElement && !particle.group)
            continue;
        if (!first)
            m_handlers.condition(group, target);
        first = false;
        if (isElement)
            m_handlers.elementParticle(*this, *particle.element, particle.occurs, target);
        else
            markGroup(*particle.group, particle.occurs, target);
    }
    m_handlers.endGroup(occurs, target);
}

// Shows alternatives side by side: the first goes into target, and once target has children a
// later one gets a childless copy of target, appended to the same parent. A choice of a and b in t
// thus gives one t with a and another with b.
void SchemaWalk::ProcessXSDChoiceElement(const som::Element &element, const som::Occurrence &occurs,
                                         const dom::ElementPtr &target)
{
    if (!target->hasChildNodes()) {
        m_handlers.elementParticle(*this, element, occurs, target);
        return;
    }
    const dom::NodePtr parent = target->parentNode();
    // A document holds a single root element, so the root cannot be repeated and the later
    // alternative is left out.
    if (!parent || parent->nodeType() == dom::NODE_DOCUMENT)
        return;
    countElement();
    const dom::ElementPtr copy = dom::ElementPtr(target->cloneNode(false));
    parent->appendChild(copy);
    m_handlers.elementParticle(*this, element, occurs, copy);
}

void SchemaWalk::countElement()
{
    // The 100000th node still passes; the next one raises.
    if (++m_made > ElementLimit)
        throw HVXException(
            QStringLiteral("Error: The schema expands to more than %1 elements and attributes; the document was not "
                           "generated")
                .arg(ElementLimit));
}
