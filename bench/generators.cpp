// Times schema and DTD inference on generated record documents of 10 and 100 MB, whole process
// against whole process: this program run again to load the document as the editor does, infer
// and write the product, and trang doing the same, in turn (ours, trang, ours, trang, ...). Prints
// the median of each, the median of the pairwise ratios, and how our time grows from the small
// file to the large one (goal: within trang's time, and 10x the input within 11x the time).
// Then our own split of one run into loading and inferring, with the memory each adds.
//   bench_generators [--runs N] [sizes in MB...]
// Build it in a release build; trang comes from Debian's trang package (measured, not needed).
#include "bench/ChildProcess.h"
#include "bench/RecordsFile.h"
#include "bench/Timing.h"
#include "xmlutil/CXmlDom.h"
#include "xmlutil/dom/HVXException.h"
#include "xmlutil/dom/HVXmlDom.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

dom::DocumentPtr loaded(const QString &path)
{
    dom::DocumentPtr doc;
    HVXmlDom::CreateDOMDocument(doc);
    doc->setValidateOnParse(false);
    HVXmlDom::Load(doc, path);
    return doc;
}

// The product of one kind of inference as the text written to the output file.
QByteArray inferred(const QString &kind, dom::DocumentPtr &source)
{
    if (kind == u"dtd") {
        dom::DocumentPtr description;
        QString dtd;
        CXmlDom::GenerateDTDFromXMLUsingSOM(source, description, dtd, QString(), true);
        return dtd.toUtf8();
    }
    dom::DocumentPtr schema;
    if (kind == u"xdr")
        CXmlDom::GenerateXDRSchema(source, schema, true);
    else
        CXmlDom::GenerateXSDSchema(source, schema, true);
    return schema->saveBytes();
}

// One run of ours, as a process of its own: load, infer, write.
int inferOnce(const QString &kind, const QString &input, const QString &output)
{
    try {
        dom::DocumentPtr source = loaded(input);
        QFile file(output);
        return file.open(QIODevice::WriteOnly) && file.write(inferred(kind, source)) >= 0 ? 0 : 1;
    } catch (const HVXException &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.getMessage()));
        return 1;
    }
}

struct Pair
{
    double ours = 0;
    double trang = 0;
    double ratio = 0;
    double oursPeakMB = 0;
    double trangPeakMB = 0;
};

// Ours and trang in turn; medians of each and of the ratio.
Pair alternate(const QByteArray &self, const QString &kind, const QString &input, const QString &folder, int runs)
{
    const QByteArray in = input.toUtf8();
    const QByteArray ourOutput = (folder + QStringLiteral("/ours.") + kind).toUtf8();
    const QByteArray trangOutput = (folder + QStringLiteral("/trang.") + kind).toUtf8();
    std::vector<double> ours, trang, ratios, oursPeak, trangPeak;
    for (int run = 0; run < runs; ++run) {
        const bench::Figures a = bench::run({self, "--infer", kind.toUtf8(), in, ourOutput});
        const bench::Figures b = bench::run({"trang", "-I", "xml", "-O", kind.toUtf8(), in, trangOutput});
        ours.push_back(a.seconds);
        trang.push_back(b.seconds);
        ratios.push_back(a.seconds / b.seconds);
        oursPeak.push_back(a.peakMB);
        trangPeak.push_back(b.peakMB);
    }
    return {bench::median(ours), bench::median(trang), bench::median(ratios), bench::median(oursPeak),
            bench::median(trangPeak)};
}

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

// Seconds and the memory added at the peak over what the process held before.
std::pair<double, double> measured(const std::function<void()> &work)
{
    resetPeak();
    const double before = memoryMB("VmRSS:");
    const double seconds = bench::seconds(work);
    return {seconds, memoryMB("VmHWM:") - before};
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    if (arguments.size() == 4 && arguments[0] == u"--infer")
        return inferOnce(arguments[1], arguments[2], arguments[3]);
    int runs = 3;
    QList<int> sizes;
    while (!arguments.isEmpty()) {
        const QString argument = arguments.takeFirst();
        if (argument == u"--runs" && !arguments.isEmpty())
            runs = arguments.takeFirst().toInt();
        else
            sizes << argument.toInt();
    }
    if (sizes.isEmpty())
        sizes = {10, 100};
    if (QStandardPaths::findExecutable(QStringLiteral("trang")).isEmpty()) {
        std::printf("trang is not installed (Debian package trang): nothing to compare with\n");
        return 1;
    }
    const QByteArray self = QCoreApplication::applicationFilePath().toUtf8();
    QTemporaryDir folder;
    std::printf("%5s %5s %9s %9s %8s %9s %9s\n", "kind", "MB", "ours s", "trang s", "ratio", "ours MB", "trang MB");
    QHash<QString, double> smallest;
    for (const int size : sizes) {
        const QString path = folder.filePath(QStringLiteral("records-%1.xml").arg(size));
        bench::generateRecords(path, qint64(size) * 1024 * 1024);
        for (const QString &kind : {QStringLiteral("xsd"), QStringLiteral("dtd")}) {
            const Pair pair = alternate(self, kind, path, folder.path(), runs);
            std::printf("%5s %5d %9.2f %9.2f %7.2fx %9.0f %9.0f\n", qPrintable(kind), size, pair.ours, pair.trang,
                        pair.ratio, pair.oursPeakMB, pair.trangPeakMB);
            if (!smallest.contains(kind))
                smallest.insert(kind, pair.ours / size);
            else
                std::printf("%5s growth: %.1fx the input in %.1fx the time\n", qPrintable(kind),
                            double(size) / sizes.first(), pair.ours / (smallest.value(kind) * sizes.first()));
            std::fflush(stdout);
        }
    }
    // Where our time goes, in this process.
    const QString largest = folder.filePath(QStringLiteral("records-%1.xml").arg(sizes.last()));
    dom::DocumentPtr source;
    const auto [loadSeconds, loadMB] = measured([&] { source = loaded(largest); });
    std::printf("\n%d MB in this process: load %.2f s (+%.0f MB)", sizes.last(), loadSeconds, loadMB);
    for (const QString &kind : {QStringLiteral("xsd"), QStringLiteral("dtd"), QStringLiteral("xdr")}) {
        const auto [seconds, peakMB] = measured([&] { inferred(kind, source); });
        std::printf(", %s %.2f s (+%.0f MB)", qPrintable(kind), seconds, peakMB);
    }
    std::printf("\n");
    return 0;
}
