#pragma once

#include "bench/ChildProcess.h"
#include "bench/Timing.h"

#include <QStringList>

#include <algorithm>
#include <vector>

// Our program against a reference doing the same work, both run as whole processes in turns
// (the reference first), so that neither pays alone for a busy moment of the machine. What
// counts is the median of the pairwise ratios, with their range.
namespace bench {

struct Ratio
{
    double median = 0, low = 0, high = 0;
};

struct Paired
{
    Figures ours, theirs;    // medians of the turns, field by field
    Ratio time, cpu, memory; // ours over theirs
};

inline Ratio ratioOf(std::vector<double> ratios)
{
    std::sort(ratios.begin(), ratios.end());
    return {median(ratios), ratios.front(), ratios.back()};
}

// The median of each figure over the runs, and of each number the child printed.
inline Figures medianOf(const std::vector<Figures> &runs)
{
    std::vector<double> seconds, peaks, cpu;
    std::vector<QStringList> printed;
    for (const Figures &run : runs) {
        seconds.push_back(run.seconds);
        peaks.push_back(run.peakMB);
        cpu.push_back(run.cpuSeconds);
        printed.push_back(run.printed.split(u' ', Qt::SkipEmptyParts));
    }
    QStringList fields;
    for (qsizetype k = 0; k < printed.front().size(); ++k) {
        std::vector<double> values;
        for (const QStringList &numbers : printed)
            values.push_back(numbers.value(k).toDouble());
        fields << QString::number(median(values), 'g', 12);
    }
    return {median(seconds), median(peaks), fields.join(u' '), median(cpu)};
}

inline Paired paired(const std::vector<QByteArray> &ours, const std::vector<QByteArray> &theirs, int turns)
{
    std::vector<Figures> ourRuns, theirRuns;
    std::vector<double> times, cpu, memories;
    for (int turn = 0; turn < turns; ++turn) {
        theirRuns.push_back(run(theirs));
        ourRuns.push_back(run(ours));
        times.push_back(ourRuns.back().seconds / theirRuns.back().seconds);
        cpu.push_back(ourRuns.back().cpuSeconds / theirRuns.back().cpuSeconds);
        memories.push_back(ourRuns.back().peakMB / theirRuns.back().peakMB);
    }
    return {medianOf(ourRuns), medianOf(theirRuns), ratioOf(times), ratioOf(cpu), ratioOf(memories)};
}

} // namespace bench
