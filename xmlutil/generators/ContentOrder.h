#pragma once

#include <QList>
#include <QSet>

#include <optional>

// The children that the occurrences of one element name (or of one type) hold: how many
// occurrences hold each child, whether a child comes more than once, and an order of the
// children that every occurrence follows. Children are numbered by first occurrence.
class ContentOrder
{
public:
    // What the walk keeps of the occurrence it is inside.
    struct Occurrence
    {
        bool begun = false; // a default occurrence counts nothing
        int last = -1;  // the child met last
        QSet<int> held; // the children met so far (an element nested in itself has its own)
    };

    Occurrence beginOccurrence();
    // Occurrences that hold no child at all and were not walked.
    void addEmptyOccurrences(int count) { m_occurrences += count; }
    // Child number `index` (a new child takes the next number) in this occurrence. An
    // occurrence that was not begun here (a default one) counts nothing.
    void child(Occurrence &occurrence, int index);

    int occurrences() const { return m_occurrences; }
    int childCount() const { return int(m_children.size()); }
    // How many occurrences hold the child.
    int presentIn(int index) const { return index < m_children.size() ? m_children[index].presentIn : 0; }
    // Whether the child came more than once in one occurrence, or in more than one.
    bool repeated(int index) const { return index < m_children.size() && m_children[index].met > 1; }
    // The children in an order every occurrence follows, as close to first occurrence as that
    // allows; none when two occurrences disagree (or one holds a child twice with another
    // between).
    std::optional<QList<int>> order() const;

private:
    struct Child
    {
        int presentIn = 0;
        int met = 0;
    };

    QList<Child> m_children;
    QSet<quint64> m_follows; // (earlier << 32 | later), from neighbours in an occurrence
    int m_occurrences = 0;
};
