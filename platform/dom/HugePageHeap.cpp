#include "platform/dom/HugePageHeap.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#if defined(__has_feature)
#if !__has_feature(address_sanitizer) && !__has_feature(thread_sanitizer) && !__has_feature(memory_sanitizer)
#define LEXARA_HUGE_PAGE_HEAP 1
#endif
#else
#define LEXARA_HUGE_PAGE_HEAP 1
#endif
#endif

#ifdef LEXARA_HUGE_PAGE_HEAP
#include <malloc.h>
#include <sys/mman.h>
#endif

namespace dom {

#ifdef LEXARA_HUGE_PAGE_HEAP

namespace {

// Below this the faults cost too little to matter.
constexpr qint64 SmallestTree = 128 * 1024 * 1024;
constexpr std::uintptr_t HugePage = 2 * 1024 * 1024;
constexpr qint64 LargestRange = INT_MAX - 2 * qint64(HugePage);
// glibc's defaults for the settings changed while the range is free.
constexpr int DefaultMappedBlocks = 65536;
constexpr int DefaultTrimThreshold = 128 * 1024;

} // namespace

HugePageHeap::HugePageHeap(qint64 treeBytes)
{
    if (treeBytes < SmallestTree)
        return;
    // The free end's size must stay below the trim threshold, which the allocator takes as an int.
    const std::size_t bytes = std::size_t(std::min(treeBytes, LargestRange));
    // A block this large would get a mapping of its own, given back when freed: it must come
    // from the heap's end instead, so that it stays in the heap once freed.
    mallopt(M_MMAP_MAX, 0);
    void *range = std::malloc(bytes);
    mallopt(M_MMAP_MAX, DefaultMappedBlocks);
    if (!range)
        return;
    const auto start = (reinterpret_cast<std::uintptr_t>(range) + HugePage - 1) & ~(HugePage - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(range) + bytes) & ~(HugePage - 1);
    if (end > start)
        madvise(reinterpret_cast<void *>(start), end - start, MADV_HUGEPAGE);
    // Freed, the range joins the heap's free end, which stays until the tree is made; what the
    // tree did not take is given back then.
    mallopt(M_TRIM_THRESHOLD, int(bytes + HugePage));
    m_reserved = true;
    std::free(range);
}

HugePageHeap::~HugePageHeap()
{
    if (m_reserved)
        mallopt(M_TRIM_THRESHOLD, DefaultTrimThreshold);
}

#else

HugePageHeap::HugePageHeap(qint64) {}

HugePageHeap::~HugePageHeap() = default;

#endif

} // namespace dom
