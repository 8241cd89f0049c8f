// Transforms the generated record document through CXSLTransformer and through xsltproc, with an
// identity stylesheet and a grouping one, in whole processes taken in turn, and prints the
// medians of the pairwise ratios of wall time, processor time and peak memory (ours / xsltproc).
//   bench_xslt [size in MB, default 100, or an existing records file] [rounds, default 5]
#include "bench/ChildProcess.h"
#include "bench/RecordsFile.h"
#include "bench/Timing.h"
#include "xmlutil/dom/HVXException.h"
#include "xmlutil/transform/CXSLTransformer.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <vector>

namespace {

// One template matches attributes and nodes alike and calls itself for their content, so the time
// goes into parsing, copying and writing rather than into selection.
const QByteArray kIdentity = R"xsl(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:template match="@*|node()"><xsl:copy><xsl:apply-templates select="@*|node()"/></xsl:copy></xsl:template>
</xsl:stylesheet>
)xsl";

// Records grouped by their id modulo 1000 (a thousand groups), with counts and sums.
const QByteArray kGrouping = R"xsl(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" indent="yes"/>
  <xsl:key name="by-group" match="record" use="@id mod 1000"/>
  <xsl:template match="/records">
    <groups>
      <xsl:for-each select="record[generate-id() = generate-id(key('by-group', @id mod 1000)[1])]">
        <xsl:sort select="@id mod 1000" data-type="number"/>
        <xsl:variable name="members" select="key('by-group', @id mod 1000)"/>
        <group key="{@id mod 1000}" count="{count($members)}" total="{sum($members/amount)}">
          <xsl:for-each select="$members"><name><xsl:value-of select="name"/></name></xsl:for-each>
        </group>
      </xsl:for-each>
    </groups>
  </xsl:template>
</xsl:stylesheet>
)xsl";

// A short write counts as a failure too, since a truncated stylesheet would spoil both sides of
// the comparison.
void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// Equal sizes are required first, which keeps the two files in step while they are read in pieces
// of 1 MB: files of 2.5 MB take three reads each. A file that cannot be opened gives false, so a
// missing output is reported as a difference.
bool sameContents(const QString &a, const QString &b)
{
    QFile one(a), other(b);
    if (!one.open(QIODevice::ReadOnly) || !other.open(QIODevice::ReadOnly) || one.size() != other.size())
        return false;
    while (!one.atEnd()) {
        if (one.read(1 << 20) != other.read(1 << 20))
            return false;
    }
    return true;
}

// The child process's whole work. The command line gives stylesheet, input, output, while
// Transform takes the output second, so the order changes here.
int transformChild(const QString &xsl, const QString &xml, const QString &output)
{
    try {
        CXSLTransformer().Transform(xsl, output, xml);
        return 0;
    } catch (const HVXException &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.getMessage()));
        return 1;
    }
}

void compare(QTextStream &out, const QString &name, const QString &xsl, const QString &xml, int rounds)
{
    // The program starts itself again with --transform, which main hands to transformChild; both
    // sides are thus measured as whole processes, start-up included.
    const QByteArray self = QCoreApplication::applicationFilePath().toLocal8Bit();
    // Both outputs are named after the input, as in records.xml.ours, so the input's folder must
    // be writable. Every round and both stylesheets use the same two names.
    const QByteArray ours = (xml + QStringLiteral(".ours")).toLocal8Bit();
    const QByteArray theirs = (xml + QStringLiteral(".xsltproc")).toLocal8Bit();
    // The count and order have to match what main expects: five arguments with the program's name,
    // then stylesheet, input and output.
    const std::vector<QByteArray> ourRun{self, "--transform", xsl.toLocal8Bit(), xml.toLocal8Bit(), ours};
    const std::vector<QByteArray> theirRun{"xsltproc", "-o", theirs, xsl.toLocal8Bit(), xml.toLocal8Bit()};
    std::vector<double> timeRatios, cpuRatios, memoryRatios, ourSeconds, theirSeconds, ourMB, theirMB;
    for (int round = 0; round < rounds; ++round) {
        // Each side goes first every other round, so neither pays alone for a cold cache.
        bench::Figures a, b;
        if (round % 2 == 0) {
            a = bench::run(ourRun);
            b = bench::run(theirRun);
        } else {
            b = bench::run(theirRun);
            a = bench::run(ourRun);
        }
        // Each ratio pairs two runs of the same round, so a slow spell of the machine tends to
        // touch both. The median of ratios can differ from the ratio of the printed medians:
        // rounds of 1 s against 2 s, 3 against 3 and 5 against 1 give ratios 0.5, 1 and 5, median
        // 1, while the medians 3 s and 2 s would give 1.5.
        timeRatios.push_back(a.seconds / b.seconds);
        cpuRatios.push_back(a.cpuSeconds / b.cpuSeconds);
        memoryRatios.push_back(a.peakMB / b.peakMB);
        ourSeconds.push_back(a.seconds);
        theirSeconds.push_back(b.seconds);
        ourMB.push_back(a.peakMB);
        theirMB.push_back(b.peakMB);
    }
    // The comparison of contents reads what the last round left behind, so it has to run before
    // the files are removed below.
    out << QString::asprintf(
        "%-10s ours %7.2f s %8.0f MB | xsltproc %7.2f s %8.0f MB | ratio time %.3f cpu %.3f memory %.3f | "
        "same output: %s\n",
        qPrintable(name), bench::median(ourSeconds), bench::median(ourMB), bench::median(theirSeconds),
        bench::median(theirMB), bench::median(timeRatios), bench::median(cpuRatios), bench::median(memoryRatios),
        sameContents(QString::fromLocal8Bit(ours), QString::fromLocal8Bit(theirs)) ? "yes" : "NO");
    // Shows this line before the next stylesheet's rounds begin; otherwise it could stay in the
    // stream's buffer until the end.
    out.flush();
    QFile::remove(QString::fromLocal8Bit(ours));
    QFile::remove(QString::fromLocal8Bit(theirs));
}

} // namespace

int main(int argc, char **argv)
{
    // Needed by the child as well as by the bench, and compare relies on it for the program's own
    // path.
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 5 && args[1] == u"--transform")
        return transformChild(args[2], args[3], args[4]);

    // Empty when no argument was given; that names no file, so the records are then generated at
    // the default size.
    const QString given = args.value(1);
    const int rounds = args.size() > 2 ? args[2].toInt() : 5;
    // Removes its folder when main returns, with the stylesheets and a generated records file in
    // it, so it has to live through both comparisons.
    QTemporaryDir dir;
    // A file made once can serve many runs; its outputs go beside it.
    const bool reuse = QFileInfo(given).isFile();
    const QString xml = reuse ? QFileInfo(given).absoluteFilePath() : dir.filePath(QStringLiteral("records.xml"));
    // The size is computed in 64 bits because toLongLong sets the type: no argument gives 100 *
    // 1024 * 1024 = 104857600 bytes, and 4096 MB gives 4294967296 without overflow.
    if (!reuse)
        bench::generateRecords(xml, (given.isEmpty() ? 100 : given.toLongLong()) * 1024 * 1024);
    const QString identity = dir.filePath(QStringLiteral("identity.xsl"));
    const QString grouping = dir.filePath(QStringLiteral("grouping.xsl"));
    write(identity, kIdentity);
    write(grouping, kGrouping);

    QTextStream out(stdout);
    // Whole megabytes, rounded down, of the file as it is on disk, which also covers a reused file
    // whose size was not asked for.
    out << QString::asprintf("file: %lld MB of records, %d rounds, medians\n", QFile(xml).size() / (1024 * 1024),
                             rounds);
    compare(out, QStringLiteral("identity"), identity, xml, rounds);
    compare(out, QStringLiteral("grouping"), grouping, xml, rounds);
    return 0;
}
