#pragma once

#include <QtGlobal>

namespace dom {

// How much a load may add to the program's resident memory. While one is set on its thread a
// parse stops with an error ("more memory than ... allowed") once the program has grown past
// it, so a document far larger in memory than its file never takes the computer's last memory.
// The innermost limit counts.
class MemoryLimit
{
public:
    explicit MemoryLimit(qint64 bytes);
    ~MemoryLimit();
    MemoryLimit(const MemoryLimit &) = delete;
    MemoryLimit &operator=(const MemoryLimit &) = delete;

    // Whether the program holds more than the innermost limit allows; false without one.
    static bool exceeded();
    // The innermost limit's bytes; 0 without one.
    static qint64 allowed();

    // The program's resident bytes now; -1 when they cannot be read.
    static qint64 residentBytes();

private:
    qint64 m_bytes;
    qint64 m_start;
    MemoryLimit *m_outer;
};

} // namespace dom
