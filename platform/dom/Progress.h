#pragma once

#include <QtGlobal>
#include <functional>

namespace dom {

// How far the long work of this layer is (a file parsed, a document written or validated): the
// work reports to the innermost listener installed on its thread, which the layers above use
// to show progress and keep the program painted. Without a listener a report costs a check.
class ProgressListener
{
public:
    // Bytes done of the total; a total of 0 or less is unknown (a document being written).
    using Report = std::function<void(qint64 done, qint64 total)>;

    explicit ProgressListener(Report report);
    ~ProgressListener();
    ProgressListener(const ProgressListener &) = delete;
    ProgressListener &operator=(const ProgressListener &) = delete;

    // Called by the work, a few times a second or more; nothing happens without a listener.
    static void report(qint64 done, qint64 total);

private:
    Report m_report;
    ProgressListener *m_outer;
};

} // namespace dom
