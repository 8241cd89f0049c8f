// The database import wizard driven through its pages against the engine's own record set to
// XML on the same rows (the wizard should add little of its own), and the text import
// wizard's peak memory on a large delimited file.
//   bench_wizards [rows, default 100000] [text MB, default 100]
#include "app/preferences/LexaraPreferences.h"
#include "bench/Timing.h"
#include "platform/db/Tables.h"
#include "tools/database/DatabaseImportWizard.h"
#include "tools/text/TextImportWizard.h"
#include "tools/wizard/ImportLastPage.h"
#include "xmlutil/CXmlDom.h"
#include "xmlutil/data/DBUtil.h"
#include "xmlutil/dom/HVXmlDom.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using bench::median;
using bench::seconds;

double peakMB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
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

double wizardSeconds(const db::ConnectionPtr &connection, int rows)
{
    return seconds([&] {
        CDatabaseImportWizard wizard(QStringLiteral("Import"), nullptr, 1, nullptr);
        wizard.SetConnection(connection);
        wizard.setOutput({[](const dom::DocumentPtr &, const QString &) {}, QStringLiteral("/tmp")});
        wizard.start();
        wizard.page2()->maximumRecords()->setText(QString::number(rows));
        wizard.page2()->chooseTable();
        wizard.next();
        wizard.next();
        wizard.next();
        wizard.next();
        wizard.lastPage()->createXsd()->setChecked(false);
        wizard.lastPage()->createXsl()->setChecked(false);
        wizard.finish();
    });
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rows = argc > 1 ? atoi(argv[1]) : 100000;
    const int textMB = argc > 2 ? atoi(argv[2]) : 100;
    QTemporaryDir folder;

    const db::ConnectionPtr connection = db::Connection::openSqlite(folder.filePath(QStringLiteral("b.db")), true);
    makeRows(connection, rows);
    std::vector<double> engine;
    std::vector<double> wizard;
    for (int round = 0; round < 3; ++round) {
        engine.push_back(engineSeconds(connection, rows));
        wizard.push_back(wizardSeconds(connection, rows));
    }
    std::printf("database import, %d rows: engine %.3f s, wizard %.3f s, ratio %.2f (target <= 1.5)\n", rows,
                median(engine), median(wizard), median(wizard) / median(engine));

    const QString text = folder.filePath(QStringLiteral("big.csv"));
    {
        QFile out(text);
        out.open(QIODevice::WriteOnly);
        out.write("id,name,amount,note\n");
        const QByteArray line = ",some name,12.5,a line of delimited text to fill the file\n";
        for (qint64 n = 1; out.size() < qint64(textMB) * 1024 * 1024; ++n)
            out.write(QByteArray::number(n) + line);
    }
    const double before = peakMB();
    CLexaraPreferences preferences;
    CTextImportWizard textWizard(QStringLiteral("Import Text File"), nullptr, 0, preferences);
    textWizard.start();
    textWizard.page1()->path()->setText(text);
    const double read = seconds([&] { textWizard.next(); });
    std::printf("text import, %d MB: page 1 read in %.2f s; peak memory %.0f MB before, %.0f MB after\n", textMB, read,
                before, peakMB());
    return 0;
}
