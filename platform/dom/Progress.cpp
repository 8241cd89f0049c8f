#include "platform/dom/Progress.h"

namespace dom {

namespace {
thread_local ProgressListener *innermost = nullptr;
} // namespace

ProgressListener::ProgressListener(Report report) : m_report(std::move(report)), m_outer(innermost)
{
    innermost = this;
}

ProgressListener::~ProgressListener()
{
    innermost = m_outer;
}

void ProgressListener::report(qint64 done, qint64 total)
{
    if (innermost && innermost->m_report)
        innermost->m_report(done, total);
}

} // namespace dom
