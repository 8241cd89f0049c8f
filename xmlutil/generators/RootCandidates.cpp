/*
 * Picks the global elements that can start a sample by filtering the schema's element list in up
 * to four passes, each looser than the one before, and returning the first result that is not
 * empty. The second pass needs to know whether a cycle of references is entered from outside. For
 * it a graph of elements, types and groups is built, split into strongly connected components, and
 * each component marked if an edge from another one leads into it. The graph is built only when
 * the first pass finds nothing.
 */
#include "xmlutil/generators/RootCandidates.h"

#include <QHash>
#include <algorithm>

namespace {

// The declarations, types and groups of the schema as a graph (an element reaches its type and
// its substitutes, a type its content model, a group its particles), with the strongly connected
// components found by Tarjan's algorithm, iteratively so any depth is safe.
class ReferenceGraph
{
public:
    // The steps depend on each other: elements become nodes first, linking then adds the types and
    // groups they lead to, and the components need the finished edges.
    explicit ReferenceGraph(const som::Schema &schema)
    {
        for (const som::Element *element : schema.allElements)
            node(element);
        // The size is read again each round because link() appends the nodes it discovers, and
        // those have to be linked too.
        for (size_t i = 0; i < m_items.size(); ++i)
            link(int(i));
        components();
    }

    // No element outside the element's own component refers to it.
    bool reachedOnlyFromItsCycle(const som::Element *element) const
    {
        // An element that is not in the graph gets -1 and counts as not qualifying.
        const int n = m_index.value(element, -1);
        return n >= 0 && !m_enteredFromOutside[size_t(m_component[size_t(n)])];
    }

private:
    // One of the three pointers is set for each node; link() relies on this when it takes a node
    // that is neither element nor type as a group.
    struct Item
    {
        const som::Element *element = nullptr;
        const som::Type *type = nullptr;
        const som::ModelGroup *group = nullptr;
    };

    // Returns the index of the item, adding it on first sight. A null item gives -1, which edge()
    // drops, so callers can pass missing types and groups unchecked.
    template <class T>
    int node(const T *item)
    {
        if (!item)
            return -1;
        const auto found = m_index.constFind(item);
        if (found != m_index.cend())
            return *found;
        Item made;
        if constexpr (std::is_same_v<T, som::Element>)
            made.element = item;
        else if constexpr (std::is_same_v<T, som::Type>)
            made.type = item;
        else
            made.group = item;
        m_items.push_back(made);
        // Grows in step with m_items, so one index is valid in both.
        m_edges.emplace_back();
        m_index.insert(item, int(m_items.size() - 1));
        return int(m_items.size() - 1);
    }

    void edge(int from, int to)
    {
        if (to >= 0)
            m_edges[size_t(from)].push_back(to);
    }

    void link(int n)
    {
        // A copy, not a reference: node() may grow m_items and move its contents while the links
        // are being made.
        const Item item = m_items[size_t(n)];
        if (item.element) {
            edge(n, node(item.element->type));
            for (const som::Element *substitute : item.element->substitutes)
                edge(n, node(substitute));
        } else if (item.type) {
            edge(n, node(item.type->contentModel));
        } else {
            for (const som::Particle &particle : item.group->particles) {
                edge(n, node(particle.element));
                edge(n, node(particle.group));
            }
        }
    }

    // Numbers nodes in order of discovery and keeps in low the smallest number known to be
    // reachable on the stack. With element A, type T and group G linked A, T, G and back to A, the
    // numbers are 0, 1, 2; G sees A and takes low 0, T and A inherit it, and at A all three leave
    // the stack as one component.
    void components()
    {
        const size_t count = m_items.size();
        std::vector<int> order(count, -1), low(count, 0);
        std::vector<bool> onStack(count, false);
        std::vector<int> stack;
        m_component.assign(count, -1);
        int next = 0;
        int components = 0;
        struct Frame
        {
            int node;
            size_t edge;
        };
        for (size_t start = 0; start < count; ++start) {
            if (order[start] >= 0)
                continue;
            std::vector<Frame> calls{{int(start), 0}};
            order[start] = low[start] = next++;
            stack.push_back(int(start));
            onStack[start] = true;
            while (!calls.empty()) {
                Frame &frame = calls.back();
                const auto n = size_t(frame.node);
                if (frame.edge < m_edges[n].size()) {
                    const auto to = size_t(m_edges[n][frame.edge++]);
                    if (order[to] < 0) {
                        order[to] = low[to] = next++;
                        stack.push_back(int(to));
                        onStack[to] = true;
                        // This push may move the frames, so the frame reference must not be used
                        // after it; the loop starts over and fetches it again.
                        calls.push_back({int(to), 0});
                    } else if (onStack[to]) {
                        // A node that has left the stack belongs to a finished component and must
                        // not lower this one.
                        low[n] = std::min(low[n], order[to]);
                    }
                    continue;
                }
                // Nothing below reached further back than n, so n and what lies above it on the
                // stack form a component.
                if (low[n] == order[n]) {
                    int member;
                    do {
                        member = stack.back();
                        stack.pop_back();
                        onStack[size_t(member)] = false;
                        m_component[size_t(member)] = components;
                    } while (member != int(n));
                    ++components;
                }
                calls.pop_back();
                // Hands the result to the calling node, as the return from a recursive call would.
                if (!calls.empty()) {
                    const auto caller = size_t(calls.back().node);
                    low[caller] = std::min(low[caller], low[n]);
                }
            }
        }
        // An edge inside a component does not count, so a cycle that refers only to itself stays
        // unmarked.
        m_enteredFromOutside.assign(size_t(components), false);
        for (size_t from = 0; from < count; ++from)
            for (const int to : m_edges[from])
                if (m_component[from] != m_component[size_t(to)])
                    m_enteredFromOutside[size_t(m_component[size_t(to)])] = true;
    }

    std::vector<Item> m_items;
    std::vector<std::vector<int>> m_edges;
    // Keyed by address, so elements, types and groups share one numbering.
    QHash<const void *, int> m_index;
    std::vector<int> m_component;
    std::vector<bool> m_enteredFromOutside;
};

} // namespace

bool holdsOnlyElements(const som::Element &element)
{
    return element.type && element.type->kind == som::ItemKind::ComplexType
           && element.type->contentType == som::ContentType::ElementOnly;
}

bool standsAsDeclared(const som::Element &element)
{
    return !element.abstract && !(element.type && element.type->abstract);
}

std::vector<const som::Element *> rootCandidates(const som::Schema &schema)
{
    // Filters the global elements in schema order; local elements take part in the graph but are
    // not offered as roots.
    const auto matching = [&](const auto &qualifies) {
        std::vector<const som::Element *> found;
        for (const som::Element *element : schema.elements)
            if (standsAsDeclared(*element) && qualifies(*element))
                found.push_back(element);
        return found;
    };
    std::vector<const som::Element *> candidates =
        matching([&](const som::Element &e) { return holdsOnlyElements(e) && !schema.isReferenced(&e); });
    if (!candidates.empty())
        return candidates;
    const ReferenceGraph graph(schema);
    candidates =
        matching([&](const som::Element &e) { return holdsOnlyElements(e) && graph.reachedOnlyFromItsCycle(&e); });
    if (candidates.empty())
        candidates = matching(holdsOnlyElements);
    // A schema of one element with attributes only, or with mixed content, still has a root.
    if (candidates.empty())
        candidates =
            matching([](const som::Element &e) { return e.type && e.type->kind == som::ItemKind::ComplexType; });
    return candidates;
}
