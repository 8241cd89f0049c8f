// Reads every DTD (module, entity set) under the given folders (default /usr/share/xml) with our DTD parser and with
// xmllint, which loads it as the external subset of a one-element document, and prints the
// counts of each outcome and the DTDs the two judge differently with our error. A document
// given (any other file) is judged by the DTD its DOCTYPE gives it, as the editor reads it.
//   bench_dtd_acceptance [--jobs N] [FOLDER, DTD or DOCUMENT...]
// Both read through the system's XML catalogs and neither goes to the network.
#include "documents/DoctypeDtd.h"
#include "platform/dom/Document.h"
#include "platform/dtdparser/DTDParseException.h"
#include "platform/dtdparser/Parser.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

// DTDs and the modules and entity sets they are made of.
const QStringList dtdPatterns = {QStringLiteral("*.dtd"), QStringLiteral("*.mod"), QStringLiteral("*.ent")};

QStringList dtdsUnder(const QStringList &places)
{
    QStringList dtds;
    for (const QString &place : places) {
        if (QFileInfo(place).isFile()) {
            dtds << QFileInfo(place).absoluteFilePath();
            continue;
        }
        QDirIterator it(place, dtdPatterns, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            dtds << it.next();
    }
    dtds.sort();
    dtds.removeDuplicates();
    return dtds;
}

bool isDocument(const QString &path)
{
    return !QDir::match(dtdPatterns, QFileInfo(path).fileName());
}

// Empty when xmllint reads the DTD without a fatal error; a DTD it cannot find (a warning
// only) is not read either.
QString xmllintRefusal(const QString &dtd, const QString &folder)
{
    QString document = dtd;
    if (!isDocument(dtd)) {
        document = folder + QStringLiteral("/document.xml");
        QFile file(document);
        if (!file.open(QIODevice::WriteOnly))
            return QStringLiteral("cannot write the document");
        file.write("<!DOCTYPE x SYSTEM \"" + QUrl::fromLocalFile(dtd).toEncoded() + "\"><x/>");
    }
    QProcess xmllint;
    xmllint.start(QStringLiteral("xmllint"),
                  {QStringLiteral("--noout"), QStringLiteral("--nonet"), QStringLiteral("--loaddtd"), document});
    if (!xmllint.waitForFinished(120000))
        return QStringLiteral("xmllint did not finish");
    const QString errors = QString::fromUtf8(xmllint.readAllStandardError()).trimmed();
    if (xmllint.exitStatus() == QProcess::NormalExit && xmllint.exitCode() == 0
        && !errors.contains(QStringLiteral("failed to load external entity")))
        return {};
    return errors.isEmpty() ? QStringLiteral("xmllint failed") : errors;
}

// Empty when our parser reads the DTD.
QString ourRefusal(const QString &dtd)
{
    if (isDocument(dtd)) {
        const dom::DocumentPtr document = dom::Document::create();
        document->setValidateOnParse(false);
        if (!document->load(dtd))
            return QStringLiteral("the document does not load");
        return parseDoctypeDtd(document, dtd) ? QString() : QStringLiteral("no DTD read");
    }
    try {
        if (!dtd::Parser(dtd, false).parse(true))
            return QStringLiteral("cannot be read");
        return {};
    } catch (const DTDParseException &e) {
        return e.getMessage();
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList places;
    int jobs = 3;
    QStringList arguments = app.arguments().mid(1);
    while (!arguments.isEmpty()) {
        const QString argument = arguments.takeFirst();
        if (argument == u"--jobs" && !arguments.isEmpty())
            jobs = arguments.takeFirst().toInt();
        else
            places << argument;
    }
    if (places.isEmpty())
        places << QStringLiteral("/usr/share/xml");
    const QStringList dtds = dtdsUnder(places);
    QTemporaryDir scratch;
    std::vector<QString> theirs(dtds.size());
    std::atomic<qsizetype> next{0};
    std::vector<std::thread> threads;
    for (int j = 0; j < std::max(1, jobs); ++j)
        threads.emplace_back([&, j] {
            const QString folder = scratch.filePath(QString::number(j));
            QDir().mkpath(folder);
            for (qsizetype i; (i = next++) < dtds.size();)
                theirs[i] = xmllintRefusal(dtds[i], folder);
        });
    for (std::thread &thread : threads)
        thread.join();
    int both = 0, onlyOurs = 0, onlyTheirs = 0, neither = 0;
    for (qsizetype i = 0; i < dtds.size(); ++i) {
        const QString ours = ourRefusal(dtds[i]);
        const bool xmllintAccepts = theirs[i].isEmpty();
        if (ours.isEmpty() && xmllintAccepts)
            ++both;
        else if (ours.isEmpty())
            ++onlyOurs, std::printf("  only ours accepts %s: %s\n", qPrintable(dtds[i]),
                                    qPrintable(theirs[i].section(u'\n', 0, 0)));
        else if (xmllintAccepts)
            ++onlyTheirs, std::printf("  only xmllint accepts %s: %s\n", qPrintable(dtds[i]),
                                      qPrintable(ours.simplified().left(300)));
        else
            ++neither, std::printf("  both refuse %s: %s\n", qPrintable(dtds[i]), qPrintable(theirs[i].section(u'\n', 0, 0)));
    }
    std::printf("%lld DTDs: both accept %d, only xmllint %d, only ours %d, neither %d\n",
                static_cast<long long>(dtds.size()), both, onlyTheirs, onlyOurs, neither);
    return 0;
}
