#pragma once

#include "tests/support/TestPaths.h"

#include <QDir>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A real FTP server for a test: pyftpdlib on 127.0.0.1 (a free port) serving a folder of its
// own, with one user and password (read and write) and anonymous read access. With TLS it
// requires explicit TLS and presents a certificate made for 127.0.0.1; a slow one moves 256 KiB
// a second per transfer. Stopped when the object ends; kill() stops it at once, as a server
// that goes away mid-transfer.
class FtpServer
{
public:
    static constexpr const char *User = "tester";
    static constexpr const char *Password = "s3cret-pass";

    enum class Kind { Plain, Tls, Slow };

    explicit FtpServer(Kind kind = Kind::Plain)
    {
        QDir().mkpath(root());
        QStringList arguments = {QStringLiteral(LEXARA_SOURCE_DIR "/tests/support/ftp_server.py"),
                                 QStringLiteral("--root"),
                                 root(),
                                 QStringLiteral("--user"),
                                 QString::fromLatin1(User),
                                 QStringLiteral("--password"),
                                 QString::fromLatin1(Password)};
        if (kind == Kind::Tls && makeCertificate())
            arguments << QStringLiteral("--certificate") << certificate();
        // Slow enough that a transfer of a few hundred kilobytes is still running when it is stopped.
        if (kind == Kind::Slow)
            arguments << QStringLiteral("--rate") << QStringLiteral("262144");
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Debian's interpreter, which has the server library, whatever python3 is first on PATH.
        m_process.start(QStringLiteral("/usr/bin/python3"), arguments);
        if (m_process.waitForStarted() && m_process.waitForReadyRead(15000))
            m_port = m_process.readLine().trimmed().toInt();
    }

    ~FtpServer() { stop(); }
    FtpServer(const FtpServer &) = delete;
    FtpServer &operator=(const FtpServer &) = delete;

    bool isRunning() const { return m_port > 0 && m_process.state() == QProcess::Running; }
    int port() const { return m_port; }
    // The folder the server serves as "/".
    QString root() const { return m_folder.path() + QStringLiteral("/root"); }
    QString file(const QString &relative) const { return root() + QLatin1Char('/') + relative; }
    // The certificate clients must trust to talk TLS with the server.
    QString certificate() const { return m_folder.path() + QStringLiteral("/server.pem"); }
    QString site(const QString &path = QString()) const
    {
        return QStringLiteral("ftp://127.0.0.1:%1%2").arg(m_port).arg(path);
    }

    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            kill();
    }

    void kill()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }

private:
    bool makeCertificate()
    {
        const QString key = m_folder.path() + QStringLiteral("/server.key");
        const QString cert = m_folder.path() + QStringLiteral("/server.crt");
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                       QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"),
                       QStringLiteral("1"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                       QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"),
                       QStringLiteral("-keyout"), key, QStringLiteral("-out"), cert});
        if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0)
            return false;
        QFile pem(certificate());
        QFile keyFile(key);
        QFile certFile(cert);
        if (!pem.open(QIODevice::WriteOnly) || !keyFile.open(QIODevice::ReadOnly)
            || !certFile.open(QIODevice::ReadOnly))
            return false;
        pem.write(keyFile.readAll() + certFile.readAll());
        return true;
    }

    QTemporaryDir m_folder;
    QProcess m_process;
    int m_port = 0;
};
