/*
 * Tracks how far the process's resident memory has grown since a limit was constructed; limits
 * form a per-thread stack through m_outer, so they must be destroyed in reverse order on the
 * thread that made them.
 */
#include "platform/dom/MemoryLimit.h"

#include <cstdio>
#include <unistd.h>

namespace dom {

namespace {
thread_local MemoryLimit *innermost = nullptr;
} // namespace

MemoryLimit::MemoryLimit(qint64 bytes) : m_bytes(bytes), m_start(residentBytes()), m_outer(innermost)
{
    innermost = this;
}

MemoryLimit::~MemoryLimit()
{
    innermost = m_outer;
}

bool MemoryLimit::exceeded()
{
    if (!innermost || innermost->m_start < 0)
        return false;
    const qint64 now = residentBytes();
    return now >= 0 && now - innermost->m_start > innermost->m_bytes;
}

qint64 MemoryLimit::allowed()
{
    return innermost ? innermost->m_bytes : 0;
}

qint64 MemoryLimit::residentBytes()
{
    std::FILE *statm = std::fopen("/proc/self/statm", "re");
    if (!statm)
        return -1;
    long long size = 0;
    long long resident = -1;
    const int read = std::fscanf(statm, "%lld %lld", &size, &resident);
    std::fclose(statm);
    // statm counts pages, so 1000 resident pages of 4096 bytes give 4096000.
    return read == 2 ? resident * sysconf(_SC_PAGESIZE) : -1;
}

} // namespace dom
