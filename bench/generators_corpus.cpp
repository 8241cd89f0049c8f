// Runs the DTD conversion and the sample generators on public DTDs and schemas that Debian
// packages install and judges every product with xmllint:
//   - DTD to XSD: the schema converted from the DTD must accept valid documents of the DTD
//     (tests/data/corpus), side by side with trang's conversion when trang is installed;
//   - sample from a DTD: valid against its DTD, and against the converted schema;
//   - sample from a schema: valid against its schema; the map document of the schema turns into a
//     stylesheet.
// Usage: bench_generators_corpus [folder for the products]
#include "tests/support/TestPaths.h"
#include "xmlutil/CXmlDom.h"
#include "xmlutil/dom/HVXException.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

// These constants are initialised in the order written, and the later ones are built from the
// earlier, so the order has to stay.
const QString corpus = QStringLiteral(LEXARA_TEST_DATA "/corpus/");
const QString w3c = QStringLiteral("/usr/share/xml/w3c-sgml-lib/schema/dtd/");
const QString xhtmlModules = w3c + QStringLiteral("REC-xhtml-modularization-20100729/");
const QStringList xhtmlEntities = {xhtmlModules + QStringLiteral("xhtml-lat1.ent"),
                                   xhtmlModules + QStringLiteral("xhtml-symbol.ent"),
                                   xhtmlModules + QStringLiteral("xhtml-special.ent")};

// One DTD to judge. Without documents the conversion is skipped for both converters and only the
// sample is made.
struct DtdRow
{
    // Heads the printed lines in a column of 22 characters and, with underscores for spaces,
    // begins the names of the product files, so no two rows may share it.
    const char *name;
    QString dtd;
    QStringList documents;
    // Files the DTD reads through the XML catalogs, which trang cannot read here: they are put
    // beside a copy of the DTD for it.
    QStringList besides = {};
};

struct SchemaRow
{
    // Used as in DtdRow, and for the same folder, so it must differ from the names there too.
    const char *name;
    QString schema;
};

// xmllint's verdict: empty when it accepts, else its first complaint.
QString xmllint(const QStringList &arguments)
{
    QProcess process;
    // --nonet keeps xmllint off the network, so imports resolve from local files and the catalogs
    // or not at all.
    process.start(QStringLiteral("xmllint"),
                  QStringList{QStringLiteral("--noout"), QStringLiteral("--nonet")} + arguments);
    // Waits up to five minutes. A process that could not be started ends here as well, with the
    // same text.
    if (!process.waitForFinished(300000))
        return QStringLiteral("xmllint did not finish");
    // The exit code alone decides: a document that only draws warnings is accepted, whatever was
    // printed.
    if (process.exitCode() == 0)
        return QString();
    const QStringList lines = QString::fromUtf8(process.readAllStandardError()).split(QLatin1Char('\n'));
    // Other output can come before the complaint, so the first line that reads like one is chosen,
    // put on a single line and cut to 160 characters for the report. If none does, the first line
    // printed stands in.
    for (const QString &line : lines)
        if (line.contains(QLatin1String("error")) || line.contains(QLatin1String("fails")))
            return line.simplified().left(160);
    return lines.value(0).left(160);
}

bool write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // True only when the file opened and took all the bytes. It is closed on return, so xmllint
    // can read it at once.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

long elementsOf(const dom::NodePtr &node)
{
    // A document node counts as 0 and passes on the sum of its children, so a whole document can
    // be given. An element a holding an element b and some text gives 2. The recursion goes as
    // deep as the tree.
    long count = node->nodeType() == dom::NODE_ELEMENT ? 1 : 0;
    for (dom::NodePtr child = node->firstChild(); child; child = child->nextSibling())
        count += elementsOf(child);
    return count;
}

// Runs work, printing what it raised; true when it returned.
bool attempt(const std::function<void()> &work, QString &failure, double &ms)
{
    // The caller must pass an empty failure, since text left from an earlier call would make a
    // successful one return false. Only HVXException is caught; others pass through. The time is
    // set on failure too.
    QElapsedTimer timer;
    timer.start();
    try {
        work();
    } catch (const HVXException &e) {
        failure = e.getMessage().simplified().left(160);
    }
    ms = timer.nsecsElapsed() / 1e6;
    return failure.isEmpty();
}

// How many documents the schema accepts, with the first complaint.
QString judgeDocuments(const QString &schema, const QStringList &documents)
{
    // Each document gets an xmllint process of its own, so one that fails does not hide the
    // others. The result reads like "2 of 3  (a.xml: ...)", with the bracket left out when all are
    // valid.
    int valid = 0;
    QString first;
    for (const QString &document : documents) {
        const QString verdict = xmllint({QStringLiteral("--schema"), schema, document});
        if (verdict.isEmpty())
            ++valid;
        else if (first.isEmpty())
            first = QFileInfo(document).fileName() + QStringLiteral(": ") + verdict;
    }
    // The complaint goes in last, so a percent sign in it cannot be taken for a marker by a later
    // arg().
    return QStringLiteral("%1 of %2%3")
        .arg(valid)
        .arg(documents.size())
        .arg(first.isEmpty() ? QString() : QStringLiteral("  (") + first + QLatin1Char(')'));
}

// Converts the DTD and judges the schema by the listed documents, lets trang do the same, then
// makes a sample. The steps meet in the file named by ours: the conversion writes it and the check
// of the sample reads it.
void dtdRow(const DtdRow &row, const QString &out, bool haveTrang)
{
    // For the row "DocBook 4.5" this is DocBook_4.5 in the product folder.
    const QString base =
        out + QLatin1Char('/') + QString::fromLatin1(row.name).replace(QLatin1Char(' '), QLatin1Char('_'));
    QString failure;
    double ms = 0;
    const QString ours = base + QStringLiteral(".xsd");
    if (!row.documents.isEmpty()) {
        dom::DocumentPtr schema;
        // The schema is written only if the conversion returned, since the second half of the
        // condition is not reached otherwise. The time covers the conversion alone, not the
        // writing.
        if (attempt([&] { CXmlDom::ConvertDtdToXSDSchema(row.dtd, schema, true); }, failure, ms)
            && write(ours, schema->saveBytes()))
            std::printf("%-22s DTD to XSD    ours  %8.1f ms  documents valid: %s\n", row.name, ms,
                        qPrintable(judgeDocuments(ours, row.documents)));
        else
            std::printf("%-22s DTD to XSD    ours  failed: %s\n", row.name, qPrintable(failure));
        if (haveTrang) {
            // trang may write further schema files beside the one it is asked for, one for each
            // other namespace, so it gets a folder of its own.
            const QString folder = base + QStringLiteral("-trang");
            QDir().mkpath(folder);
            const QString theirs = folder + QStringLiteral("/schema.xsd");
            QString input = row.dtd;
            if (!row.besides.isEmpty()) {
                // The DTD is copied under its own file name and the files it reads go next to it.
                // QFile::copy does not replace a file that is already there.
                input = folder + QLatin1Char('/') + QFileInfo(row.dtd).fileName();
                QFile::copy(row.dtd, input);
                for (const QString &file : row.besides)
                    QFile::copy(file, folder + QLatin1Char('/') + QFileInfo(file).fileName());
            }
            // Started after the copying, which is not part of the conversion. Unlike our time,
            // which is taken inside this process, trang's includes the start of its own.
            QElapsedTimer timer;
            timer.start();
            QProcess trang;
            trang.start(QStringLiteral("trang"), {QStringLiteral("-I"), QStringLiteral("dtd"), QStringLiteral("-O"),
                                                  QStringLiteral("xsd"), input, theirs});
            trang.waitForFinished(300000);
            const double trangMs = timer.nsecsElapsed() / 1e6;
            if (trang.exitCode() == 0 && QFile::exists(theirs))
                std::printf("%-22s DTD to XSD    trang %8.1f ms  documents valid: %s\n", row.name, trangMs,
                            qPrintable(judgeDocuments(theirs, row.documents)));
            else
                std::printf("%-22s DTD to XSD    trang failed: %s\n", row.name,
                            qPrintable(QString::fromUtf8(trang.readAllStandardError()).simplified().left(160)));
        }
    }
    // The conversion may have left its message here, and attempt() would take that for a failure
    // of the sample.
    failure.clear();
    dom::DocumentPtr sample;
    // Without a sample there is nothing to validate, so the row ends here.
    if (!attempt([&] { CXmlDom::CreateXMLFromDTD(row.dtd, sample, nullptr, true); }, failure, ms)) {
        std::printf("%-22s sample        failed: %s\n", row.name, qPrintable(failure));
        return;
    }
    const QString samplePath = base + QStringLiteral("-sample.xml");
    write(samplePath, sample->saveBytes());
    // --dtdvalid checks against the DTD given here, whatever DOCTYPE the sample carries.
    const QString againstDtd = xmllint({QStringLiteral("--dtdvalid"), row.dtd, samplePath});
    // A dash stands for "not judged", when no converted schema exists. It is not empty, so it is
    // printed as it is and not as "valid".
    const QString againstOurs =
        QFile::exists(ours) ? xmllint({QStringLiteral("--schema"), ours, samplePath}) : QStringLiteral("-");
    std::printf("%-22s sample        %8.1f ms  %5ld elements  DTD: %s  converted XSD: %s\n", row.name, ms,
                elementsOf(sample), againstDtd.isEmpty() ? "valid" : qPrintable(againstDtd),
                againstOurs.isEmpty() ? "valid" : qPrintable(againstOurs));
}

// The sample and the map are two separate trials on one schema: when the sample fails, the map is
// still made and reported.
void schemaRow(const SchemaRow &row, const QString &out)
{
    const QString base =
        out + QLatin1Char('/') + QString::fromLatin1(row.name).replace(QLatin1Char(' '), QLatin1Char('_'));
    QString failure;
    double ms = 0;
    dom::DocumentPtr sample;
    if (attempt([&] { CXmlDom::GenerateXMLFromXsdUsingSOM(row.schema, sample, true); }, failure, ms)) {
        const QString samplePath = base + QStringLiteral("-sample.xml");
        write(samplePath, sample->saveBytes());
        // The sample is judged by the very schema it was generated from, so a complaint points at
        // the generator.
        const QString verdict = xmllint({QStringLiteral("--schema"), row.schema, samplePath});
        std::printf("%-22s sample        %8.1f ms  %5ld elements  %s\n", row.name, ms, elementsOf(sample),
                    verdict.isEmpty() ? "valid" : qPrintable(verdict));
    } else {
        std::printf("%-22s sample        failed: %s\n", row.name, qPrintable(failure));
    }
    // Cleared for the second trial, so that a failed sample is not reported again as a failed map.
    failure.clear();
    dom::DocumentPtr map;
    dom::DocumentPtr stylesheet;
    // Both steps share one trial because the second needs the map of the first; the time is their
    // sum. The map is declared outside, so its elements can still be counted when only the
    // stylesheet step fails, and a map that was never made counts as 0.
    const bool made = attempt(
        [&] {
            CXmlDom::GenerateMapDOMFromXsdUsingSOM(row.schema, map);
            CXmlDom::ConvertMapDomToXSLT(map, stylesheet);
        },
        failure, ms);
    // "converted" means that both calls returned; the stylesheet itself is neither written nor
    // run.
    std::printf("%-22s map to XSLT   %8.1f ms  %5ld map elements  %s\n", row.name, ms, map ? elementsOf(map) : 0,
                made ? "converted" : qPrintable(failure));
}

QStringList corpusFiles(const QStringList &names)
{
    QStringList paths;
    for (const QString &name : names)
        paths << corpus + name;
    return paths;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    // The SAML schemas import xmldsig and xenc from their public addresses; the catalog names the
    // copies xmltooling-schemas installs.
    qputenv("XML_CATALOG_FILES", LEXARA_TEST_DATA "/catalogs/security-schemas.xml");
    // Without an argument the products go into this folder, which is deleted with its content when
    // main returns. Naming a folder keeps them.
    QTemporaryDir temporary;
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporary.path();
    QDir().mkpath(out);
    // Looked up once for all rows. Without trang only its lines are missing from the report.
    const bool haveTrang = !QStandardPaths::findExecutable(QStringLiteral("trang")).isEmpty();

    // The installed configuration files of fontconfig serve as the valid documents of its DTD, so
    // their number depends on the machine.
    QStringList fontconfig = QDir(QStringLiteral("/etc/fonts/conf.d")).entryList({QStringLiteral("*.conf")});
    // entryList() gives bare file names, so the folder is put before each. The main file is added
    // after this loop because its path is already complete.
    for (QString &name : fontconfig)
        name.prepend(QStringLiteral("/etc/fonts/conf.d/"));
    fontconfig.prepend(QStringLiteral("/etc/fonts/fonts.conf"));
    // Rows that end after their documents leave besides empty, and trang then reads the DTD in its
    // installed place.
    const std::vector<DtdRow> dtds = {
        {"XHTML 1.0 strict", w3c + QStringLiteral("REC-xhtml1-20020801/xhtml1-strict.dtd"),
         corpusFiles({QStringLiteral("xhtml1-strict.xhtml")}), xhtmlEntities},
        {"XHTML 1.0 transitional", w3c + QStringLiteral("REC-xhtml1-20020801/xhtml1-transitional.dtd"),
         corpusFiles({QStringLiteral("xhtml1-transitional.xhtml")}), xhtmlEntities},
        {"XHTML 1.0 frameset", w3c + QStringLiteral("REC-xhtml1-20020801/xhtml1-frameset.dtd"),
         corpusFiles({QStringLiteral("xhtml1-frameset.xhtml")}), xhtmlEntities},
        {"DocBook 4.5", QStringLiteral("/usr/share/xml/docbook/schema/dtd/4.5/docbookx.dtd"),
         corpusFiles({QStringLiteral("docbook45-book.xml"), QStringLiteral("docbook45-article.xml")})
             << QStringLiteral("/usr/share/doc/docbook-xml/examples/test-4.5.xml")},
        {"MathML 2", w3c + QStringLiteral("XX-MathML2-20031104/mathml2.dtd"),
         corpusFiles({QStringLiteral("mathml2.mml")})},
        {"SVG 1.1", w3c + QStringLiteral("REC-SVG11-20110816/svg11.dtd"), corpusFiles({QStringLiteral("svg11.svg")})},
        {"fontconfig", QStringLiteral("/usr/share/xml/fontconfig/fonts.dtd"), fontconfig},
    };
    const std::vector<SchemaRow> schemas = {
        {"SAML assertion", QStringLiteral("/usr/share/xml/opensaml/saml-schema-assertion-2.0.xsd")},
        {"SAML metadata", QStringLiteral("/usr/share/xml/opensaml/saml-schema-metadata-2.0.xsd")},
        {"xmldsig", QStringLiteral("/usr/share/xml/xmltooling/xmldsig-core-schema.xsd")},
        {"xenc", QStringLiteral("/usr/share/xml/xmltooling/xenc-schema.xsd")},
        {"DocBook 5", QStringLiteral("/usr/share/xml/docbook/schema/xsd/5.0/docbook.xsd")},
    };
    // A DTD whose package is not installed is passed over without a line in the report; the
    // schemas below are treated alike.
    for (const DtdRow &row : dtds)
        if (QFile::exists(row.dtd))
            dtdRow(row, out, haveTrang);
    for (const SchemaRow &row : schemas)
        if (QFile::exists(row.schema))
            schemaRow(row, out);
    // The verdicts are there to be read: a failed row does not change the exit status.
    return 0;
}
