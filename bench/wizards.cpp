// The database import wizard driven through its pages against the engine's own record set to
// XML on the same rows (the wizard should add little of its own), and the text import
// wizard's peak memory on generated delimited files next to the bare reader and xmllint.
//   bench_wizards [rows, default 100000] [text sizes in MB, default 10,100]
// Build it in a release build.
#include "preferences/LexaraPreferences.h"
#include "bench/ChildProcess.h"
#include "bench/Timing.h"
#include "platform/db/DelimitedTextReader.h"
#include "platform/db/Tables.h"
#include "platform/dom/Document.h"
#include "tools/database/DatabaseImportWizard.h"
#include "tools/text/TextImportWizard.h"
#include "tools/wizard/ImportLastPage.h"
#include "xmlutil/CXmlDom.h"
#include "xmlutil/data/DBUtil.h"
#include "xmlutil/dom/HVXmlDom.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using bench::median;
using bench::seconds;

// The peak memory of this process image alone (the kernel's ru_maxrss also counts what the
// parent held when this program was started).
double ownPeakMB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

// Another program's peak memory in MB, measured by time(1) from its own small process, so
// the bench's memory does not count.
double peakOfProgram(const QTemporaryDir &folder, std::vector<QByteArray> arguments)
{
    const QByteArray report = folder.filePath(QStringLiteral("peak.txt")).toUtf8();
    arguments.insert(arguments.begin(), {"/usr/bin/time", "-f", "%M", "-o", report});
    bench::run(arguments);
    QFile file(QString::fromUtf8(report));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("time(1) wrote no figure");
    return file.readAll().trimmed().toDouble() / 1024.0;
}

void makeRows(const db::ConnectionPtr &connection, int rows)
{
    db::execute(connection,
                QStringLiteral("CREATE TABLE src (id INTEGER, name TEXT, amount REAL, code TEXT, note TEXT)"),
                QStringLiteral("create"));
    db::execute(connection,
                QStringLiteral("WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < %1) "
                               "INSERT INTO src SELECT n, 'name ' || n, n * 1.25, 'C' || (n % 1000), "
                               "'a note with <markup> & text ' || n FROM s")
                    .arg(rows),
                QStringLiteral("fill"));
}

double engineSeconds(const db::ConnectionPtr &connection, int rows)
{
    return seconds([&] {
        const db::RecordSetPtr records = DBUtil::loadTable(connection, QStringLiteral("src"), rows);
        dom::DocumentPtr xml;
        HVXmlDom::CreateDOMDocument(xml);
        CXmlDom::CreateXMLFromRecordSet(xml, QStringLiteral("RecordSet"), QStringLiteral("Record"), records, 1, 0);
    });
}

// Next through every page, XML only, as the automation seam drives it.
void finishWithXmlOnly(CNGWizard &wizard, CImportCommonLastPage &lastPage)
{
    while (wizard.currentIndex() + 1 < wizard.pageCount()) {
        if (!wizard.next())
            qFatal("the wizard stayed on page %d", wizard.currentIndex());
    }
    lastPage.createXsd()->setChecked(false);
    lastPage.createXsl()->setChecked(false);
    if (!wizard.finish())
        qFatal("the wizard did not finish");
}

double wizardSeconds(const db::ConnectionPtr &connection, int rows)
{
    return seconds([&] {
        CDatabaseImportWizard wizard(QStringLiteral("Import"), nullptr, 1, nullptr);
        wizard.SetConnection(connection);
        wizard.setOutput({[](const dom::DocumentPtr &, const QString &) {}, QStringLiteral("/tmp")});
        wizard.start();
        wizard.page2()->maximumRecords()->setText(QString::number(rows));
        wizard.page2()->chooseTable();
        finishWithXmlOnly(wizard, *wizard.lastPage());
    });
}

void databaseImport(int rows)
{
    QTemporaryDir folder;
    const db::ConnectionPtr connection = db::Connection::openSqlite(folder.filePath(QStringLiteral("b.db")), true);
    makeRows(connection, rows);
    std::vector<double> engine;
    std::vector<double> wizard;
    std::printf("database import, %d rows (engine: load and record set to XML; wizard: every page):\n", rows);
    for (int round = 1; round <= 5; ++round) {
        engine.push_back(engineSeconds(connection, rows));
        wizard.push_back(wizardSeconds(connection, rows));
        std::printf("  round %d: engine %.3f s, wizard %.3f s\n", round, engine.back(), wizard.back());
    }
    std::printf("  median: engine %.3f s, wizard %.3f s, ratio %.2f (target <= 1.5)\n", median(engine), median(wizard),
                median(wizard) / median(engine));
}

void writeDelimited(const QString &path, int megabytes)
{
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    out.write("id,name,amount,note\n");
    const QByteArray line = ",some name,12.5,\"a line of delimited text, quoted\"\n";
    QByteArray chunk;
    for (qint64 n = 1; out.size() + chunk.size() < qint64(megabytes) * 1024 * 1024; ++n) {
        chunk += QByteArray::number(n) + line;
        if (chunk.size() > (1 << 20))
            out.write(std::exchange(chunk, {}));
    }
    out.write(chunk);
}

// Child: the text import wizard on a file, its XML saved for the references. Prints the seconds
// and the peak memory of the import alone (the save comes after).
int textImportChild(const QString &text, const QString &xmlPath)
{
    dom::DocumentPtr xml;
    CLexaraPreferences preferences;
    CTextImportWizard wizard(QStringLiteral("Import Text File"), nullptr, 0, preferences);
    wizard.setOutput(
        {[&](const dom::DocumentPtr &document, const QString &) { xml = document; }, QStringLiteral("/tmp")});
    wizard.start();
    wizard.page1()->path()->setText(text);
    const double took = seconds([&] { finishWithXmlOnly(wizard, *wizard.lastPage()); });
    const double peak = ownPeakMB();
    if (!xml)
        qFatal("no XML was made");
    xml->save(xmlPath);
    std::printf("%.3f %.1f\n", took, peak);
    return 0;
}

// Child: the produced XML loaded into our DOM, the floor under any import that opens it.
int loadChild(const QString &xmlPath)
{
    dom::DocumentPtr document = dom::Document::create();
    if (!document->load(xmlPath))
        qFatal("cannot load %s", qPrintable(xmlPath));
    std::printf("%.1f\n", ownPeakMB());
    return 0;
}

// Child: the delimited reader alone through the file.
int textReadChild(const QString &text)
{
    QFile file(text);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(text));
    db::DelimitedTextReader reader(file, QLatin1Char(','));
    std::vector<QVariant> fields;
    qint64 records = 0;
    while (reader.readRecord(fields))
        ++records;
    std::printf("%lld\n", records);
    return 0;
}

void textImport(const QByteArray &self, const QList<int> &sizes)
{
    QTemporaryDir folder;
    std::printf("text import, peak memory (MB) of separate processes:\n");
    std::printf("%8s %10s %12s %12s %10s %14s %12s %10s\n", "text MB", "import s", "import peak", "our DOM load",
                "reader", "xmllint stream", "xmllint DOM", "XML MB");
    for (int megabytes : sizes) {
        const QByteArray text = folder.filePath(QStringLiteral("big%1.csv").arg(megabytes)).toUtf8();
        const QByteArray xml = folder.filePath(QStringLiteral("big%1.xml").arg(megabytes)).toUtf8();
        writeDelimited(QString::fromUtf8(text), megabytes);
        const QStringList import = bench::run({self, "--text-import", text, xml}).printed.split(u' ');
        const QString load = bench::run({self, "--load", xml}).printed;
        const double reader = peakOfProgram(folder, {self, "--text-read", text});
        const double stream = peakOfProgram(folder, {"xmllint", "--stream", "--noout", xml});
        const double dom = peakOfProgram(folder, {"xmllint", "--noout", xml});
        std::printf("%8d %10s %12s %12s %10.0f %14.0f %12.0f %10.0f\n", megabytes, qPrintable(import.value(0)),
                    qPrintable(import.value(1)), qPrintable(load), reader, stream, dom,
                    QFileInfo(QString::fromUtf8(xml)).size() / 1048576.0);
        QFile::remove(QString::fromUtf8(text));
        QFile::remove(QString::fromUtf8(xml));
    }
}

} // namespace

int main(int argc, char **argv)
{
    // The bare reader runs without an application object, as small as it can be.
    if (argc == 3 && std::strcmp(argv[1], "--text-read") == 0)
        return textReadChild(QString::fromLocal8Bit(argv[2]));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--load") == 0)
        return loadChild(QString::fromLocal8Bit(argv[2]));
    if (argc == 4 && std::strcmp(argv[1], "--text-import") == 0)
        return textImportChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    const int rows = argc > 1 ? atoi(argv[1]) : 100000;
    QList<int> sizes;
    for (const QString &size : QString::fromLocal8Bit(argc > 2 ? argv[2] : "10,100").split(u','))
        sizes.append(size.toInt());
    databaseImport(rows);
    textImport(QFileInfo(QString::fromLocal8Bit(argv[0])).absoluteFilePath().toLocal8Bit(), sizes);
    return 0;
}
