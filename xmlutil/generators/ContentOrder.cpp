/*
 * Records which child directly follows which, and merges those pairs into one order by a
 * topological sort. The caller hands the Occurrence from beginOccurrence to child for each child
 * in turn. It holds what is local to that occurrence, while counts and pairs add up across all of
 * them.
 */
#include "xmlutil/generators/ContentOrder.h"

#include <functional>
#include <queue>
#include <vector>

ContentOrder::Occurrence ContentOrder::beginOccurrence()
{
    ++m_occurrences;
    return Occurrence{true, -1, {}};
}

void ContentOrder::child(Occurrence &occurrence, int index)
{
    if (!occurrence.begun)
        return;
    if (index >= m_children.size())
        m_children.resize(index + 1);
    Child &child = m_children[index];
    ++child.met;
    if (!occurrence.held.contains(index)) {
        occurrence.held.insert(index);
        ++child.presentIn;
    }
    // A direct repeat adds no pair: an edge from a child to itself would keep it from ever
    // becoming free.
    if (occurrence.last >= 0 && occurrence.last != index)
        m_follows.insert(quint64(occurrence.last) << 32 | quint64(index));
    occurrence.last = index;
}

// Kahn's ordering, always taking the lowest number that is free: when the order of first
// occurrence already fits every occurrence, it comes out unchanged.
std::optional<QList<int>> ContentOrder::order() const
{
    const int count = childCount();
    std::vector<std::vector<int>> later(count);
    std::vector<int> before(count, 0);
    for (const quint64 pair : m_follows) {
        later[pair >> 32].push_back(int(pair & 0xffffffffu));
        ++before[pair & 0xffffffffu];
    }
    std::priority_queue<int, std::vector<int>, std::greater<int>> free;
    for (int i = 0; i < count; ++i)
        if (before[i] == 0)
            free.push(i);
    QList<int> order;
    while (!free.empty()) {
        const int next = free.top();
        free.pop();
        order.append(next);
        for (const int after : later[next])
            if (--before[after] == 0)
                free.push(after);
    }
    // Children on a cycle never reach zero: a b and b a give the pairs 0-1 and 1-0, so nothing is
    // free.
    if (order.size() < count)
        return std::nullopt;
    return order;
}
