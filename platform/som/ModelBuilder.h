#pragma once

#include "platform/som/DistinctLocalNames.h"
#include "platform/som/Schema.h"

#include <QHash>
#include <QStringList>

#include <xercesc/util/XercesDefs.hpp>

XERCES_CPP_NAMESPACE_BEGIN
class XSModel;
class XSTypeDefinition;
class XSElementDeclaration;
class XSModelGroup;
class XSAttributeUse;
class XSAnnotation;
XERCES_CPP_NAMESPACE_END

namespace som {

// Copies what the walks read out of a compiled Xerces-C model into a Schema, each item once
// (types, declarations and groups reached again are shared), so the model may go afterwards.
class ModelBuilder
{
public:
    ModelBuilder(Schema &schema, const DistinctLocalNames &names) : m_schema(schema), m_names(names) {}

    // The global elements of the target namespace: those named in declarationOrder first, in that
    // order, then the others in the model's order. Every global type and group is read too, so
    // that each reference to a global element is known.
    void build(xercesc::XSModel &model, const QStringList &declarationOrder);

private:
    const Type *type(xercesc::XSTypeDefinition *definition);
    const Element *element(xercesc::XSElementDeclaration *declaration);
    const ModelGroup *group(xercesc::XSModelGroup *group);
    const Attribute *attribute(xercesc::XSAttributeUse *use);
    void fillComplex(Type &out, xercesc::XSTypeDefinition *definition);
    void fillSimple(Type &out, xercesc::XSTypeDefinition *definition);
    void linkSubstitutes();
    static QStringList annotationTexts(xercesc::XSAnnotation *annotation);

    Schema &m_schema;
    const DistinctLocalNames &m_names;
    QHash<const void *, const Type *> m_types;
    QHash<QString, const Type *> m_namedTypes;
    QHash<const void *, const Element *> m_elements;
    QHash<QString, Element *> m_globalElements;
    // Each global element made, with the element it may substitute for, if any.
    std::vector<std::pair<Element *, xercesc::XSElementDeclaration *>> m_affiliations;
    QHash<const void *, const ModelGroup *> m_groups;
};

} // namespace som
