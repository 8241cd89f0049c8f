/*
 * Answers http requests from a fixed table while the calling thread may be blocked in a download.
 * The constructor starts the thread, which opens the listener, publishes its port through a
 * semaphore and then handles sockets in its event loop. The tables are only read once the thread
 * runs; the request log is shared with callers under a mutex, the counter is atomic.
 */
#pragma once

#include <QHash>
#include <QMutex>
#include <QSemaphore>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

// Serves fixed texts over http on 127.0.0.1 from a thread of its own, so that code which
// downloads synchronously can be tested. Unknown paths get 404; the silent paths never get an
// answer (a server that hangs).
class LocalHttpServer : public QThread
{
public:
    explicit LocalHttpServer(QHash<QByteArray, QByteArray> files, QSet<QByteArray> silentPaths = {})
        : m_files(std::move(files))
        , m_silentPaths(std::move(silentPaths))
    {
        start();
    }
    ~LocalHttpServer() override
    {
        // The thread must have ended before the members go, since its handlers use them.
        quit();
        wait();
    }

    QString url(const QString &path)
    {
        // Blocks until the port is known, then hands the permit back; otherwise a second call
        // would wait forever.
        m_ready.acquire();
        m_ready.release();
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path);
    }
    int requests() const { return m_requests.loadAcquire(); }
    // The paths asked for, in order (the query included).
    QList<QByteArray> paths() const
    {
        const QMutexLocker lock(&m_pathsGuard);
        return m_paths;
    }

protected:
    void run() override
    {
        // Created here rather than as a member, so that it belongs to this thread and its signals
        // are handled here.
        QTcpServer server;
        server.listen(QHostAddress::LocalHost, 0);
        m_port = server.serverPort();
        QObject::connect(&server, &QTcpServer::newConnection, [&] {
            while (QTcpSocket *socket = server.nextPendingConnection())
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
        });
        m_ready.release();
        exec();
    }

private:
    void answer(QTcpSocket *socket)
    {
        // A request may arrive in pieces, so they are gathered per socket until the blank line
        // that ends the headers.
        QByteArray &request = m_pending[socket];
        request += socket->readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        // "GET /a?b HTTP/1.1" yields "/a?b".
        const QByteArray path = request.split(' ').value(1);
        {
            const QMutexLocker lock(&m_pathsGuard);
            m_paths.append(path);
        }
        // Counted after the path is logged, so a caller that sees the count finds the path too.
        m_requests.fetchAndAddOrdered(1);
        if (m_silentPaths.contains(path))
            return;
        const auto found = m_files.constFind(path);
        const QByteArray body = found == m_files.cend() ? QByteArray("not found") : *found;
        socket->write((found == m_files.cend() ? "HTTP/1.0 404 Not Found\r\n" : "HTTP/1.0 200 OK\r\n")
                      + QByteArray("Content-Length: ") + QByteArray::number(body.size()) + "\r\n\r\n" + body);
        // Invalidates the request reference; the path is a copy.
        m_pending.remove(socket);
        socket->disconnectFromHost();
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

    QHash<QByteArray, QByteArray> m_files;
    QSet<QByteArray> m_silentPaths;
    QHash<QTcpSocket *, QByteArray> m_pending;
    QSemaphore m_ready;
    quint16 m_port = 0;
    QAtomicInt m_requests;
    mutable QMutex m_pathsGuard;
    QList<QByteArray> m_paths;
};
