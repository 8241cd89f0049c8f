// Record sets to XML and XML back into tables, on SQLite and on a private PostgreSQL cluster.
// Every figure comes from a fresh process, so no run reuses memory an earlier one touched:
// - record set -> XML (the plain form and the import wizard's field-map form), rows per second;
// - XML file -> table through the bulk loader and through the export walk, each next to the
//   engine's own bulk import of the same rows (sqlite3 ".import" of a CSV, psql "\copy"), the
//   two run in turns;
// and a large delimited text streamed. Medians with their ranges over the rounds.
//   bench_db [rows, default 100000] [text MB, default 100] [sqlite|postgres, default both]
//            [rounds, default 5]
// With BENCH_KEEP set the files stay behind, so that one step can be run and profiled alone:
//   bench_db --child toxml|toxml-map|walk|bulk sqlite <folder>/bench.db [<xsd>] [<xml>]
// Build it in a release build.
#include "bench/Pairs.h"
#include "bench/Timing.h"
#include "tests/db/DbFixtures.h"

#include "platform/db/DelimitedTextReader.h"
#include "platform/db/Query.h"
#include "platform/db/Tables.h"
#include "platform/db/ValueText.h"
#include "xmlutil/CXmlDom.h"
#include "xmlutil/data/DBUtil.h"
#include "xmlutil/data/HVRecordSetInfo.h"
#include "xmlutil/data/HVSQLXML.h"
#include "xmlutil/data/MapRecordSet.h"
#include "xmlutil/dom/HVXException.h"
#include "xmlutil/dom/HVXmlDom.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>

namespace {

using bench::median;
using bench::seconds;

const QString benchRole = QStringLiteral("bench");

// Bytes in use on the heap, in MB.
double heapMB()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

// VmRSS or VmHWM of this process, in MB.
double memoryMB(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field) + 1).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

// An engine as the children reach it: an SQLite file, or the cluster's socket folder.
db::ConnectionPtr openEngine(const QString &engine, const QString &target)
{
    if (engine == QLatin1String("sqlite"))
        return DBUtil::connectToMDB(target, QString(), QString());
    db::ServerLogin login;
    login.driver = QStringLiteral("QPSQL");
    login.host = target;
    login.port = PostgresCluster::port();
    login.user = login.password = login.database = benchRole;
    return db::Connection::openServer(login);
}

void makeSource(const db::ConnectionPtr &connection, int rows)
{
    const bool sqlite = connection->driverName() == QLatin1String("QSQLITE");
    if (!db::findTable(connection, QStringLiteral("src")).isEmpty())
        db::dropTable(connection, QStringLiteral("src"));
    db::execute(connection,
                QStringLiteral("CREATE TABLE src (id INTEGER, name TEXT, amount %1, qty INTEGER, code TEXT, note TEXT, "
                               "day TEXT, flag INTEGER, price %1, descr TEXT)")
                    .arg(sqlite ? QStringLiteral("REAL") : QStringLiteral("NUMERIC(12,2)")),
                QStringLiteral("source table"));
    const QString select = QStringLiteral(
        "SELECT n, 'name ' || n, n * 1.25, n % 97, 'C' || (n % 1000), 'a note with <markup> & text ' || n, "
        "'2024-01-01', n % 2, n / 3.0, 'description of row ' || n");
    const QString sql =
        sqlite ? QStringLiteral("WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < %1) "
                                "INSERT INTO src ")
                         .arg(rows)
                     + select + QStringLiteral(" FROM s")
               : QStringLiteral("INSERT INTO src ") + select
                     + QStringLiteral(" FROM generate_series(1, %1) AS n").arg(rows);
    db::Transaction transaction(connection);
    db::execute(connection, sql, QStringLiteral("source rows"));
    transaction.commit();
}

// The field map the import wizard builds with its defaults: every field an element, as text,
// on the last level.
dom::DocumentPtr defaultFieldMap(const QStringList &fields)
{
    dom::DocumentPtr map;
    HVXmlDom::CreateDOMDocument(map);
    const dom::ElementPtr root = map->createElement(QStringLiteral("RecordsetToXMLMap"));
    map->appendChild(root);
    for (const QString &field : fields) {
        const dom::ElementPtr entry = map->createElement(QStringLiteral("FieldMap"));
        entry->setAttribute(QStringLiteral("FieldName"), field);
        entry->setAttribute(QStringLiteral("XmlName"), field);
        entry->setAttribute(QStringLiteral("NodeType"), QStringLiteral("Element"));
        entry->setAttribute(QStringLiteral("ValueType"), QStringLiteral("Text"));
        entry->setAttribute(QStringLiteral("Level"), QStringLiteral("0"));
        root->appendChild(entry);
    }
    return map;
}

void writeCsv(const db::RecordSetPtr &records, const QString &path)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    QByteArray out = records->fieldNames().join(u',').toUtf8() + '\n';
    for (records->moveFirst(); !records->isEOF(); records->moveNext()) {
        for (int f = 0; f < records->fieldCount(); ++f) {
            if (f)
                out += ',';
            QString text = db::lexicalText(records->value(f));
            out += '"' + text.replace(QLatin1Char('"'), QStringLiteral("\"\"")).toUtf8() + '"';
        }
        out += '\n';
    }
    file.write(out);
    records->moveFirst();
}

// The files every round reads: the rows as XML, their schema, and as CSV.
struct Files
{
    QString xml, xsd, csv;
};

Files prepare(const db::ConnectionPtr &connection, const QString &engine, const QString &folder, int rows)
{
    makeSource(connection, rows);
    const Files files{folder + u'/' + engine + QStringLiteral(".xml"), folder + u'/' + engine + QStringLiteral(".xsd"),
                      folder + u'/' + engine + QStringLiteral(".csv")};
    const db::RecordSetPtr records = DBUtil::loadTable(connection, QStringLiteral("src"), 0);
    dom::DocumentPtr doc;
    HVXmlDom::CreateDOMDocument(doc);
    CXmlDom::CreateXMLFromRecordSet(doc, QStringLiteral("Data"), QStringLiteral("Row"), records, 1, 0);
    doc->save(files.xml);
    records->moveFirst();
    dom::DocumentPtr xsd;
    CXmlDom::CreateXSDFromRecordSet(xsd, QStringLiteral("Data"), QStringLiteral("Row"), records, 1);
    xsd->save(files.xsd);
    writeCsv(records, files.csv);
    return files;
}

// Wall and processor seconds of one step.
struct Step
{
    double wall = 0, cpu = 0;
};

Step timed(const std::function<void()> &body)
{
    Step step;
    step.wall = seconds([&] { step.cpu = bench::cpuSeconds(body); });
    return step;
}

// Child: the table read into a snapshot, then turned into XML. Prints the rows, the wall and
// processor seconds of both steps, and the heap each added in MB.
void childToXml(const db::ConnectionPtr &connection, bool fieldMap)
{
    const double start = heapMB();
    db::RecordSetPtr records;
    const Step read = timed([&] { records = DBUtil::loadTable(connection, QStringLiteral("src"), 0); });
    const double snapshot = heapMB();
    const dom::DocumentPtr map = fieldMap ? defaultFieldMap(records->fieldNames()) : dom::DocumentPtr();
    dom::DocumentPtr doc;
    const auto build = [&] {
        records->moveFirst();
        doc = dom::DocumentPtr();
        HVXmlDom::CreateDOMDocument(doc);
        return timed([&] {
            if (fieldMap)
                CXmlDom::CreateXMLFromRecordSet(doc, QStringLiteral("Data"), QStringLiteral("Row"), records, map, 0);
            else
                CXmlDom::CreateXMLFromRecordSet(doc, QStringLiteral("Data"), QStringLiteral("Row"), records, 1, 0);
        });
    };
    const Step toXml = build();
    const double document = heapMB() - snapshot;
    // Once more in the memory the first document gives back: what the work costs without the
    // machine's price for fresh memory.
    const Step again = build();
    std::printf("%lld %.6f %.6f %.6f %.6f %.1f %.1f %.6f\n", qlonglong(records->recordCount()), read.wall, read.cpu,
                toXml.wall, toXml.cpu, snapshot - start, document, again.wall);
}

// Child: blocks of the size of a DOM node, as many as make the given MB, in fresh memory: what
// any structure of that size costs this machine to make, whatever builds it.
void childFreshMemory(double megabytes)
{
    const size_t blocks = size_t(megabytes * 1024 * 1024 / 128);
    std::vector<char *> kept(blocks);
    const Step step = timed([&] {
        for (size_t i = 0; i < blocks; ++i) {
            kept[i] = static_cast<char *>(std::malloc(120));
            kept[i][0] = 1;
        }
    });
    std::printf("%.6f %.6f\n", step.wall, step.cpu);
    for (char *block : kept)
        std::free(block);
}

// Child: an XML file into one text table through the export walk, in one transaction.
void childWalk(const db::ConnectionPtr &connection, const QString &xmlPath)
{
    dom::DocumentPtr doc;
    HVXmlDom::CreateDOMDocument(doc);
    doc->load(xmlPath);
    const dom::ElementPtr first = HVXmlDom::GetFirstChildElement(doc->documentElement());
    QStringList names;
    for (dom::NodePtr child = first->firstChild(); child; child = child->nextSibling())
        names.append(child->nodeName());
    db::Transaction transaction(connection);
    DBUtil::CreateNewTable(connection, QStringLiteral("Row"), names, QString());
    MapRecordSet map;
    map.insert(new HVRecordSetInfo(DBUtil::CreateEmptyRecordSetFromTable(connection, QStringLiteral("Row")), {}),
               std::string("Row"));
    dom::NodePtr root = doc->documentElement();
    CXmlDom::WalkNodeForDBUpdate(root, 0, map, true, false, QString());
    map.clearAndDestroy();
    transaction.commit();
}

// Child: an XML file into its tables through the bulk loader (schema generated, one transaction).
void childBulk(const db::ConnectionPtr &connection, const QString &xsdPath, const QString &xmlPath)
{
    BulkLoaderPtr loader;
    HVSQLXML::CreateBulkLoadObject(loader);
    HVSQLXML::BulkLoadXmlFileIntoDB(loader, connection, xsdPath, xmlPath, true, false, QString());
}

int child(const QStringList &arguments)
{
    const QString what = arguments.value(0);
    if (what == QLatin1String("fresh-memory")) {
        childFreshMemory(arguments.value(1).toDouble());
        return 0;
    }
    const db::ConnectionPtr connection = openEngine(arguments.value(1), arguments.value(2));
    if (what == QLatin1String("toxml") || what == QLatin1String("toxml-map"))
        childToXml(connection, what == QLatin1String("toxml-map"));
    else if (what == QLatin1String("walk"))
        childWalk(connection, arguments.value(3));
    else if (what == QLatin1String("bulk"))
        childBulk(connection, arguments.value(3), arguments.value(4));
    else
        return 2;
    return 0;
}

QString range(const std::vector<double> &values, const char *format)
{
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    return QString::asprintf(format, median(values)) + QStringLiteral(" (") + QString::asprintf(format, *low)
           + QStringLiteral("-") + QString::asprintf(format, *high) + QLatin1Char(')');
}

std::vector<QByteArray> arguments(std::initializer_list<QString> list)
{
    std::vector<QByteArray> out;
    for (const QString &argument : list)
        out.push_back(argument.toLocal8Bit());
    return out;
}

// Record set -> XML in fresh processes, one form at a time, then the cost of fresh memory on
// this machine for as much as the document took.
void reportToXml(const QString &engine, const QString &target, int rounds)
{
    const QString self = QCoreApplication::applicationFilePath();
    double documentMB = 0;
    double rowCount = 0;
    for (const QString &form : {QStringLiteral("toxml"), QStringLiteral("toxml-map")}) {
        std::vector<double> wall, cpu, readWall, heap, domHeap, reused;
        for (int round = 0; round < rounds; ++round) {
            const QStringList printed =
                bench::run(arguments({self, QStringLiteral("--child"), form, engine, target})).printed.split(u' ');
            rowCount = printed.value(0).toDouble();
            readWall.push_back(rowCount / printed.value(1).toDouble());
            wall.push_back(rowCount / printed.value(3).toDouble());
            cpu.push_back(rowCount / printed.value(4).toDouble());
            heap.push_back(printed.value(5).toDouble());
            domHeap.push_back(printed.value(6).toDouble());
            reused.push_back(rowCount / printed.value(7).toDouble());
        }
        documentMB = median(domHeap);
        std::printf("  snapshot -> XML, %-9s %s rows/s, processor time %s rows/s; document %.0f MB (%.2f KB a row)\n",
                    form == QLatin1String("toxml") ? "plain" : "field map", qPrintable(range(wall, "%.0f")),
                    qPrintable(range(cpu, "%.0f")), documentMB, documentMB * 1024 / rowCount);
        std::printf("    again in memory given back %s rows/s\n", qPrintable(range(reused, "%.0f")));
        std::printf("  table -> snapshot          %s rows/s; snapshot %.0f MB\n", qPrintable(range(readWall, "%.0f")),
                    median(heap));
    }
    std::vector<double> rate;
    for (int round = 0; round < rounds; ++round) {
        const QStringList printed = bench::run(arguments({self, QStringLiteral("--child"),
                                                          QStringLiteral("fresh-memory"), QString::number(documentMB)}))
                                        .printed.split(u' ');
        rate.push_back(documentMB / printed.value(0).toDouble());
    }
    std::printf("  fresh memory on this machine %s MB/s (node-sized blocks): at most %.0f rows/s at that size a row\n",
                qPrintable(range(rate, "%.0f")), median(rate) / documentMB * rowCount);
}

void reportPaired(const char *label, const std::vector<QByteArray> &ours, const std::vector<QByteArray> &theirs,
                  int rounds)
{
    const bench::Paired pair = bench::paired(ours, theirs, rounds);
    std::printf("  %-26s %6.3f s, engine %6.3f s: %.2fx (%.2f-%.2f) of the engine\n", label, pair.ours.seconds,
                pair.theirs.seconds, pair.time.median, pair.time.low, pair.time.high);
}

void benchEngine(const QString &engine, const QString &target, const db::ConnectionPtr &connection, int rows,
                 const QString &folder, int rounds, const std::vector<QByteArray> &engineImport)
{
    const Files files = prepare(connection, engine, folder, rows);
    std::printf("%-8s %d rows x 10 columns, XML %.1f MB, medians (ranges) of %d fresh processes\n", qPrintable(engine),
                rows, QFileInfo(files.xml).size() / 1e6, rounds);
    reportToXml(engine, target, rounds);
    const QString self = QCoreApplication::applicationFilePath();
    reportPaired(
        "XML file -> table (bulk)",
        arguments({self, QStringLiteral("--child"), QStringLiteral("bulk"), engine, target, files.xsd, files.xml}),
        engineImport, rounds);
    reportPaired("XML file -> table (walk)",
                 arguments({self, QStringLiteral("--child"), QStringLiteral("walk"), engine, target, files.xml}),
                 engineImport, rounds);
}

void benchText(const QString &folder, int megabytes)
{
    const QString path = folder + QStringLiteral("/big.csv");
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        const QByteArray line(
            "12345,\"quoted, with \"\"quotes\"\" and\na line break\",3.25,plain text field,\xc3\xa9t\xc3\xa9\n");
        QByteArray chunk;
        while (chunk.size() < 1 << 20)
            chunk += line;
        for (int i = 0; i < megabytes; ++i)
            file.write(chunk);
    }
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const double peakBefore = memoryMB("VmHWM:");
    const double rssBefore = memoryMB("VmRSS:");
    qint64 records = 0;
    const double time = seconds([&] {
        db::DelimitedTextReader reader(file, QLatin1Char(','));
        std::vector<QVariant> fields;
        while (reader.readRecord(fields))
            ++records;
    });
    std::printf("text     %d MB, %lld records streamed in %.2f s (%.0f MB/s); RSS %+.1f MB, peak %+.1f MB\n", megabytes,
                records, time, megabytes / time, memoryMB("VmRSS:") - rssBefore, memoryMB("VmHWM:") - peakBefore);
}

void benchSqlite(const QTemporaryDir &folder, int rows, int rounds)
{
    const QString path = folder.filePath(QStringLiteral("bench.db"));
    const QString csv = folder.filePath(QStringLiteral("sqlite.csv"));
    benchEngine(
        QStringLiteral("sqlite"), path, DBUtil::connectToMDB(path, QString(), QString()), rows, folder.path(), rounds,
        arguments({QStringLiteral("sqlite3"), path, QStringLiteral("DROP TABLE IF EXISTS imported"),
                   QStringLiteral(".mode csv"), QStringLiteral(".import ") + csv + QStringLiteral(" imported")}));
}

int benchPostgres(const QTemporaryDir &folder, int rows, int rounds)
{
    PostgresCluster cluster;
    if (!cluster.isRunning()) {
        std::fprintf(stderr, "PostgreSQL: %s\n", qPrintable(cluster.error()));
        return 1;
    }
    cluster.addLogin(benchRole, benchRole);
    qputenv("PGPASSWORD", benchRole.toUtf8());
    const QString target = cluster.socketFolder();
    const db::ConnectionPtr connection = openEngine(QStringLiteral("postgres"), target);
    db::createTextTable(connection, QStringLiteral("imported"),
                        {"id", "name", "amount", "qty", "code", "note", "day", "flag", "price", "descr"}, QString());
    const QString csv = folder.filePath(QStringLiteral("postgres.csv"));
    benchEngine(QStringLiteral("postgres"), target, connection, rows, folder.path(), rounds,
                arguments({QStringLiteral("psql"), QStringLiteral("-h"), target, QStringLiteral("-p"),
                           QString::number(PostgresCluster::port()), QStringLiteral("-U"), benchRole,
                           QStringLiteral("-d"), benchRole, QStringLiteral("-q"), QStringLiteral("-c"),
                           QStringLiteral("TRUNCATE imported"), QStringLiteral("-c"),
                           QStringLiteral("\\copy imported FROM '%1' WITH (FORMAT csv, HEADER)").arg(csv)}));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    try {
        if (argc > 1 && qstrcmp(argv[1], "--child") == 0)
            return child(app.arguments().mid(2));
        const int rows = argc > 1 ? std::atoi(argv[1]) : 100000;
        const int megabytes = argc > 2 ? std::atoi(argv[2]) : 100;
        const QString only = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
        const int rounds = argc > 4 ? std::atoi(argv[4]) : 5;
        QTemporaryDir folder;
        if (!qEnvironmentVariableIsEmpty("BENCH_KEEP")) {
            folder.setAutoRemove(false);
            std::fprintf(stderr, "files kept in %s\n", qPrintable(folder.path()));
        }
        if (megabytes > 0)
            benchText(folder.path(), megabytes);
        if (only.isEmpty() || only == QLatin1String("sqlite"))
            benchSqlite(folder, rows, rounds);
        if (only.isEmpty() || only == QLatin1String("postgres"))
            return benchPostgres(folder, rows, rounds);
    } catch (const HVXException &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.getMessage()));
        return 1;
    } catch (const dom::ComError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
    return 0;
}
