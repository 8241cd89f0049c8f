#pragma once

#include "platform/som/ItemKind.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <deque>
#include <memory>
#include <type_traits>
#include <unordered_set>
#include <vector>

namespace som {

struct Type;
struct ModelGroup;

// What every schema item shows. annotations holds the text of each annotation of the
// declaration, with the declaration's attributes from other namespaces copied onto it (so a
// reader of mapping annotations reaches them without the schema document).
struct Item
{
    ItemKind kind = ItemKind::DataType;
    QString name;
    QString namespaceURI;
    QStringList annotations;
};

// maxOccurs is unbounded when negative.
struct Occurrence
{
    int minOccurs = 1;
    int maxOccurs = 1;
    bool unbounded() const { return maxOccurs < 0; }
};

// An element declaration. A reference reaches the global declaration; its occurrences are the
// particle's. substitutes: the global elements that may stand in its place (its substitution
// group, members of members included), in the model's order. fixed: the value is fixed to
// fixedValue, which may be empty.
struct Element : Item
{
    const Type *type = nullptr;
    bool global = false;
    bool abstract = false;
    bool fixed = false;
    QString defaultValue;
    QString fixedValue;
    std::vector<const Element *> substitutes;
};

// fixed: the value is fixed to fixedValue, which may be empty.
struct Attribute : Item
{
    const Type *type = nullptr;
    bool required = false;
    bool fixed = false;
    QString defaultValue;
    QString fixedValue;
};

// The namespaces a wildcard admits: any, any but those listed (##other: the target namespace
// and no namespace), or those listed (an empty name is no namespace). strict: what it admits
// must be declared.
struct Wildcard
{
    enum class Constraint { Any, Not, List };
    Constraint constraint = Constraint::Any;
    QStringList namespaces;
    bool strict = true;
    bool admits(const QString &namespaceURI) const
    {
        switch (constraint) {
        case Constraint::Any: return true;
        case Constraint::Not: return !namespaceURI.isEmpty() && !namespaces.contains(namespaceURI);
        case Constraint::List: break;
        }
        return namespaces.contains(namespaceURI);
    }
};

// A particle of a model group: an element, a nested model group, or a wildcard (kind Any).
struct Particle
{
    ItemKind kind = ItemKind::Any;
    Occurrence occurs;
    const Element *element = nullptr;
    const ModelGroup *group = nullptr;
    Wildcard wildcard;
};

// A sequence, choice or all group.
struct ModelGroup : Item
{
    std::vector<Particle> particles;
};

enum class ContentType { Empty = 0, TextOnly = 1, ElementOnly = 2, Mixed = 3 };

// A type: a built-in data type (its own kind), a user simple type (SimpleType, with the types it
// derives from: the restriction's base, the list's item type, or the union's members in order)
// or a complex type (ComplexType). An element without a type has the built-in kind AnyType.
// The facets of a simple type that decide which values it takes (lexical forms as written;
// lengths -1 where not given), its own and those it inherits. pattern: the type's own pattern
// (the patterns of one restriction make one alternation), or its base's when it has none; empty
// when neither has one. The patterns of the types it restricts apply too.
struct Facets
{
    QStringList enumeration;
    QString pattern;
    QString minInclusive;
    QString minExclusive;
    QString maxInclusive;
    QString maxExclusive;
    int length = -1;
    int minLength = -1;
    int maxLength = -1;
};

struct Type : Item
{
    // How a user simple type derives from its base types.
    enum class Variety { Atomic, List, Union };
    Variety variety = Variety::Atomic;
    std::vector<const Type *> baseTypes;
    ContentType contentType = ContentType::Empty;
    const ModelGroup *contentModel = nullptr;
    Occurrence contentOccurs;
    // The type of the text of a complex type with simple content.
    const Type *simpleContent = nullptr;
    // Base type attributes first for an extension; a restriction's own replace the base's.
    std::vector<const Attribute *> attributes;
    bool abstract = false;
    Facets facets;
};

// A compiled schema: its global elements in the order the schema declares them, and the items
// they reach. The schema owns every item.
class Schema
{
public:
    QString targetNamespace;
    std::vector<const Element *> elements;
    // Every global element of the schema set, imported namespaces included.
    std::vector<const Element *> allElements;

    // True when some content model refers to the global element (a "ref").
    bool isReferenced(const Element *element) const { return referenced.count(element) != 0; }

    // Storage, for the compiler.
    template <class T>
    T *make()
    {
        if constexpr (std::is_same_v<T, Element>)
            return &m_elements.emplace_back();
        else if constexpr (std::is_same_v<T, Attribute>)
            return &m_attributes.emplace_back();
        else if constexpr (std::is_same_v<T, Type>)
            return &m_types.emplace_back();
        else
            return &m_groups.emplace_back();
    }
    std::unordered_set<const Element *> referenced;

private:
    std::deque<Element> m_elements;
    std::deque<Attribute> m_attributes;
    std::deque<Type> m_types;
    std::deque<ModelGroup> m_groups;
};

// Compiles schema text whose own address is baseUrl (a path or file: URL): relative includes
// and imports resolve against it. Only local files are read; any other location (http, ftp, ...)
// is refused. Raises dom::ComError with source "Xerces-C" and the first error's text when the
// schema does not compile.
std::unique_ptr<Schema> compileSchema(const QByteArray &text, const QString &baseUrl);

} // namespace som
