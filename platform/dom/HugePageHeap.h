#pragma once

#include <QtGlobal>

namespace dom {

// A large tree is millions of small blocks in fresh memory, and on virtual machines the fault
// taken at each new 4 KB page costs more than making the nodes that fill it. For the life of a
// large parse or build this grows the heap by about what the tree will take and lets the kernel
// back that range with huge pages; the blocks the tree takes are then carved from it. Small
// trees, allocators other than glibc's and sanitizer builds are left as they are.
class HugePageHeap
{
public:
    // What a tree of small elements takes per byte of its text, about.
    static constexpr qint64 TreeBytesPerTextByte = 9;

    explicit HugePageHeap(qint64 treeBytes);
    ~HugePageHeap();
    HugePageHeap(const HugePageHeap &) = delete;
    HugePageHeap &operator=(const HugePageHeap &) = delete;

private:
    [[maybe_unused]] bool m_reserved = false;
};

} // namespace dom
