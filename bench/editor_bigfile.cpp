// Opens a generated XML text of the given size (MB, default 100) in a syntax view, scrolls
// it and saves it, printing the time of each step and the peak memory.
//   bench_editor_bigfile [megabytes]     (QT_QPA_PLATFORM=offscreen works)

#include "bench/ProcStatus.h"
#include "editor/buffer/TextBuffer.h"
#include "editor/kit/EditorKit.h"
#include "editor/view/SyntaxView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>

namespace {

void writeRecords(const QString &path, qint64 bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<records>\n");
    for (qint64 i = 0; file.size() < bytes; ++i)
        file.write(QStringLiteral("  <record id=\"%1\"><name>Name %1</name><value>%2</value></record>\n")
                       .arg(i)
                       .arg(i * 7 % 1000)
                       .toUtf8());
    file.write("</records>\n");
}

// Wall time and the process's processor time (the machine may be busy with other work).
void report(const char *step, QElapsedTimer &timer)
{
    static std::clock_t lastCpu = std::clock();
    const std::clock_t cpu = std::clock();
    std::printf("%-28s %8lld ms wall %8ld ms cpu   peak %8ld kB\n", step, static_cast<long long>(timer.restart()),
                static_cast<long>((cpu - lastCpu) * 1000 / CLOCKS_PER_SEC),
                bench::statusKiB(QStringLiteral("self"), "VmHWM"));
    lastCpu = cpu;
}

void settle()
{
    QApplication::processEvents();
    QApplication::processEvents();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const qint64 megabytes = argc > 1 ? QByteArray(argv[1]).toLongLong() : 100;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.xml"));
    writeRecords(path, megabytes * 1024 * 1024);
    std::printf("file: %lld bytes\n", static_cast<long long>(QFile(path).size()));

    tc::EditorKit::instance().initialize();
    QElapsedTimer timer;
    timer.start();
    report("start", timer);
    tc::TextBuffer buffer;
    buffer.loadFromFile(path);
    report("load into the buffer", timer);

    tc::SyntaxView view;
    view.resize(1000, 800);
    view.attachBuffer(&buffer);
    view.UpdateSyntaxInfo(path, -1);
    view.show();
    settle();
    report("show with XML colouring", timer);

    view.goToLine(buffer.lineCount() / 2);
    settle();
    report("scroll to the middle", timer);
    view.goToLine(buffer.lineCount());
    settle();
    report("scroll to the end", timer);

    buffer.saveToFile(dir.filePath(QStringLiteral("copy.xml")));
    report("save", timer);
    return 0;
}
