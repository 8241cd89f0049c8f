/*
 * Finds the least cost of each node by settling nodes from the cheapest upwards and passing each
 * settled cost on to the parents. Nodes and edges are added first, then solve() runs, and only
 * then do the costs hold. A node that is never settled keeps Infinite.
 */
#include "xmlutil/generators/SampleCosts.h"

#include <queue>

namespace {

// Costs stop growing here, far below overflow, and still compare as finite.
constexpr qint64 Ceiling = qint64(1) << 50;

// Compares before multiplying, so the product cannot overflow: with count 1024 a cost of 2^40 or
// more gives Ceiling at once. Zero is handled first because it would divide by zero.
qint64 times(qint64 count, qint64 cost)
{
    if (count == 0)
        return 0;
    return cost >= Ceiling / count ? Ceiling : count * cost;
}

qint64 plus(qint64 a, qint64 b)
{
    return a + b >= Ceiling ? Ceiling : a + b;
}

} // namespace

SampleCosts::Node SampleCosts::add(Kind kind, qint64 constant)
{
    m_nodes.push_back(Part{kind, constant, {}});
    return Node(m_nodes.size() - 1);
}

void SampleCosts::addChild(Node parent, Node child, qint64 count)
{
    m_nodes[size_t(parent)].children.push_back({child, count});
}

void SampleCosts::solve()
{
    std::vector<std::vector<Edge>> parents(m_nodes.size());
    using Entry = std::pair<qint64, Node>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> ready;
    for (size_t i = 0; i < m_nodes.size(); ++i) {
        Part &part = m_nodes[i];
        part.cost = Infinite;
        part.partial = 0;
        part.pending = 0;
        bool free = part.kind == Kind::Sum;
        for (const Edge &edge : part.children) {
            if (edge.times == 0) {
                // Needed no times: costs nothing, and satisfies a choice at once.
                free = free || part.kind == Kind::Min;
                continue;
            }
            // Edges are turned round, since costs travel from child to parent.
            parents[size_t(edge.node)].push_back({Node(i), edge.times});
            if (part.kind == Kind::Sum)
                ++part.pending;
        }
        if (free && part.pending == 0)
            ready.push({part.constant, Node(i)});
    }
    std::vector<bool> done(m_nodes.size(), false);
    while (!ready.empty()) {
        const auto [cost, node] = ready.top();
        ready.pop();
        // A Min is queued once for each settled child; the cheapest entry comes out first and the
        // others are skipped here.
        if (done[size_t(node)])
            continue;
        done[size_t(node)] = true;
        m_nodes[size_t(node)].cost = cost;
        for (const Edge &edge : parents[size_t(node)]) {
            Part &parent = m_nodes[size_t(edge.node)];
            if (done[size_t(edge.node)])
                continue;
            if (parent.kind == Kind::Min) {
                ready.push({plus(parent.constant, times(edge.times, cost)), edge.node});
            } else {
                // A Sum waits for its last child: constant 1, a child of cost 2 taken twice and
                // one of cost 3 give 1 + 4 + 3 = 8.
                parent.partial = plus(parent.partial, times(edge.times, cost));
                if (--parent.pending == 0)
                    ready.push({plus(parent.constant, parent.partial), edge.node});
            }
        }
    }
}
