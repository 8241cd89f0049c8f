#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace bench {

// A memory figure of a process ("self" or a pid) from /proc/<process>/status, in KiB: "VmRSS" for
// what it holds now, "VmHWM" for its peak; -1 when it cannot be read.
inline long statusKiB(const QString &process, const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(process));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toLong();
    return -1;
}

} // namespace bench
