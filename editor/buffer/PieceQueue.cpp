/*
 * Passes a text between two threads through a fixed set of recycled buffers guarded by one mutex.
 * The writer moves a buffer from m_free to m_full, and the taker empties it and gives it back; if
 * it is not given back, the writer in the end waits until the queue is abandoned.
 */
#include "editor/buffer/PieceQueue.h"

#include <algorithm>
#include <cstring>

namespace tc {

// At least one buffer, since put() would wait forever with none.
PieceQueue::PieceQueue(int buffers) : m_free(size_t(std::max(buffers, 1))) {}

void PieceQueue::put(QByteArrayView piece)
{
    while (!piece.isEmpty()) {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return !m_free.empty() || m_abandoned; });
        if (m_abandoned)
            return;
        QByteArray buffer = std::move(m_free.back());
        m_free.pop_back();
        // The copy runs unlocked: while the buffer is in neither list, only this thread can reach
        // it.
        lock.unlock();
        const QByteArrayView part = piece.first(std::min(piece.size(), PieceBytes));
        // Resizing keeps the capacity the buffer had: no allocation after the first rounds.
        buffer.resize(part.size());
        std::memcpy(buffer.data(), part.data(), size_t(part.size()));
        piece = piece.sliced(part.size());
        lock.lock();
        m_full.push_back(std::move(buffer));
        m_changed.notify_all();
    }
}

void PieceQueue::close(std::exception_ptr failure)
{
    const std::lock_guard lock(m_mutex);
    m_closed = true;
    m_failure = failure;
    m_changed.notify_all();
}

bool PieceQueue::take(QByteArray &piece)
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return !m_full.empty() || m_closed; });
    // Queued pieces go out before the failure is looked at, so the taker gets all that was written
    // ahead of it.
    if (!m_full.empty()) {
        piece = std::move(m_full.front());
        m_full.pop_front();
        return true;
    }
    if (m_failure)
        std::rethrow_exception(m_failure);
    return false;
}

void PieceQueue::giveBack(QByteArray &&piece)
{
    const std::lock_guard lock(m_mutex);
    m_free.push_back(std::move(piece));
    m_changed.notify_all();
}

void PieceQueue::abandon()
{
    const std::lock_guard lock(m_mutex);
    m_abandoned = true;
    m_full.clear();
    m_changed.notify_all();
}

} // namespace tc
