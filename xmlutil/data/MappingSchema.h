#pragma once

#include "platform/dom/Dom.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <deque>

// A column of a mapped element: one of its attributes or simple child elements.
struct MappedColumn
{
    QString xmlName;
    bool attribute = false;
    QString column;
    QString xsdType; // the XML Schema built-in type (local name)
    QString sqlType; // from sql:datatype, or empty
    bool isId = false;
};

struct MappedRelationship
{
    QString name;
    QString parent;
    QStringList parentKeys;
    QString child;
    QStringList childKeys;
};

struct MappedElement;

struct MappedChild
{
    const MappedElement *element = nullptr;
    const MappedRelationship *relationship = nullptr;
};

// An element declaration of the mapping schema: the table it fills (none for a constant
// element), its columns and its complex children.
struct MappedElement
{
    QString name;
    QString table;
    bool constant = false;
    QList<MappedColumn> columns;
    QHash<QString, MappedChild> children; // by local name
    QStringList childOrder;
};

// An annotated XML Schema read for the bulk loader. Supported: sql:relation, sql:field,
// sql:relationship (one per element; defined under xsd:annotation/xsd:appinfo with name,
// parent, parent-key, child, child-key), sql:key-fields, sql:is-constant, sql:mapped,
// sql:datatype. Without annotations an element maps to the table of its name and its
// attributes and simple child elements to columns of theirs; an element with neither (and no
// sql:relation) only wraps others and fills no table. Every other annotation is
// refused with an error, never ignored.
class MappingSchema
{
public:
    static const QString mappingNamespace;

    explicit MappingSchema(const QString &path);

    const MappedElement *globalElement(const QString &name) const { return m_global.value(name); }
    // Every mapped element reachable from the global ones, each once.
    QList<const MappedElement *> elements() const;

private:
    MappedElement *elementOf(const dom::ElementPtr &declaration);
    void readContent(const dom::ElementPtr &complexType, MappedElement &element);
    void readParticles(const dom::ElementPtr &group, MappedElement &element);
    void addChildDeclaration(const dom::ElementPtr &declaration, MappedElement &element);
    void addAttribute(const dom::ElementPtr &declaration, MappedElement &element);
    void readRelationships(const dom::DocumentPtr &doc);
    const MappedRelationship *relationshipOf(const dom::ElementPtr &declaration) const;
    // The built-in type a declaration's type attribute or inline simple type comes to;
    // empty for a complex type.
    QString simpleTypeOf(const dom::ElementPtr &declaration, dom::ElementPtr &complexType) const;

    dom::DocumentPtr m_keepAlive;
    QList<dom::ElementPtr> m_declarations; // keeps the nodes behind m_byDeclaration alive
    std::deque<MappedElement> m_elements;
    QHash<void *, MappedElement *> m_byDeclaration;
    QHash<QString, MappedElement *> m_global;
    QHash<QString, dom::ElementPtr> m_globalDeclarations;
    QHash<QString, dom::ElementPtr> m_complexTypes;
    QHash<QString, dom::ElementPtr> m_simpleTypes;
    QHash<QString, MappedRelationship> m_relationships;
};
