// Record sets to XML and XML back into tables, on SQLite and on a private PostgreSQL cluster,
// next to the engines' own bulk imports (sqlite3 ".import" of a CSV, psql "\copy") on the same
// rows, alternating; memory at two sizes; a large delimited text streamed.
//   bench_db [rows, default 100000] [text MB, default 100] [sqlite|postgres, default both]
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
#include <QElapsedTimer>
#include <QStandardPaths>
#include <algorithm>
#include <cstdio>
#include <malloc.h>

namespace {

using bench::median;
using bench::seconds;

const int columns = 10;

// Bytes in use on the heap, in MB (unlike RSS, not hidden by memory freed earlier and reused).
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

QString sourceRowsSql(bool sqlite, int rows)
{
    const QString select = QStringLiteral(
        "SELECT n, 'name ' || n, n * 1.25, n %% 97, 'C' || (n %% 1000), 'a note with <markup> & text ' || n, "
        "'2024-01-01', n %% 2, n / 3.0, 'description of row ' || n");
    return sqlite
               ? QStringLiteral("WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < %1) "
                                "INSERT INTO src ")
                         .arg(rows)
                     + QString(select).replace(QStringLiteral("%%"), QStringLiteral("%")) + QStringLiteral(" FROM s")
               : QStringLiteral("INSERT INTO src ") + QString(select).replace(QStringLiteral("%%"), QStringLiteral("%"))
                     + QStringLiteral(" FROM generate_series(1, %1) AS n").arg(rows);
}

void makeSource(const db::ConnectionPtr &connection, int rows)
{
    const bool sqlite = connection->driverName() == QLatin1String("QSQLITE");
    if (!db::findTable(connection, QStringLiteral("src")).isEmpty())
        db::dropTable(connection, QStringLiteral("src"));
    db::execute(connection,
                QStringLiteral("CREATE TABLE src (id INTEGER, name TEXT, amount %1, qty INTEGER, code TEXT, note TEXT, "
                               "day TEXT, flag INTEGER, price %1, descr TEXT)")
                    .arg(sqlite ? QStringLiteral("REAL") : QStringLiteral("DOUBLE PRECISION")),
                QStringLiteral("source table"));
    db::Transaction transaction(connection);
    db::execute(connection, sourceRowsSql(sqlite, rows), QStringLiteral("source rows"));
    transaction.commit();
}

void writeCsv(const db::RecordSetPtr &records, const QString &path)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    QByteArray out;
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

bool runTool(const QString &program, const QStringList &arguments, const QByteArray &input,
             const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(-1);
    if (process.exitCode() != 0)
        std::fprintf(stderr, "%s: %s\n", qPrintable(program), process.readAllStandardError().constData());
    return process.exitCode() == 0;
}

// XML file -> DOM -> one text table through the export walk, in one transaction.
void walkIntoTable(const db::ConnectionPtr &connection, const QString &xmlPath, const QStringList &names)
{
    dom::DocumentPtr doc;
    HVXmlDom::CreateDOMDocument(doc);
    doc->load(xmlPath);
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

void benchEngine(const QString &label, const db::ConnectionPtr &connection, int rows, const QString &folder,
                 const std::function<bool(const QString &csv)> &engineImport)
{
    makeSource(connection, rows);
    // Memory at half the rows and at all of them: snapshot plus document.
    double half = 0;
    double cold = 0;
    {
        const double before = heapMB();
        const db::RecordSetPtr records = DBUtil::loadTable(connection, QStringLiteral("src"), rows / 2);
        dom::DocumentPtr doc;
        HVXmlDom::CreateDOMDocument(doc);
        cold = seconds([&] {
            CXmlDom::CreateXMLFromRecordSet(doc, QStringLiteral("Data"), QStringLiteral("Row"), records, 1, 0);
        });
        half = heapMB() - before;
    }
    const double before = heapMB();
    db::RecordSetPtr records;
    const double read = seconds([&] { records = DBUtil::loadTable(connection, QStringLiteral("src"), 0); });
    dom::DocumentPtr doc;
    HVXmlDom::CreateDOMDocument(doc);
    const double toXml = seconds(
        [&] { CXmlDom::CreateXMLFromRecordSet(doc, QStringLiteral("Data"), QStringLiteral("Row"), records, 1, 0); });
    const double full = heapMB() - before;
    const QString xmlPath = folder + QStringLiteral("/") + label + QStringLiteral(".xml");
    const double save = seconds([&] { doc->save(xmlPath); });
    records->moveFirst();
    dom::DocumentPtr xsd;
    CXmlDom::CreateXSDFromRecordSet(xsd, QStringLiteral("Data"), QStringLiteral("Row"), records, 1);
    const QString xsdPath = folder + QStringLiteral("/") + label + QStringLiteral(".xsd");
    xsd->save(xsdPath);
    const QString csvPath = folder + QStringLiteral("/") + label + QStringLiteral(".csv");
    writeCsv(records, csvPath);
    const QStringList names = records->fieldNames();
    doc = dom::DocumentPtr();

    std::vector<double> walk, bulk, engine, parse;
    for (int round = 0; round < 3; ++round) {
        parse.push_back(seconds([&] {
            dom::DocumentPtr loaded;
            HVXmlDom::CreateDOMDocument(loaded);
            loaded->load(xmlPath);
        }));
        walk.push_back(seconds([&] { walkIntoTable(connection, xmlPath, names); }));
        engine.push_back(seconds([&] {
            if (!engineImport(csvPath))
                std::fprintf(stderr, "engine import failed\n");
        }));
        bulk.push_back(seconds([&] {
            BulkLoaderPtr loader;
            HVSQLXML::CreateBulkLoadObject(loader);
            HVSQLXML::BulkLoadXmlFileIntoDB(loader, connection, xsdPath, xmlPath, true, false, QString());
        }));
    }
    std::printf("%-8s rows %d x %d columns, XML %.1f MB\n", qPrintable(label), rows, columns,
                QFileInfo(xmlPath).size() / 1e6);
    std::printf("  table -> snapshot          %6.3f s  (%8.0f rows/s)\n", read, rows / read);
    std::printf("  snapshot -> XML            %6.3f s  (%8.0f rows/s)   save %.3f s; first run (%d rows, fresh "
                "memory) %.0f rows/s\n",
                toXml, rows / toXml, save, rows / 2, rows / 2 / cold);
    std::printf("  heap, snapshot + DOM       %6.1f MB at %d rows, %6.1f MB at %d rows\n", half, rows / 2, full, rows);
    std::printf("  XML file -> DOM (parse)    %6.3f s  median of 3\n", median(parse));
    std::printf("  XML file -> table (walk)   %6.3f s  median of 3, parse included\n", median(walk));
    std::printf("  XML file -> table (bulk)   %6.3f s  median of 3, parse included\n", median(bulk));
    std::printf("  engine CSV import          %6.3f s  median of 3  -> walk %.2fx, bulk %.2fx of the engine\n",
                median(engine), median(walk) / median(engine), median(bulk) / median(engine));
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

void benchSqlite(const QTemporaryDir &folder, int rows)
{
    const QString sqlitePath = folder.filePath(QStringLiteral("bench.db"));
    const db::ConnectionPtr sqlite = DBUtil::connectToMDB(sqlitePath, QString(), QString());
    benchEngine(QStringLiteral("sqlite"), sqlite, rows, folder.path(), [&](const QString &csv) {
        if (!db::findTable(sqlite, QStringLiteral("imported")).isEmpty())
            db::dropTable(sqlite, QStringLiteral("imported"));
        db::createTextTable(sqlite, QStringLiteral("imported"),
                            {"c0", "c1", "c2", "c3", "c4", "c5", "c6", "c7", "c8", "c9"}, QString());
        return runTool(QStringLiteral("sqlite3"), {sqlitePath},
                       QStringLiteral(".mode csv\n.import %1 imported\n").arg(csv).toUtf8());
    });
}

int benchPostgres(const QTemporaryDir &folder, int rows)
{
    PostgresCluster cluster;
    if (!cluster.isRunning()) {
        std::fprintf(stderr, "PostgreSQL: %s\n", qPrintable(cluster.error()));
        return 1;
    }
    cluster.addLogin(QStringLiteral("bench"), QStringLiteral("bench"));
    const db::ConnectionPtr postgres = db::Connection::openServer(
        cluster.login(QStringLiteral("bench"), QStringLiteral("bench"), QStringLiteral("bench")));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PGPASSWORD"), QStringLiteral("bench"));
    benchEngine(QStringLiteral("postgres"), postgres, rows, folder.path(), [&](const QString &csv) {
        if (!db::findTable(postgres, QStringLiteral("imported")).isEmpty())
            db::dropTable(postgres, QStringLiteral("imported"));
        db::createTextTable(postgres, QStringLiteral("imported"),
                            {"c0", "c1", "c2", "c3", "c4", "c5", "c6", "c7", "c8", "c9"}, QString());
        return runTool(QStringLiteral("psql"),
                       {QStringLiteral("-h"), cluster.socketFolder(), QStringLiteral("-p"),
                        QString::number(cluster.port()), QStringLiteral("-U"), QStringLiteral("bench"),
                        QStringLiteral("-d"), QStringLiteral("bench"), QStringLiteral("-q"), QStringLiteral("-c"),
                        QStringLiteral("\\copy imported FROM '%1' WITH (FORMAT csv)").arg(csv)},
                       QByteArray(), environment);
    });
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int megabytes = argc > 2 ? std::atoi(argv[2]) : 100;
    const QString only = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    QTemporaryDir folder;
    try {
        benchText(folder.path(), megabytes);

        if (only.isEmpty() || only == QLatin1String("sqlite"))
            benchSqlite(folder, rows);
        if (only.isEmpty() || only == QLatin1String("postgres"))
            return benchPostgres(folder, rows);
    } catch (const HVXException &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.getMessage()));
        return 1;
    } catch (const dom::ComError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
    return 0;
}
