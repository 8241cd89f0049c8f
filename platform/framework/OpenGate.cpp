/*
 * Compares a file's size with what its document can hold and with the memory free, before the file
 * is read. mayOpen collects the figures, decide picks the outcome without touching anything, and
 * mayOpen turns it into a message or a question. An unknown memory figure is -1 and raises no
 * question.
 */
#include "platform/framework/OpenGate.h"

#include "platform/framework/Document.h"
#include "platform/framework/Prompt.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>

namespace fw {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("fw::OpenGate", text);
}

OpenGate::FreeMemorySource &freeMemorySource()
{
    static OpenGate::FreeMemorySource source;
    return source;
}

QString sizeText(qint64 bytes)
{
    return QLocale::system().formattedDataSize(bytes, 1);
}

// A figure of /proc/meminfo in bytes; -1 when it is not there.
qint64 memInfo(const QByteArray &text, const QByteArray &field)
{
    // For "MemAvailable:  8000 kB" the first word after the colon is 8000, times 1024 gives
    // 8192000. The colon in the comparison keeps a longer field name from matching.
    for (const QByteArray &line : text.split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return -1;
}

QByteArray fileText(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives an empty text, which the callers read as a figure not
    // known.
    return file.open(QIODevice::ReadOnly) ? file.read(64 * 1024) : QByteArray();
}

// What the program's control group (cgroup v2) still allows; -1 when it sets no limit.
qint64 controlGroupRoom()
{
    const QByteArray group = fileText(QStringLiteral("/proc/self/cgroup")).trimmed();
    if (!group.startsWith("0::"))
        return -1;
    // "0::/user.slice/app.scope" leads to /sys/fs/cgroup/user.slice/app.scope.
    const QString folder = QStringLiteral("/sys/fs/cgroup") + QString::fromLocal8Bit(group.mid(3));
    bool limited = false;
    // Without a limit the file holds the word "max", which fails the conversion and leaves limited
    // false.
    const qint64 limit = fileText(folder + QStringLiteral("/memory.max")).trimmed().toLongLong(&limited);
    bool known = false;
    const qint64 used = fileText(folder + QStringLiteral("/memory.current")).trimmed().toLongLong(&known);
    // Use above the limit counts as 0 left; a negative difference would pass for "not known".
    return limited && known ? std::max<qint64>(0, limit - used) : -1;
}

} // namespace

// The size limit comes first, as agreeing could not help there. Both limits are inclusive: needing
// 60 with 60 free opens, with 50 free asks.
OpenGate::Decision OpenGate::decide(qint64 fileBytes, qint64 needed, qint64 largest, qint64 freeBytes)
{
    if (fileBytes > largest)
        return Decision::Refuse;
    if (freeBytes >= 0 && needed > freeBytes)
        return Decision::Ask;
    return Decision::Open;
}

bool OpenGate::mayOpen(const Document &document, const QString &path)
{
    const QFileInfo file(path);
    // What is no regular file the document itself reports.
    if (!file.isFile())
        return true;
    const qint64 bytes = file.size();
    const qint64 needed = document.memoryToOpen(bytes);
    // Read once, so that the question names the same figure the decision used.
    const qint64 free = freeMemory();
    switch (decide(bytes, needed, document.largestFile(), free)) {
    case Decision::Open: return true;
    case Decision::Refuse:
        Prompt::show(tr("Cannot open the file %1: it is %2, and the editor holds files of up to %3.")
                         .arg(path, sizeText(bytes), sizeText(document.largestFile())),
                     Prompt::Buttons::Ok, Prompt::Icon::Error);
        return false;
    case Decision::Ask: break;
    }
    return Prompt::show(tr("The file %1 is %2. Opening it takes about %3 of memory, and this computer has %4 "
                           "free: it may become very slow, or the system may end the editor.\nOpen it anyway?")
                            .arg(path, sizeText(bytes), sizeText(needed), sizeText(free)),
                        Prompt::Buttons::YesNo, Prompt::Icon::Warning)
           == Prompt::Answer::Yes;
}

qint64 OpenGate::freeMemory()
{
    if (freeMemorySource())
        return freeMemorySource()();
    const qint64 available = memInfo(fileText(QStringLiteral("/proc/meminfo")), "MemAvailable");
    const qint64 room = controlGroupRoom();
    // With one figure missing, the larger is the known one: 500 and -1 give 500, and -1 twice
    // stays -1. With both known, the tighter one counts.
    if (available < 0 || room < 0)
        return std::max(available, room);
    return std::min(available, room);
}

void OpenGate::setFreeMemorySource(FreeMemorySource source)
{
    freeMemorySource() = std::move(source);
}

} // namespace fw
