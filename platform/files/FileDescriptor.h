#pragma once

#include <QString>

#include <utility>

namespace files {

// The operating system's own words for an errno value ("No space left on device").
QString systemErrorText(int error);

// Writes the whole of the bytes at the offset, going on after interruptions and short
// writes; false with errno set when the system refused.
bool writeAllAt(int fd, const char *bytes, qint64 length, qint64 offset);
// Copies length bytes from the start of one file to the start of another; false with errno set.
bool copyContent(int from, int to, qint64 length);

// Closes a descriptor when it goes.
class FileDescriptor
{
public:
    explicit FileDescriptor(int fd = -1) : m_fd(fd) {}
    ~FileDescriptor() { reset(); }
    FileDescriptor(FileDescriptor &&other) noexcept : m_fd(other.release()) {}
    FileDescriptor &operator=(FileDescriptor &&other) noexcept
    {
        reset(other.release());
        return *this;
    }

    int get() const { return m_fd; }
    bool isOpen() const { return m_fd >= 0; }
    int release() { return std::exchange(m_fd, -1); }
    // Closes the one held; false with errno set when the close reported an error.
    bool reset(int fd = -1);

private:
    int m_fd;
};

} // namespace files
