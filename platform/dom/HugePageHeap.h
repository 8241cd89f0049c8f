#pragma once

#include <QtGlobal>

namespace dom::detail {

// A large tree is millions of small blocks in fresh memory, and on virtual machines the fault
// taken at each new 4 KB page costs more than parsing the bytes that fill it. For the life of a
// large parse this grows the heap by about what the tree will take and lets the kernel back
// that range with huge pages; the blocks the tree takes are then carved from it. Small inputs,
// allocators other than glibc's and sanitizer builds are left as they are.
class HugePageHeap
{
public:
    explicit HugePageHeap(qint64 inputBytes);
    ~HugePageHeap();
    HugePageHeap(const HugePageHeap &) = delete;
    HugePageHeap &operator=(const HugePageHeap &) = delete;

private:
    [[maybe_unused]] bool m_reserved = false;
};

} // namespace dom::detail
