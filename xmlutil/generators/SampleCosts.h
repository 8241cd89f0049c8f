#pragma once

#include <QtGlobal>
#include <limits>
#include <vector>

// Samples write the optional parts of elements nested less deep than this (the document element
// is at depth 0); deeper elements get only what they require.
constexpr int SampleFullDepth = 3;

// The least number of elements that each part of a content model needs in a valid instance,
// for grammars of sums (an element, a sequence: all their required parts) and minimums (a
// choice: its cheapest alternative). Recursive models are solved in one pass (Knuth's
// generalisation of Dijkstra's shortest paths), so a sample can pick alternatives that end and
// write no more than it must once it is deep enough.
class SampleCosts
{
public:
    using Node = int;
    static constexpr qint64 Infinite = std::numeric_limits<qint64>::max();

    // A part whose cost is constant plus all of (Sum) or the cheapest of (Min) its children,
    // each counted as often as its edge says. A Sum without children costs its constant; a
    // Min without children can never be satisfied.
    enum class Kind { Sum, Min };
    Node add(Kind kind, qint64 constant);
    void addChild(Node parent, Node child, qint64 times);

    void solve();
    // Infinite where no finite instance exists (required recursion without a way out).
    qint64 cost(Node node) const { return m_nodes[size_t(node)].cost; }
    bool finite(Node node) const { return cost(node) != Infinite; }

private:
    struct Edge
    {
        Node node;
        qint64 times;
    };
    struct Part
    {
        Kind kind;
        qint64 constant;
        std::vector<Edge> children;
        qint64 cost = Infinite;
        qint64 partial = 0;
        qsizetype pending = 0;
    };
    std::vector<Part> m_nodes;
};
