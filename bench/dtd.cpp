// Reads the largest installed public DTD 100 times with our parser and prints the time next to
// libxml2 reading the same DTD in-process and next to `xmllint --valid` loading it for a
// one-element instance (runs alternate); then prints description queries per second on a
// generated 2,000-element DTD.
//   bench_dtd [path of a DTD]
#include "bench/Timing.h"
#include "platform/dtdparser/DTDParseException.h"
#include "platform/dtdparser/Parser.h"
#include "xmlutil/CXmlDom.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <numeric>
#include <vector>

namespace {

using bench::median;

// A comparison does this many runs of four timings each, so with 100 it parses the DTD 100 times
// with either parser and starts xmllint 200 times.
constexpr int Runs = 100;

// The order decides, not the size on disk: main takes the first path that exists and passes over
// the rest, so a new entry belongs where it should win.
const char *const Candidates[] = {
    "/usr/share/xml/docbook/schema/dtd/4.5/docbookx.dtd",
    "/usr/share/xml/w3c-sgml-lib/schema/dtd/XX-MathML2-20031104/xhtml-math11-f.dtd",
    "/usr/share/xml/w3c-sgml-lib/schema/dtd/REC-xhtml11-20101123/xhtml11.dtd",
};

// Wall time in fractions of a millisecond, from a timer read in nanoseconds. An exception raised
// by the work passes straight through to the caller and no time comes back.
double milliseconds(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

// Has the variadic signature libxml2 wants for its generic error function, and drops the message.
void silence(void *, const char *, ...) {}

void runXmllint(const QString &instance)
{
    // Both output streams go to the null device, so no pipe has to be read and no terminal output
    // slows the run; --noout also keeps xmllint from writing the document out again.
    QProcess xmllint;
    xmllint.setStandardOutputFile(QProcess::nullDevice());
    xmllint.setStandardErrorFile(QProcess::nullDevice());
    xmllint.start(QStringLiteral("xmllint"), {QStringLiteral("--valid"), QStringLiteral("--noout"), instance});
    // start() returns before the process has ended, so the wait is what makes the caller's timing
    // cover the whole life of xmllint. -1 sets no time limit.
    xmllint.waitForFinished(-1);
}

void compareParsers(const QString &path)
{
    // This parse is outside the timings. It supplies the root name and the element count, and a
    // DTD our parser refuses raises its exception here, before any run begins.
    const auto model = dtd::Parser(path, false).parse(true);
    // The one-element instance needs the name of a declared element; when the model gives no root,
    // the first element of its list serves.
    const QString root =
        model->getRootElement() ? model->getRootElement()->getName() : model->getElements().front()->getName();
    QTemporaryDir folder;
    const QString instance = folder.filePath(QStringLiteral("one.xml"));
    // The same one-element document without a DOCTYPE. Its time is what xmllint costs with no DTD
    // to load, and it is subtracted at the end.
    const QString bare = folder.filePath(QStringLiteral("bare.xml"));
    {
        // The block ends the life of both files, which closes and flushes them before xmllint
        // opens them.
        QFile file(instance);
        file.open(QIODevice::WriteOnly);
        // For root book and path /d/x.dtd this writes a DOCTYPE naming book and /d/x.dtd, then an
        // empty book element. Passing both values to one arg() call keeps a percent sign in the
        // path from being taken for a place marker.
        file.write(QStringLiteral("<!DOCTYPE %1 SYSTEM \"%2\">\n<%1/>\n").arg(root, path).toUtf8());
        QFile plain(bare);
        plain.open(QIODevice::WriteOnly);
        plain.write(QStringLiteral("<%1/>\n").arg(root).toUtf8());
    }

    // Set before the timed loop, since libxml2 would otherwise print its messages to standard
    // error and the printing would count in its time.
    xmlSetGenericErrorFunc(nullptr, silence);
    const QByteArray pathBytes = path.toUtf8();
    std::vector<double> ours, libxml, xmllint, xmllintBare;
    // All four measurements take their turn within each run, so a slow spell of the machine falls
    // on all of them and not on one contender.
    for (int run = 0; run < Runs; ++run) {
        ours.push_back(milliseconds([&] { dtd::Parser(path, false).parse(true); }));
        // Freeing the DTD is part of the timed call, just as the temporaries of our own parse are
        // destroyed inside its timing.
        libxml.push_back(milliseconds(
            [&] { xmlFreeDtd(xmlParseDTD(nullptr, reinterpret_cast<const xmlChar *>(pathBytes.constData()))); }));
        xmllint.push_back(milliseconds([&] { runXmllint(instance); }));
        xmllintBare.push_back(milliseconds([&] { runXmllint(bare); }));
    }
    const double total = std::accumulate(ours.begin(), ours.end(), 0.0);
    std::printf("DTD: %s (%zu elements)\n", qPrintable(path), model->getElements().size());
    std::printf("  our parser, %d parses:            %8.1f ms in all, %6.2f ms median\n", Runs, total, median(ours));
    std::printf("  libxml2 xmlParseDTD, in-process:  %8.1f ms in all, %6.2f ms median\n",
                std::accumulate(libxml.begin(), libxml.end(), 0.0), median(libxml));
    std::printf(
        "  xmllint --valid, one-element doc: %8.1f ms in all, %6.2f ms median (%.2f ms of it without the DTD)\n",
        std::accumulate(xmllint.begin(), xmllint.end(), 0.0), median(xmllint), median(xmllintBare));
    // xmllint's DTD share is its median with the DTD less its median without. With 30 ms, 5 ms and
    // 20 ms for ours, the ratio is 20 / 25 = 0.80x. The floor of 0.001 ms keeps the divisor
    // positive when the two xmllint medians are equal or reversed.
    std::printf("  ours / libxml2 in-process: %.2fx; ours / xmllint's DTD share: %.2fx (goal: within 1.5x)\n",
                median(ours) / median(libxml), median(ours) / std::max(0.001, median(xmllint) - median(xmllintBare)));
}

// A description document in the shape the DTD inference writes, one entry per element.
dom::DocumentPtr describe(const dtd::DTDDocument &model)
{
    dom::DocumentPtr description = dom::Document::create();
    dom::ElementPtr root = description->createElement(QStringLiteral("DTDDOM"));
    description->appendChild(root);
    const auto marker = [&](const dom::ElementPtr &entry, const char *tag, const char *text) {
        dom::ElementPtr node = description->createElement(QLatin1String(tag));
        node->setAttribute(QStringLiteral("name"), QLatin1String(text));
        entry->appendChild(node);
    };
    for (const auto &element : model.getElements()) {
        dom::ElementPtr entry = description->createElement(QStringLiteral("Element"));
        entry->setAttribute(QStringLiteral("name"), element->getName());
        root->appendChild(entry);
        // The names are written as one flat sequence: children a and b give StartGroup, Content a,
        // Condition, Content b, EndGroup. An element without child names gets no group at all.
        const QStringList children = element->getChildNames();
        if (!children.isEmpty())
            marker(entry, "StartGroup", "(");
        for (qsizetype i = 0; i < children.size(); ++i) {
            if (i)
                marker(entry, "Condition", ",");
            dom::ElementPtr content = description->createElement(QStringLiteral("Content"));
            content->setAttribute(QStringLiteral("name"), children[i]);
            entry->appendChild(content);
        }
        if (!children.isEmpty())
            marker(entry, "EndGroup", ")");
        // Attributes follow the content as siblings in the same entry, told apart from it by their
        // tag.
        for (const dtd::DTDAttribute &attribute : element->getAttributes()) {
            dom::ElementPtr node = description->createElement(QStringLiteral("ContentAttribute"));
            node->setAttribute(QStringLiteral("name"), attribute.getName());
            entry->appendChild(node);
        }
    }
    return description;
}

void measureQueries()
{
    constexpr int Elements = 2000;
    QString text = QStringLiteral("<!ELEMENT e0 (e1, e2?, e3*)>\n");
    for (int i = 1; i < Elements; ++i) {
        // Children are numbered as in a binary heap: e1 holds e3 and e4. Only e999 wraps round, to
        // e1999 and e0, which makes e0 its own descendant, so the ancestor queries also meet a
        // cycle.
        const int a = (2 * i + 1) % Elements, b = (2 * i + 2) % Elements;
        // e1 to e999 have children, e1000 to e1999 hold text only.
        text += i < Elements / 2 ? QStringLiteral("<!ELEMENT e%1 (e%2, e%3+)>\n").arg(i).arg(a).arg(b)
                                 : QStringLiteral("<!ELEMENT e%1 (#PCDATA)>\n").arg(i);
        text += QStringLiteral("<!ATTLIST e%1 id ID #IMPLIED kind CDATA #IMPLIED>\n").arg(i);
    }
    const auto model = dtd::Parser::parseText(text, QString(), false);
    const dom::DocumentPtr description = describe(*model);
    QStringList names;
    // Timed apart from the loop below, so that the cost of building the index does not lower the
    // rate of the later queries.
    const double first = milliseconds([&] { CXmlDom::getDTDElements(description, names, true); });

    constexpr int Queries = 200'000;
    long long answers = 0;
    const double elapsed = milliseconds([&] {
        for (int i = 0; i < Queries; ++i) {
            // 7919 and 2000 share no factor, so any 2,000 queries in a row ask for each element
            // once, in scattered order: e0, e1919, e1838 and so on. The largest product, 199,999 *
            // 7919, still fits a 32-bit int.
            const QString name = QStringLiteral("e%1").arg((i * 7919) % Elements);
            // A fresh list for each query, so that names from the query before are not counted
            // again.
            QStringList found;
            switch (i % 3) {
            case 0: CXmlDom::getPossibleChildrenFromDTDDom(description, name, true, found); break;
            case 1: CXmlDom::getAllAttributesFromDTDElement(description, name, found); break;
            default: CXmlDom::getAllAncestorsFromDTDDom(description, name, found); break;
            }
            // The sum is printed at the end, which puts the result of each query to use.
            answers += found.size();
        }
    });
    std::printf("Description queries on a %d-element DTD: first query (builds the index) %.2f ms; "
                "%.0f queries per second (children, attributes, ancestors in turn; %lld names answered)\n",
                Elements, first, Queries / (elapsed / 1000.0), answers);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    // The loop runs on after a match, but a path already set is kept, so an argument also wins
    // over the list.
    for (const char *candidate : Candidates)
        if (path.isEmpty() && QFileInfo::exists(QLatin1String(candidate)))
            path = QLatin1String(candidate);
    try {
        // Without a DTD only the comparison is left out; the queries run on generated text and
        // need no installed file.
        if (path.isEmpty())
            std::printf("No public DTD installed (scripts/install-deps installs docbook-xml and w3c-sgml-lib).\n");
        else
            compareParsers(path);
        measureQueries();
    } catch (const DTDParseException &e) {
        std::printf("%s\n", qPrintable(e.getMessage()));
        return 1;
    }
    return 0;
}
