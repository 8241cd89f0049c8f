#pragma once

#include <QElapsedTimer>
#include <algorithm>
#include <functional>
#include <sys/resource.h>
#include <vector>

// What the benches measure with: wall time of one run, and the median of several.
namespace bench {

inline double seconds(const std::function<void()> &body)
{
    QElapsedTimer timer;
    timer.start();
    body();
    return timer.nsecsElapsed() / 1e9;
}

// Processor time (user and system) of this process spent in the body: on a busy machine it
// keeps what the work costs apart from the time it waited for a processor.
inline double cpuSeconds(const std::function<void()> &body)
{
    const auto now = [] {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
               + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    };
    const double start = now();
    body();
    return now() - start;
}

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace bench
