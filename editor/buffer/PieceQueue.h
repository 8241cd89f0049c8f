#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <vector>

namespace tc {

// Pieces of a text handed from the thread that writes them to the thread that takes them, in
// order. A few buffers go round, so a big text costs no fresh memory per piece and the writer
// never runs more than those buffers ahead.
class PieceQueue
{
public:
    static constexpr qsizetype PieceBytes = 1 << 20;

    explicit PieceQueue(int buffers = 4);

    // The writer's side: copies the piece (split into buffers of PieceBytes at most); waits
    // while every buffer is taken. Dropped once the taker has given up.
    void put(QByteArrayView piece);
    // The end of the text, or the writer's failure, which take() passes on.
    void close(std::exception_ptr failure = nullptr);

    // The taker's side: false once the queue is closed and empty; rethrows the writer's failure.
    bool take(QByteArray &piece);
    void giveBack(QByteArray &&piece);
    // The taker stops: the writer's later pieces are dropped.
    void abandon();

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<QByteArray> m_free;
    std::deque<QByteArray> m_full;
    std::exception_ptr m_failure;
    bool m_closed = false;
    bool m_abandoned = false;
};

} // namespace tc
