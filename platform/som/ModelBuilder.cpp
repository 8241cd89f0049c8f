/*
 * Turns the component model compiled by Xerces-C into the linked elements, types, groups and
 * attributes of m_schema. build starts from the global components; element, type and group then
 * call each other down the tree. Each of these three registers its new object before filling it,
 * so a schema that refers to itself meets the half-filled object instead of recursing forever.
 * Callers may therefore hold a pointer to an object that is not complete until the walk ends.
 * Ordering the global elements and linking substitution groups come last, because they need the
 * finished set.
 */
#include "platform/som/ModelBuilder.h"

#include "platform/som/XercesText.h"

#include <QSet>
#include <algorithm>
#include <limits>
#include <xercesc/framework/psvi/XSAnnotation.hpp>
#include <xercesc/framework/psvi/XSAttributeDeclaration.hpp>
#include <xercesc/framework/psvi/XSAttributeUse.hpp>
#include <xercesc/framework/psvi/XSComplexTypeDefinition.hpp>
#include <xercesc/framework/psvi/XSElementDeclaration.hpp>
#include <xercesc/framework/psvi/XSModel.hpp>
#include <xercesc/framework/psvi/XSModelGroup.hpp>
#include <xercesc/framework/psvi/XSModelGroupDefinition.hpp>
#include <xercesc/framework/psvi/XSNamedMap.hpp>
#include <xercesc/framework/psvi/XSParticle.hpp>
#include <xercesc/framework/psvi/XSSimpleTypeDefinition.hpp>
#include <xercesc/framework/psvi/XSWildcard.hpp>

using namespace xercesc;

namespace som {

namespace {

const QString xsdNamespace = QStringLiteral("http://www.w3.org/2001/XMLSchema");

// Clamps instead of casting: a maxOccurs of 3000000000 becomes 2147483647, where a plain cast
// would turn negative and could be mistaken for the -1 that means unbounded.
int boundedInt(XMLSize_t value)
{
    return int(std::min<XMLSize_t>(value, XMLSize_t(std::numeric_limits<int>::max())));
}

// minOccurs 0 with maxOccurs unbounded gives {0, -1}. The unbounded flag is asked first, so the
// numeric maximum is read only when there is one.
Occurrence occurrenceOf(const XSParticle &particle)
{
    return {boundedInt(particle.getMinOccurs()),
            particle.getMaxOccursUnbounded() ? -1 : boundedInt(particle.getMaxOccurs())};
}

ItemKind compositorKind(XSModelGroup::COMPOSITOR_TYPE compositor)
{
    switch (compositor) {
    case XSModelGroup::COMPOSITOR_CHOICE: return ItemKind::Choice;
    case XSModelGroup::COMPOSITOR_ALL: return ItemKind::All;
    case XSModelGroup::COMPOSITOR_SEQUENCE: break;
    }
    return ItemKind::Sequence;
}

ContentType contentTypeOf(XSComplexTypeDefinition::CONTENT_TYPE type)
{
    switch (type) {
    case XSComplexTypeDefinition::CONTENTTYPE_SIMPLE: return ContentType::TextOnly;
    case XSComplexTypeDefinition::CONTENTTYPE_ELEMENT: return ContentType::ElementOnly;
    case XSComplexTypeDefinition::CONTENTTYPE_MIXED: return ContentType::Mixed;
    case XSComplexTypeDefinition::CONTENTTYPE_EMPTY: break;
    }
    return ContentType::Empty;
}

// Visits the items of a Xerces-C list (a vector) or named map, in order.
template <class List, class Visit>
void forEach(List *list, Visit visit)
{
    // A null list counts as an empty one, so callers can pass on what a Xerces-C getter returns
    // without testing it.
    if (!list)
        return;
    // The choice is made at compile time by the list's own interface: named maps offer getLength
    // and item, vectors offer size and elementAt.
    if constexpr (requires { list->getLength(); }) {
        for (XMLSize_t i = 0; i < list->getLength(); ++i)
            visit(list->item(i));
    } else {
        for (XMLSize_t i = 0; i < list->size(); ++i)
            visit(list->elementAt(i));
    }
}

} // namespace

void ModelBuilder::build(XSModel &model, const QStringList &declarationOrder)
{
    // allElements takes the global elements of every namespace, imported ones too; globals keeps
    // just those of the target namespace, which become the schema's top-level elements.
    std::vector<const Element *> globals;
    forEach(model.getComponents(XSConstants::ELEMENT_DECLARATION), [&](XSObject *object) {
        const Element *made = element(static_cast<XSElementDeclaration *>(object));
        m_schema.allElements.push_back(made);
        if (made->namespaceURI == m_schema.targetNamespace)
            globals.push_back(made);
    });
    // The results of these two walks are dropped: the calls matter for the objects they create, so
    // that types and groups which no element uses are built as well.
    forEach(model.getComponents(XSConstants::TYPE_DEFINITION),
            [&](XSObject *object) { type(static_cast<XSTypeDefinition *>(object)); });
    forEach(model.getComponents(XSConstants::MODEL_GROUP_DEFINITION),
            [&](XSObject *object) { group(static_cast<XSModelGroupDefinition *>(object)->getModelGroup()); });

    // Maps each name to its place in the schema text. If a name occurs twice, the later place
    // replaces the earlier one.
    QHash<QString, qsizetype> position;
    for (qsizetype i = 0; i < declarationOrder.size(); ++i)
        position.insert(declarationOrder[i], i);
    // A name that is not in the list ranks behind all that are: with the order "b", "a", element b
    // ranks 0, a ranks 1 and an unlisted c ranks 2. The stable sort keeps unlisted elements in the
    // order the model gave them.
    const auto rank = [&](const Element *e) { return position.value(e->name, declarationOrder.size()); };
    std::stable_sort(globals.begin(), globals.end(),
                     [&](const Element *a, const Element *b) { return rank(a) < rank(b); });
    m_schema.elements = std::move(globals);
    linkSubstitutes();
}

// Each element joins the substitutes of its head and of the heads above it.
void ModelBuilder::linkSubstitutes()
{
    // If c names b as its head and b names a, c is added to the substitutes of both b and a. An
    // element without a head has a null affiliation and skips the inner loop.
    for (const auto &[member, affiliation] : m_affiliations) {
        // Remembers the heads already passed for this member, so that a circular chain of
        // affiliations ends after one round.
        QSet<const Element *> climbed;
        for (XSElementDeclaration *head = affiliation; head; head = head->getSubstitutionGroupAffiliation()) {
            // Heads are found by namespace and name rather than by pointer, since one global
            // element may be represented by several Xerces-C objects.
            Element *headElement = m_globalElements.value(fromXerces(head->getNamespace()) + QLatin1Char('|')
                                                          + fromXerces(head->getName()));
            if (!headElement || climbed.contains(headElement))
                break;
            climbed.insert(headElement);
            headElement->substitutes.push_back(member);
        }
    }
}

// Gives one Type for each definition, looked up first by pointer and then, for named types, by
// namespace and name. A null definition is accepted and stands for anyType; it is cached under the
// null pointer like any other.
const Type *ModelBuilder::type(XSTypeDefinition *definition)
{
    if (const Type *known = m_types.value(definition))
        return known;
    // The compiler may hand out more than one object for a named type: the name decides.
    const QString key =
        definition && !definition->getAnonymous()
            ? fromXerces(definition->getNamespace()) + QLatin1Char('|') + fromXerces(definition->getName())
            : QString();
    if (const Type *known = key.isEmpty() ? nullptr : m_namedTypes.value(key)) {
        // Files the second object under its own pointer too, so the next lookup needs no name.
        m_types.insert(definition, known);
        return known;
    }
    Type &out = *m_schema.make<Type>();
    // Must come before the fill calls: a complex type may contain an element of that same type,
    // and the nested lookup has to find this entry.
    m_types.insert(definition, &out);
    if (!key.isEmpty())
        m_namedTypes.insert(key, &out);
    if (!definition) {
        out.kind = ItemKind::AnyType;
        out.name = QStringLiteral("anyType");
        out.namespaceURI = xsdNamespace;
        return &out;
    }
    out.namespaceURI = fromXerces(definition->getNamespace());
    if (!definition->getAnonymous())
        out.name = fromXerces(definition->getName());
    // Built-in types stop here with a name and a kind only. Going on would climb their base types
    // and record facets that the schema's author did not write.
    if (out.namespaceURI == xsdNamespace && !out.name.isEmpty()) {
        out.kind = builtinKind(out.name);
        return &out;
    }
    // The category decides which downcast the fill method may make, so neither of them checks it
    // again.
    if (definition->getTypeCategory() == XSTypeDefinition::COMPLEX_TYPE)
        fillComplex(out, definition);
    else
        fillSimple(out, definition);
    return &out;
}

// Fills a type registered by type(). Content is either a simple type or a model group with its
// occurrence, depending on contentType; attributes are gathered last and may be reordered to
// follow the base type.
void ModelBuilder::fillComplex(Type &out, XSTypeDefinition *definition)
{
    auto *complex = static_cast<XSComplexTypeDefinition *>(definition);
    out.kind = ItemKind::ComplexType;
    out.abstract = complex->getAbstract();
    forEach(complex->getAnnotations(), [&](XSAnnotation *a) { out.annotations << annotationTexts(a); });
    out.contentType = contentTypeOf(complex->getContentType());
    if (out.contentType == ContentType::TextOnly && complex->getSimpleType())
        out.simpleContent = type(complex->getSimpleType());
    XSParticle *particle = complex->getParticle();
    // Only a model group can become the content model. For empty or text content, contentModel and
    // contentOccurs keep their initial values.
    if (particle && particle->getTermType() == XSParticle::TERM_MODELGROUP
        && (out.contentType == ContentType::ElementOnly || out.contentType == ContentType::Mixed)) {
        out.contentModel = group(particle->getModelGroupTerm());
        out.contentOccurs = occurrenceOf(*particle);
    }

    std::vector<const Attribute *> own;
    forEach(complex->getAttributeUses(), [&](XSAttributeUse *use) { own.push_back(attribute(use)); });
    XSTypeDefinition *base = complex->getBaseType();
    // Reordering applies to extensions alone; other derivations keep the order Xerces-C gives. The
    // test against definition guards against a type that is its own base.
    if (complex->getDerivationMethod() == XSConstants::DERIVATION_EXTENSION && base && base != definition
        && base->getTypeCategory() == XSTypeDefinition::COMPLEX_TYPE) {
        // The base type's attributes come first, in the base's order.
        QHash<QString, qsizetype> basePlace;
        // Calling type() here builds the base first if it has not been met yet, and its attributes
        // are already in their own base's order, so the order carries down a whole chain of
        // extensions.
        const std::vector<const Attribute *> &inherited = type(base)->attributes;
        for (qsizetype i = 0; i < qsizetype(inherited.size()); ++i)
            basePlace.insert(inherited[i]->namespaceURI + QLatin1Char('|') + inherited[i]->name, i);
        const auto place = [&](const Attribute *a) {
            // Attributes are matched by namespace and name, because attribute() makes a new object
            // for every use. With a base of a, b and own attributes c, b, a, the places are 2, 1,
            // 0 and the result is a, b, c.
            return basePlace.value(a->namespaceURI + QLatin1Char('|') + a->name, qsizetype(inherited.size()));
        };
        std::stable_sort(own.begin(), own.end(),
                         [&](const Attribute *a, const Attribute *b) { return place(a) < place(b); });
    }
    out.attributes = std::move(own);
}

// Fills a simple type with its facets and the types it is built from. What baseTypes holds depends
// on variety: the item type of a list, the members of a union, otherwise the single base type.
void ModelBuilder::fillSimple(Type &out, XSTypeDefinition *definition)
{
    auto *simple = static_cast<XSSimpleTypeDefinition *>(definition);
    out.kind = ItemKind::SimpleType;
    forEach(simple->getAnnotations(), [&](XSAnnotation *a) { out.annotations << annotationTexts(a); });
    forEach(simple->getLexicalEnumeration(), [&](const XMLCh *value) { out.facets.enumeration << fromXerces(value); });
    // Xerces-C hands the alternation of a restriction's patterns back cut at every "|".
    QStringList pieces;
    forEach(simple->getLexicalPattern(), [&](const XMLCh *piece) { pieces << fromXerces(piece); });
    // Joining with the same character restores the pattern: "A|B" arrives as "A" and "B" and
    // leaves as "A|B".
    out.facets.pattern = pieces.join(QLatin1Char('|'));
    // A bit mask of the facets that are present. A facet whose bit is unset reads as an empty
    // string.
    const int defined = simple->getDefinedFacets();
    const auto facet = [&](XSSimpleTypeDefinition::FACET which) {
        return (defined & which) ? fromXerces(simple->getLexicalFacetValue(which)) : QString();
    };
    // -1 marks an absent length, because 0 is a legal one. An empty text, or a number too large
    // for int, fails the conversion and also gives -1.
    const auto length = [&](XSSimpleTypeDefinition::FACET which) {
        bool ok = false;
        const int value = facet(which).toInt(&ok);
        return ok ? value : -1;
    };
    out.facets.minInclusive = facet(XSSimpleTypeDefinition::FACET_MININCLUSIVE);
    out.facets.minExclusive = facet(XSSimpleTypeDefinition::FACET_MINEXCLUSIVE);
    out.facets.maxInclusive = facet(XSSimpleTypeDefinition::FACET_MAXINCLUSIVE);
    out.facets.maxExclusive = facet(XSSimpleTypeDefinition::FACET_MAXEXCLUSIVE);
    out.facets.length = length(XSSimpleTypeDefinition::FACET_LENGTH);
    out.facets.minLength = length(XSSimpleTypeDefinition::FACET_MINLENGTH);
    out.facets.maxLength = length(XSSimpleTypeDefinition::FACET_MAXLENGTH);
    switch (simple->getVariety()) {
    case XSSimpleTypeDefinition::VARIETY_LIST:
        out.variety = Type::Variety::List;
        out.baseTypes.push_back(type(simple->getItemType()));
        break;
    case XSSimpleTypeDefinition::VARIETY_UNION:
        out.variety = Type::Variety::Union;
        forEach(simple->getMemberTypes(),
                [&](XSSimpleTypeDefinition *member) { out.baseTypes.push_back(type(member)); });
        break;
    default:
        // A type that is its own base gets no entry, so following baseTypes cannot circle on it.
        if (simple->getBaseType() != definition)
            out.baseTypes.push_back(type(simple->getBaseType()));
        break;
    }
}

// Gives one Element for each declaration. Global ones are also shared by namespace and name; local
// ones are shared by pointer only, since two types may each declare an "id" with a different type.
const Element *ModelBuilder::element(XSElementDeclaration *declaration)
{
    if (const Element *known = m_elements.value(declaration))
        return known;
    const bool global = declaration->getScope() == XSConstants::SCOPE_GLOBAL;
    const QString key =
        global ? fromXerces(declaration->getNamespace()) + QLatin1Char('|') + fromXerces(declaration->getName())
               : QString();
    if (const Element *known = global ? m_globalElements.value(key) : nullptr) {
        m_elements.insert(declaration, known);
        return known;
    }
    Element &out = *m_schema.make<Element>();
    m_elements.insert(declaration, &out);
    if (global) {
        m_globalElements.insert(key, &out);
        // The head may not have been built yet, so the link is only noted here and resolved by
        // linkSubstitutes once build has met all the elements.
        m_affiliations.push_back({&out, declaration->getSubstitutionGroupAffiliation()});
    }
    out.kind = ItemKind::Element;
    // Only local names can have been changed for the compile, so only they are mapped back to the
    // schema's own.
    out.name = global ? fromXerces(declaration->getName()) : m_names.nameOf(fromXerces(declaration->getName()));
    out.namespaceURI = fromXerces(declaration->getNamespace());
    out.global = global;
    out.abstract = declaration->getAbstract();
    out.fixed = declaration->getConstraintType() == XSConstants::VALUE_CONSTRAINT_FIXED;
    // Fixed and default exclude each other; with neither, both values stay unset.
    if (out.fixed)
        out.fixedValue = fromXerces(declaration->getConstraintValue());
    else if (declaration->getConstraintType() == XSConstants::VALUE_CONSTRAINT_DEFAULT)
        out.defaultValue = fromXerces(declaration->getConstraintValue());
    out.annotations = annotationTexts(declaration->getAnnotation());
    // Comes after the element is registered, as the type's content may lead back to this element.
    out.type = type(declaration->getTypeDefinition());
    return &out;
}

// Shares one ModelGroup among all particles that refer to the same Xerces-C group. How often a
// group occurs is therefore kept on the particle and not on the group. The reference out is used
// across the recursive calls, so objects from make must not move when more are made.
const ModelGroup *ModelBuilder::group(XSModelGroup *definition)
{
    if (!definition)
        return nullptr;
    if (const ModelGroup *known = m_groups.value(definition))
        return known;
    ModelGroup &out = *m_schema.make<ModelGroup>();
    m_groups.insert(definition, &out);
    out.kind = compositorKind(definition->getCompositor());
    out.annotations = annotationTexts(definition->getAnnotation());
    forEach(definition->getParticles(), [&](XSParticle *particle) {
        Particle item;
        item.occurs = occurrenceOf(*particle);
        switch (particle->getTermType()) {
        case XSParticle::TERM_ELEMENT:
            item.kind = ItemKind::Element;
            item.element = element(particle->getElementTerm());
            // A global element met as a particle is there by reference. Recording it lets the
            // schema tell such elements from those that no content model uses.
            if (item.element->global)
                m_schema.referenced.insert(item.element);
            break;
        case XSParticle::TERM_MODELGROUP:
            item.group = group(particle->getModelGroupTerm());
            item.kind = item.group->kind;
            break;
        case XSParticle::TERM_WILDCARD: {
            item.kind = ItemKind::Any;
            XSWildcard *wildcard = particle->getWildcardTerm();
            switch (wildcard->getConstraintType()) {
            case XSWildcard::NSCONSTRAINT_ANY: item.wildcard.constraint = Wildcard::Constraint::Any; break;
            case XSWildcard::NSCONSTRAINT_NOT: item.wildcard.constraint = Wildcard::Constraint::Not; break;
            case XSWildcard::NSCONSTRAINT_DERIVATION_LIST: item.wildcard.constraint = Wildcard::Constraint::List; break;
            }
            forEach(wildcard->getNsConstraintList(),
                    [&](const XMLCh *name) { item.wildcard.namespaces << fromXerces(name); });
            // Lax and skip are not told apart: both leave strict false.
            item.wildcard.strict = wildcard->getProcessContents() == XSWildcard::PC_STRICT;
            break;
        }
        // Returns from the visitor alone: a particle with no usable term is left out and the walk
        // goes on with the next.
        default: return;
        }
        out.particles.push_back(item);
    });
    return &out;
}

// Makes a new Attribute for each use without any cache, because required and the value constraint
// belong to the use, and one declaration may be used differently by several types.
const Attribute *ModelBuilder::attribute(XSAttributeUse *use)
{
    XSAttributeDeclaration *declaration = use->getAttrDeclaration();
    Attribute &out = *m_schema.make<Attribute>();
    out.kind = ItemKind::Attribute;
    out.required = use->getRequired();
    out.name = fromXerces(declaration->getName());
    out.namespaceURI = fromXerces(declaration->getNamespace());
    out.annotations = annotationTexts(declaration->getAnnotation());
    out.type = type(declaration->getTypeDefinition());
    // A value given on the use overrides the declaration's.
    const bool onUse = use->getConstraintType() != XSConstants::VALUE_CONSTRAINT_NONE;
    // Constraint and value are taken from the same side. With a default of "a" on the declaration
    // and a fixed "b" on the use, the result is fixed "b" and no default.
    const XSConstants::VALUE_CONSTRAINT constraint =
        onUse ? use->getConstraintType() : declaration->getConstraintType();
    const QString value = fromXerces(onUse ? use->getConstraintValue() : declaration->getConstraintValue());
    out.fixed = constraint == XSConstants::VALUE_CONSTRAINT_FIXED;
    if (out.fixed)
        out.fixedValue = value;
    else if (constraint == XSConstants::VALUE_CONSTRAINT_DEFAULT)
        out.defaultValue = value;
    return &out;
}

// Follows the chain of annotations from the given one onwards. A null annotation gives an empty
// list, so callers need not test for it.
QStringList ModelBuilder::annotationTexts(XSAnnotation *annotation)
{
    QStringList texts;
    for (; annotation; annotation = annotation->getNext())
        texts << fromXerces(annotation->getAnnotationString());
    return texts;
}

} // namespace som
