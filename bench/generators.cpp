// Infers an XSD, an XDR schema and a DTD from generated record documents of 1, 10 and 50 MB and
// prints each time (median of three) next to `xmllint --noout` parsing the same file, with the
// memory each step adds at its peak over what the process held before it. Goals: linear (10x input within 11x time) and
// each inference within 2x of xmllint's parse.
//   bench_generators [sizes in MB...]
#include "xmlutil/CXmlDom.h"
#include "xmlutil/dom/HVXException.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Makes the kernel's peak resident size start again from the current size.
void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

double memoryMB(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

struct Measure
{
    double ms;
    double peakMB; // above the resident size before the step
};

Measure measure(const std::function<void()> &work)
{
    resetPeak();
    const double before = memoryMB("VmRSS:");
    QElapsedTimer timer;
    timer.start();
    work();
    const double ms = timer.nsecsElapsed() / 1e6;
    return {ms, memoryMB("VmHWM:") - before};
}

// The median time of three runs; the memory of the first, which starts from the smallest heap.
Measure medianOf(const std::function<void()> &work)
{
    std::vector<Measure> runs;
    for (int run = 0; run < 3; ++run)
        runs.push_back(measure(work));
    const double peak = runs.front().peakMB;
    std::sort(runs.begin(), runs.end(), [](const Measure &a, const Measure &b) { return a.ms < b.ms; });
    return {runs[1].ms, peak};
}

// Records of a few fields and attributes, some optional, until the size is reached.
QByteArray recordDocument(qint64 bytes)
{
    QByteArray text = "<?xml version=\"1.0\"?>\n<records>\n";
    for (int i = 0; text.size() < bytes; ++i) {
        text += "  <record id=\"" + QByteArray::number(i) + "\" kind=\"k" + QByteArray::number(i % 7) + "\">";
        text += "<name>Customer " + QByteArray::number(i) + "</name><amount currency=\"EUR\">"
                + QByteArray::number(i * 3.25, 'f', 2) + "</amount>";
        text += "<address><street>" + QByteArray::number(i % 300) + " Long Road</street><city>Town "
                + QByteArray::number(i % 50) + "</city></address>";
        if (i % 3 == 0)
            text += "<note>Customer asked for &quot;express&quot; delivery</note>";
        text += "</record>\n";
    }
    return text + "</records>\n";
}

double xmllintMs(const QString &path)
{
    std::vector<double> runs;
    for (int run = 0; run < 3; ++run) {
        QProcess xmllint;
        QElapsedTimer timer;
        timer.start();
        xmllint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), path});
        xmllint.waitForFinished(-1);
        runs.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(runs.begin(), runs.end());
    return runs[1];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QList<int> sizes{1, 10, 50};
    if (argc > 1) {
        sizes.clear();
        for (int i = 1; i < argc; ++i)
            sizes << QByteArray(argv[i]).toInt();
    }
    QTemporaryDir folder;
    std::printf("%6s %10s %10s %8s %18s %18s %18s %8s %8s %8s\n", "MB", "xmllint", "our load", "load MB",
                "XSD (x xmllint)", "XDR (x xmllint)", "DTD (x xmllint)", "XSD MB", "XDR MB", "DTD MB");
    try {
        for (const int size : sizes) {
            const QString path = folder.filePath(QStringLiteral("records-%1.xml").arg(size));
            {
                QFile file(path);
                file.open(QIODevice::WriteOnly);
                file.write(recordDocument(qint64(size) * 1024 * 1024));
            }
            const double lint = xmllintMs(path);
            dom::DocumentPtr source = dom::Document::create();
            source->setValidateOnParse(false);
            const Measure load = measure([&] { source->load(path); });
            const Measure xsdRun = medianOf([&] {
                dom::DocumentPtr xsd;
                CXmlDom::GenerateXSDSchema(source, xsd, true);
            });
            const Measure xdrRun = medianOf([&] {
                dom::DocumentPtr xdr;
                CXmlDom::GenerateXDRSchema(source, xdr, true);
            });
            const Measure dtdRun = medianOf([&] {
                dom::DocumentPtr description;
                QString dtd;
                CXmlDom::GenerateDTDFromXMLUsingSOM(source, description, dtd, QString(), true);
            });
            std::printf("%6d %8.0fms %8.0fms %8.1f %10.0fms %5.2fx %10.0fms %5.2fx %10.0fms %5.2fx %8.1f %8.1f %8.1f\n",
                        size, lint, load.ms, load.peakMB, xsdRun.ms, xsdRun.ms / lint, xdrRun.ms, xdrRun.ms / lint,
                        dtdRun.ms, dtdRun.ms / lint, xsdRun.peakMB, xdrRun.peakMB, dtdRun.peakMB);
            std::fflush(stdout);
        }
    } catch (const HVXException &e) {
        std::printf("%s\n", qPrintable(e.getMessage()));
        return 1;
    }
    return 0;
}
