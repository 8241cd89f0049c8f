#pragma once

#include <QElapsedTimer>
#include <algorithm>
#include <functional>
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

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace bench
