#pragma once

#include <array>

// One row of the element builders' tables: the element's local (or fixed) name, how its
// qualified name is formed, and the attributes it gets, in the order they are set.
namespace elementkind {

enum class Naming {
    RootPrefix, // the document element's prefix + ":" + name; needs a document element
    Fixed,      // the name as written, whatever the document holds
};

enum class Rule {
    Always,         // set even when the value is empty
    OnlyIfNotEmpty, // left out when the value is empty
    TypeName,       // a built-in XML Schema type name gets the root prefix
};

struct Attribute
{
    const char *name = nullptr; // nullptr ends the list
    Rule rule = Rule::Always;
};

struct ElementKind
{
    const char *name;
    Naming naming;
    std::array<Attribute, 4> attributes{};

    constexpr int attributeCount() const
    {
        int count = 0;
        while (count < int(attributes.size()) && attributes[count].name)
            ++count;
        return count;
    }
};

} // namespace elementkind
