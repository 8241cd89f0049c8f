#pragma once

#include <QByteArray>
#include <QList>

#include <algorithm>
#include <vector>

// The lines one text has that another lacks, and the other way round, as `diff` prints them as
// removed and added: the lines both share at the start and at the end are passed over, the rest
// compared by their longest common subsequence (all of it counted as changed when both rests
// are too long for that). Lines are split at LF and keep any CR.
struct LineDiff
{
    QList<QByteArray> removed;
    QList<QByteArray> added;

    qsizetype changed() const { return std::max(removed.size(), added.size()); }

    static QList<QByteArray> lines(const QByteArray &text)
    {
        QList<QByteArray> out = text.split('\n');
        if (!out.isEmpty() && out.last().isEmpty())
            out.removeLast();
        return out;
    }

    static LineDiff of(const QByteArray &before, const QByteArray &after)
    {
        const QList<QByteArray> a = lines(before);
        const QList<QByteArray> b = lines(after);
        qsizetype start = 0;
        while (start < a.size() && start < b.size() && a[start] == b[start])
            ++start;
        qsizetype endA = a.size();
        qsizetype endB = b.size();
        while (endA > start && endB > start && a[endA - 1] == b[endB - 1]) {
            --endA;
            --endB;
        }
        const QList<QByteArray> restA = a.mid(start, endA - start);
        const QList<QByteArray> restB = b.mid(start, endB - start);
        LineDiff diff;
        constexpr qsizetype Comparable = 4000;
        if (restA.size() > Comparable || restB.size() > Comparable) {
            diff.removed = restA;
            diff.added = restB;
            return diff;
        }
        // lengths[i][j]: the common subsequence of restA from i and restB from j.
        const size_t n = size_t(restA.size()), m = size_t(restB.size());
        std::vector<std::vector<int>> lengths(n + 1, std::vector<int>(m + 1, 0));
        for (size_t i = n; i-- > 0;)
            for (size_t j = m; j-- > 0;)
                lengths[i][j] = restA[qsizetype(i)] == restB[qsizetype(j)]
                                    ? lengths[i + 1][j + 1] + 1
                                    : std::max(lengths[i + 1][j], lengths[i][j + 1]);
        size_t i = 0, j = 0;
        while (i < n || j < m) {
            if (i < n && j < m && restA[qsizetype(i)] == restB[qsizetype(j)]) {
                ++i;
                ++j;
            } else if (j == m || (i < n && lengths[i + 1][j] >= lengths[i][j + 1])) {
                diff.removed.append(restA[qsizetype(i++)]);
            } else {
                diff.added.append(restB[qsizetype(j++)]);
            }
        }
        return diff;
    }
};
