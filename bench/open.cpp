// Opens and saves a generated record-like XML file through HVXmlDom, walks it into a tree window,
// opens it as a user does (the XML template into a document window whose tree tab fills),
// shows its source and preview tabs, selects items of the TreeView tab (a deep element, 10,000 attributes, a 50 MB
// text), edits deep in its tree, runs XPath queries and validating loads against a DTD and an XSD, and prints wall time
// and peak memory next to xmllint (or plain libxml2) on the same file: whole processes in turns, the medians of the
// pairwise ratios with their range.
//   open [size in MB, default 100] [groups of rows, comma separated: load, tree, save, layout, window, paint,
//        select, edits, source, preview, xpath, find, validation; all by default]
#include "bench/ChildProcess.h"
#include "bench/Pairs.h"
#include "bench/RecordsFile.h"
#include "bench/longline.h"
#include "bench/paintgaps.h"
#include "bench/previewtab.h"
#include "bench/treeedits.h"
#include "bench/treeselect.h"
#include "bench/treewalk.h"
#include "bench/windowopen.h"
#include "bench/xpathfind.h"
#include "tests/support/LineDiff.h"
#include "documents/FreedMemory.h"
#include "xmlutil/dom/HVXException.h"
#include "xmlutil/dom/HVXmlDom.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xpath.h>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <unistd.h>
#include <vector>

namespace {

using bench::Figures;
using bench::Paired;
using bench::run;

// Turns of each pair of whole processes; fewer on big files, whose runs are long.
int turns = 5;

Paired paired(const std::vector<QByteArray> &ours, const std::vector<QByteArray> &theirs)
{
    return bench::paired(ours, theirs, turns);
}

// The best of a few runs: the machine may be busy with other work.
Figures best(const std::vector<QByteArray> &arguments)
{
    Figures result = run(arguments);
    for (int i = 1; i < 3; ++i) {
        const Figures next = run(arguments);
        result.seconds = std::min(result.seconds, next.seconds);
        result.peakMB = std::min(result.peakMB, next.peakMB);
        const QStringList a = result.printed.split(u' '), b = next.printed.split(u' ');
        QStringList fastest;
        for (qsizetype k = 0; k < a.size() && k < b.size(); ++k)
            fastest << QString::number(std::min(a[k].toDouble(), b[k].toDouble()), 'g', 12);
        result.printed = fastest.join(u' ');
    }
    return result;
}

double secondsOf(const std::function<void()> &body)
{
    QElapsedTimer timer;
    timer.start();
    body();
    return timer.nsecsElapsed() / 1e9;
}

// libxml2 alone on the same tree: the figure the layer's XPath is measured against.
void libxml2Query(const dom::DocumentPtr &doc, const QByteArray &expression)
{
    xmlXPathContext *context = xmlXPathNewContext(doc->xmlDocument());
    xmlXPathFreeObject(xmlXPathEval(BAD_CAST expression.constData(), context));
    xmlXPathFreeContext(context);
}

// The fastest of seven turns each, taken in alternation, so that neither side pays alone for
// bringing the tree into the caches or for a busy moment of the machine. Prints both.
void printFastest(const std::function<void()> &ours, const std::function<void()> &theirs)
{
    double fastestOurs = 1e9, fastestTheirs = 1e9;
    for (int turn = 0; turn < 7; ++turn) {
        fastestTheirs = std::min(fastestTheirs, secondsOf(theirs));
        fastestOurs = std::min(fastestOurs, secondsOf(ours));
    }
    std::printf("%.4f %.4f ", fastestOurs, fastestTheirs);
}

// XPath through the DOM layer next to libxml2's own XPath on the same tree. Prints: count ours,
// count libxml2, predicate ours, predicate libxml2, all records ours,
// all records libxml2.
void printXPathTimes(const dom::DocumentPtr &doc)
{
    const double records = dom::evaluateNumber(doc, QStringLiteral("count(//record)"));
    const QByteArray predicate = "//record[@id='" + QByteArray::number(qint64(records / 2)) + "']/name";
    dom::SelectionPtr selection;
    printFastest([&] { dom::evaluateNumber(doc, QStringLiteral("count(//record)")); },
                 [&] { libxml2Query(doc, "count(//record)"); });
    printFastest([&] { HVXmlDom::selectNodesUsingXPATH(doc, QString::fromLatin1(predicate), selection); },
                 [&] { libxml2Query(doc, predicate); });
    printFastest([&] { HVXmlDom::selectNodesUsingXPATH(doc, QStringLiteral("//record"), selection); },
                 [&] { libxml2Query(doc, "//record"); });
    std::printf("\n");
}

// The reference for a load and save: plain libxml2 parses the file as our load does and writes
// it back, then fsyncs as QSaveFile does, so both write a durable file. Prints the save time.
int libxml2ParseAndWrite(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    xmlDoc *doc = xmlReadFile(name.constData(), nullptr, XML_PARSE_NONET | XML_PARSE_BIG_LINES | XML_PARSE_COMPACT);
    if (!doc)
        return 1;
    QElapsedTimer timer;
    timer.start();
    const QByteArray copy = name + ".libxml2";
    xmlSaveFileEnc(copy.constData(), doc, "UTF-8");
    const int fd = ::open(copy.constData(), O_RDONLY);
    ::fsync(fd);
    ::close(fd);
    std::printf("%.3f\n", timer.nsecsElapsed() / 1e9);
    xmlFreeDoc(doc);
    return 0;
}

// The child side: load, or load and save, printing the save time, or load and query.
int child(const QString &mode, const QString &path)
{
    if (mode == u"--libxml2-save")
        return libxml2ParseAndWrite(path);
    try {
        dom::DocumentPtr doc;
        HVXmlDom::Load(doc, path);
        if (mode == u"--xpath")
            printXPathTimes(doc);
        if (mode == u"--edit-save") {
            // One attribute of the middle record changed, as the grid changes it.
            const double records = dom::evaluateNumber(doc, QStringLiteral("count(//record)"));
            const QString middle = QStringLiteral("//record[@id='%1']/@type").arg(qint64(records / 2));
            doc->selectSingleNode(middle)->setNodeValue(QStringLiteral("edited"));
            HVXmlDom::SaveDocument(doc, path + QStringLiteral(".edited"));
            return 0;
        }
        if (mode == u"--save") {
            QElapsedTimer timer;
            timer.start();
            HVXmlDom::SaveDocument(doc, path + QStringLiteral(".saved"));
            std::printf("%.3f\n", timer.nsecsElapsed() / 1e9);
        }
        return 0;
    } catch (const HVXException &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.getMessage()));
        return 1;
    }
}

void row(QTextStream &out, const char *what, const Figures &f, const Figures *base)
{
    // Queries run inside one process, so they have a time and no memory figure of their own.
    const bool timed = f.peakMB == 0;
    out << (timed ? QString::asprintf("%-34s %8.3f s", what, f.seconds)
                  : QString::asprintf("%-34s %8.2f s %9.1f MB", what, f.seconds, f.peakMB));
    if (base)
        out << (timed ? QString::asprintf("   x%.2f time", f.seconds / base->seconds)
                      : QString::asprintf("   x%.2f time  x%.2f memory", f.seconds / base->seconds,
                                          f.peakMB / base->peakMB));
    out << '\n';
}

// Ours with the medians of the pairwise ratios to the reference and their range.
void pairRow(QTextStream &out, const char *what, const Paired &p)
{
    out << QString::asprintf("%-34s %8.2f s %9.1f MB   x%.2f time (%.2f-%.2f)  x%.2f cpu (%.2f-%.2f)  x%.2f memory "
                             "(%.2f-%.2f)\n",
                             what, p.ours.seconds, p.ours.peakMB, p.time.median, p.time.low, p.time.high, p.cpu.median,
                             p.cpu.low, p.cpu.high, p.memory.median, p.memory.low, p.memory.high);
}

// What walking the loaded document into a tree adds, against xmllint's parse.
void treeRows(QTextStream &out, const char *kinds, const Figures &tree, const Figures &load, const Figures &parse)
{
    const QStringList printed = tree.printed.split(u' ');
    const double walkSeconds = printed.value(0).toDouble();
    const double addedMB = tree.peakMB - load.peakMB;
    out << QString::asprintf("%-34s %8.2f s %9.1f MB   x%.2f time  x%.2f memory of xmllint's parse (%s items)\n",
                             qPrintable(QStringLiteral("tree walk, %1").arg(QLatin1String(kinds))), walkSeconds,
                             addedMB, walkSeconds / parse.seconds, addedMB / parse.peakMB,
                             qPrintable(printed.value(1)));
}

// Validation: the records file naming a DTD or an XSD, validated by our load and by xmllint.
// The "IDs" grammars declare the record ids as IDs (the ids then get a letter in front, since
// an ID is a name).
struct Grammar
{
    const char *label;
    bool xsd;
    bool ids;
};

QByteArray grammarText(const Grammar &grammar)
{
    if (grammar.xsd)
        return QByteArrayLiteral(
                   "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">\n"
                   " <xs:element name=\"records\"><xs:complexType><xs:sequence>\n"
                   "  <xs:element name=\"record\" minOccurs=\"0\" maxOccurs=\"unbounded\"><xs:complexType>\n"
                   "   <xs:sequence>\n"
                   "    <xs:element name=\"name\" type=\"xs:string\"/>\n"
                   "    <xs:element name=\"email\" type=\"xs:string\"/>\n"
                   "    <xs:element name=\"amount\"><xs:complexType><xs:simpleContent>\n"
                   "     <xs:extension base=\"xs:decimal\"><xs:attribute name=\"currency\" type=\"xs:string\"/>"
                   "</xs:extension>\n"
                   "    </xs:simpleContent></xs:complexType></xs:element>\n"
                   "    <xs:element name=\"note\" type=\"xs:string\"/>\n"
                   "   </xs:sequence>\n"
                   "   <xs:attribute name=\"id\" type=\"ID_TYPE\" use=\"required\"/>\n"
                   "   <xs:attribute name=\"type\" type=\"xs:string\"/>\n"
                   "  </xs:complexType></xs:element>\n"
                   " </xs:sequence></xs:complexType></xs:element>\n"
                   "</xs:schema>\n")
            .replace("ID_TYPE", grammar.ids ? "xs:ID" : "xs:string");
    return QByteArrayLiteral("<!ELEMENT records (record*)>\n"
                             "<!ELEMENT record (name, email, amount, note)>\n"
                             "<!ATTLIST record id ID_TYPE #REQUIRED type CDATA #IMPLIED>\n"
                             "<!ELEMENT name (#PCDATA)>\n"
                             "<!ELEMENT email (#PCDATA)>\n"
                             "<!ELEMENT amount (#PCDATA)>\n"
                             "<!ATTLIST amount currency CDATA #IMPLIED>\n"
                             "<!ELEMENT note (#PCDATA)>\n")
        .replace("ID_TYPE", grammar.ids ? "ID" : "CDATA");
}

// Writes the grammar beside the records and a copy of the records that names it; answers the
// grammar's and the copy's paths.
QPair<QString, QString> withGrammar(const QString &records, const Grammar &grammar)
{
    const QString stem =
        records + QLatin1String(grammar.ids ? ".ids" : "") + QLatin1String(grammar.xsd ? ".xsd" : ".dtd");
    QFile schema(stem);
    QFile in(records);
    QFile out(stem + QStringLiteral(".xml"));
    if (!schema.open(QIODevice::WriteOnly) || !in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(stem));
    schema.write(grammarText(grammar));
    const QByteArray name = QFileInfo(stem).fileName().toUtf8();
    const QByteArray root = grammar.xsd ? "<records xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                                          "xsi:noNamespaceSchemaLocation=\""
                                              + name + "\">\n"
                                        : "<!DOCTYPE records SYSTEM \"" + name + "\">\n<records>\n";
    QByteArray chunk;
    for (QByteArray line; !(line = in.readLine()).isEmpty();) {
        if (line == "<records>\n")
            line = root;
        else if (grammar.ids && line.startsWith("  <record id=\""))
            line.insert(14, 'r');
        chunk += line;
        if (chunk.size() > (1 << 20)) {
            out.write(chunk);
            chunk.clear();
        }
    }
    out.write(chunk);
    return {stem, out.fileName()};
}

void validationRows(QTextStream &out, const QByteArray &self, const QString &records)
{
    for (const Grammar &grammar : {Grammar{"DTD", false, false}, Grammar{"DTD, IDs", false, true},
                                   Grammar{"XSD", true, false}, Grammar{"XSD, IDs", true, true}}) {
        const auto [schema, document] = withGrammar(records, grammar);
        const QByteArray schemaPath = schema.toLocal8Bit(), documentPath = document.toLocal8Bit();
        // Our load validates against the DOCTYPE's DTD while parsing, as xmllint --valid does.
        const std::vector<QByteArray> reference =
            grammar.xsd ? std::vector<QByteArray>{"xmllint", "--noout", "--schema", schemaPath, documentPath}
                        : std::vector<QByteArray>{"xmllint", "--noout", "--valid", documentPath};
        const Paired validating = paired({self, "--load", documentPath}, reference);
        row(out, qPrintable(QStringLiteral("xmllint, %1").arg(QLatin1String(grammar.label))), validating.theirs,
            nullptr);
        pairRow(out, qPrintable(QStringLiteral("Load validating, %1").arg(QLatin1String(grammar.label))), validating);
        QFile::remove(document);
    }
}
} // namespace

// The lines of a file that differ from the records file read, as diff counts them.
static qint64 linesDiffering(const QByteArray &original, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return qint64(LineDiff::of(original, file.readAll()).changed());
}

// One attribute changed and the file saved: the lines that differ from the file read (the file
// keeps its layout), and the whole process against xmllint reading and writing the same file
// with --format, which lays it out anew.
static void layoutRow(QTextStream &out, const QByteArray &self, const QString &records)
{
    const QString formatted = records + QStringLiteral(".formatted");
    const QByteArray path = records.toLocal8Bit();
    const Paired edit = paired({self, "--edit-save", path}, {"xmllint", "--format", "--output", formatted.toLocal8Bit(), path});
    pairRow(out, "Load, one edit, SaveDocument", edit);
    QFile before(records);
    if (!before.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(records));
    const QByteArray original = before.readAll();
    out << QString::asprintf("%-34s %8lld of %lld lines   (goal: the edited line alone)\n", "  lines differing after one edit",
                             linesDiffering(original, records + QStringLiteral(".edited")), qint64(original.count('\n')));
    out << QString::asprintf("%-34s %8lld of %lld lines\n", "  xmllint --format, no edit", linesDiffering(original, formatted),
                             qint64(original.count('\n')));
    QFile::remove(records + QStringLiteral(".edited"));
    QFile::remove(formatted);
}

// The whole road: the document opened into its window, in turns with xmllint; what the open
// and the close take inside the process, and what stays after the close.
static void windowRows(QTextStream &out, const QByteArray &self, const QByteArray &records)
{
    const Paired window = paired({self, "--window", records}, {"xmllint", "--noout", records});
    const QStringList printed = window.ours.printed.split(u' ');
    row(out, "xmllint --noout (in turns)", window.theirs, nullptr);
    pairRow(out, "document window, whole process", window);
    row(out, "document window, the open alone", Figures{printed.value(0).toDouble(), 0, {}}, &window.theirs);
    row(out, "document window, the close", Figures{printed.value(3).toDouble(), 0, {}}, nullptr);
    out << QString::asprintf("%-34s %8.1f MB open, %.1f MB after the close\n", "document window, resident",
                             printed.value(1).toDouble(), printed.value(2).toDouble());
}

// The window keeps being painted while the document opens: the longest gap between two paints.
static void paintGapRows(QTextStream &out, const QByteArray &self, const QByteArray &records)
{
    const QStringList printed = best({self, "--paint-gaps", records}).printed.split(u' ');
    row(out, "document window open, painted", Figures{printed.value(0).toDouble(), 0, {}}, nullptr);
    out << QString::asprintf("%-34s %8.3f s   (goal: under 0.2 s; %d paints)\n", "  longest gap between paints",
                             printed.value(1).toDouble(), printed.value(2).toInt());
}

// A document of one line as long as the records file (an attribute value the parser refuses):
// opened, its SourceView tab clicked, the caret taken along the line. The window is painted
// throughout; the text component gets the line cut.
static void longLineRows(QTextStream &out, const QByteArray &self, const QString &records)
{
    const QString path = records + QStringLiteral(".line.xml");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    const qint64 letters = QFile(records).size();
    file.write("<r a=\"");
    const QByteArray block(1 << 20, 'a');
    for (qint64 written = 0; written < letters; written += block.size())
        file.write(block.constData(), std::min<qint64>(block.size(), letters - written));
    file.write("\"/>\n");
    file.close();
    const QByteArray line = path.toLocal8Bit();
    // The reference reads the whole line: with --huge, xmllint takes what the editor refuses.
    const Paired opened = paired({self, "--long-line", line}, {"xmllint", "--noout", "--huge", line});
    const QStringList printed = opened.ours.printed.split(u' ');
    row(out, "one-line file: xmllint --huge", opened.theirs, nullptr);
    row(out, "one-line file: open, painted", Figures{printed.value(0).toDouble(), 0, {}}, &opened.theirs);
    out << QString::asprintf("%-34s %8.3f s   (goal: under 0.2 s)\n", "  longest gap while opening",
                             printed.value(1).toDouble());
    out << QString::asprintf("%-34s %8.3f s\n", "  SourceView tab clicked", printed.value(2).toDouble());
    out << QString::asprintf("%-34s %8.3f s\n", "  longest caret move to line end", printed.value(3).toDouble());
    out << QString::asprintf("%-34s %8.3f s   (goal: under 0.2 s)\n", "  longest gap after the open",
                             printed.value(4).toDouble());
    out << QString::asprintf("%-34s %8lld bytes\n", "  longest line in the source view", printed.value(5).toLongLong());
    QFile::remove(path);
}

// Selecting items of the TreeView tab until the grid or the pane shows them: the child's best.
static void selectionRows(QTextStream &out, const QByteArray &self, const QByteArray &records)
{
    const QStringList times = best({self, "--select", records}).printed.split(u' ');
    const char *what[] = {"select deep element, grid", "select 10,000 attributes, grid", "select 50 MB text, grid row",
                          "select 50 MB text, pane"};
    for (int i = 0; i < 4; ++i)
        row(out, what[i], Figures{times.value(i).toDouble(), 0, {}}, nullptr);
}

// The source tab: its text written from the DOM next to the DOM's own serialisation of the
// same tree (in memory, both), then entering the tab, painting it and jumping to the end, at
// once and after the text was styled ahead while the program was idle.
static void sourceRows(QTextStream &out, const QByteArray &self, const QByteArray &records)
{
    const Figures source = best({self, "--source", records});
    const QStringList times = source.printed.split(u' ');
    const auto at = [&times](int i) { return Figures{times.value(i).toDouble(), 0, {}}; };
    const Figures domSave = at(0);
    row(out, "DOM serialisation, in memory", domSave, nullptr);
    row(out, "source text written, in memory", at(1), &domSave);
    row(out, "source tab entered (text set)", at(2), &domSave);
    row(out, "source tab, first paint", at(3), nullptr);
    row(out, "source tab, jump to end at once", at(4), nullptr);
    row(out, "source tab, jump back", at(5), nullptr);
    row(out, "source text set again", at(6), &domSave);
    row(out, "styled ahead to the end, idle", at(7), nullptr);
    row(out, "then jump to end", at(8), nullptr);
    row(out, "then jump back", at(9), nullptr);
    out << QString::asprintf("%-34s %8.1f MB peak once entered, %.1f MB after the above (%.1f MB the whole child)\n",
                             "source tab", times.value(10).toDouble(), times.value(11).toDouble(), source.peakMB);
}

// The preview tab of the same document, then of one just under the size the preview takes:
// the time from the switch to its answer (the page, or that the document is too large).
static void previewRows(QTextStream &out, const QByteArray &self, const QByteArray &records)
{
    QTemporaryDir dir;
    const QString underLimit = dir.filePath(QStringLiteral("under-limit.xml"));
    writeJustUnderPreviewLimit(underLimit);
    for (const QByteArray &file : {records, underLimit.toLocal8Bit()}) {
        const QStringList printed = best({self, "--preview", file}).printed.split(u' ');
        const QByteArray what = "preview tab, " + QByteArray::number(QFileInfo(file).size() >> 20) + " MB, "
                                + (printed.value(1) == u"1" ? "page" : "message");
        row(out, what.constData(), Figures{printed.value(0).toDouble(), 0, {}}, nullptr);
        row(out, "  longest the window stood still", Figures{printed.value(2).toDouble(), 0, {}}, nullptr);
        if (printed.value(3).toDouble() > 0)
            row(out, "  page shown", Figures{printed.value(3).toDouble(), 0, {}}, nullptr);
    }
}

// The XPath rows: the child's figures, the layer's next to libxml2's.
static void xpathRows(QTextStream &out, const QByteArray &self, const QByteArray &records)
{
    const QStringList times = best({self, "--xpath", records}).printed.split(u' ');
    const char *queries[] = {"count(//record), libxml2",       "count(//record), dom layer",
                             "//record[@id=N]/name, libxml2",  "//record[@id=N]/name, selectNodes",
                             "//record (every node), libxml2", "//record (every node), selectNodes"};
    for (int i = 0; i < 6; i += 2) {
        const Figures libxml2{times.value(i + 1).toDouble(), 0, {}};
        row(out, queries[i], libxml2, nullptr);
        row(out, queries[i + 1], Figures{times.value(i).toDouble(), 0, {}}, &libxml2);
    }
}

// XPath find in the document window: libxml2's own evaluation of the query, the find path's
// selection, and Find Next until the record is selected in the tree.
static void xpathFindRows(QTextStream &out, const QByteArray &self, const QByteArray &records)
{
    const QStringList times = best({self, "--xpath-find", records}).printed.split(u' ');
    const Figures libxml2{times.value(0).toDouble(), 0, {}};
    row(out, "find //record[@id=N], libxml2", libxml2, nullptr);
    row(out, "find //record[@id=N], selection", Figures{times.value(1).toDouble(), 0, {}}, &libxml2);
    row(out, "find //record[@id=N], in tree", Figures{times.value(2).toDouble(), 0, {}}, &libxml2);
}

// A copy of the records in which all but one stand in one branch below the root.
static QString withLargeBranch(const QString &records)
{
    QFile in(records);
    QFile out(records + QStringLiteral(".branch.xml"));
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(out.fileName()));
    for (QByteArray line; !(line = in.readLine()).isEmpty();) {
        if (line == "<records>\n")
            line += "<archive>\n";
        else if (line == "</records>\n")
            line.prepend("</archive>\n<kept/>\n");
        out.write(line);
    }
    return out.fileName();
}

// Edits in the tree of the opened document, each reflected in its items: the best of a few
// turns, against the goal of 50 ms each.
static void editRows(QTextStream &out, const QByteArray &self, const QString &records)
{
    const QStringList times = best({self, "--edits", records.toLocal8Bit()}).printed.split(u' ');
    const char *edits[] = {"insert element", "rename", "move up", "move down", "delete", "expand root"};
    for (int i = 0; i < 6; ++i)
        out << QString::asprintf("%-34s %8.2f ms%s\n",
                                 qPrintable(QStringLiteral("tree edit deep, %1").arg(QLatin1String(edits[i]))),
                                 times.value(i).toDouble(), i < 5 ? "   (goal: under 50 ms)" : "");
    out << QString::asprintf("%-34s %8d rows\n", "tree, rows under the root", times.value(6).toInt());
    // Until then the source view styles its text ahead in ~30 ms slices that every event waits for.
    out << QString::asprintf("%-34s %8.0f ms\n", "window idle work after the open", times.value(7).toDouble());
    const QString branch = withLargeBranch(records);
    const QStringList deletion = run({self, "--delete-branch", branch.toLocal8Bit()}).printed.split(u' ');
    out << QString::asprintf("%-34s %8.2f ms   resident %.1f MB before, %.1f MB after\n",
                             "tree edit, delete largest branch", deletion.value(0).toDouble(),
                             deletion.value(1).toDouble(), deletion.value(2).toDouble());
    QFile::remove(branch);
}

int main(int argc, char **argv)
{
    // Each child starts as the editor does.
    tuneAllocatorForDocuments();
    if (argc == 3 && QByteArrayView(argv[1]).startsWith("--tree")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        return walkIntoTree(QString::fromLocal8Bit(argv[2]), QByteArrayView(argv[1]) == "--tree");
    }
    if (argc == 3 && QByteArrayView(argv[1]) == "--paint-gaps") {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        return measurePaintGaps(QString::fromLocal8Bit(argv[2]));
    }
    if (argc == 3 && QByteArrayView(argv[1]) == "--long-line") {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        return measureLongLine(QString::fromLocal8Bit(argv[2]));
    }
    if (argc == 3 && QByteArrayView(argv[1]) == "--select") {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        return selectInTree(QString::fromLocal8Bit(argv[2]));
    }
    if (argc == 3 && QByteArrayView(argv[1]) == "--window") {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        return openInWindow(QString::fromLocal8Bit(argv[2]));
    }
    if (argc == 3 && (QByteArrayView(argv[1]) == "--edits" || QByteArrayView(argv[1]) == "--delete-branch")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        const QString path = QString::fromLocal8Bit(argv[2]);
        return QByteArrayView(argv[1]) == "--edits" ? editDeepInTree(path) : deleteLargestBranch(path);
    }
    if (argc == 3 && QByteArrayView(argv[1]) == "--xpath-find") {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        return findInTree(QString::fromLocal8Bit(argv[2]));
    }
    if (argc == 3 && QByteArrayView(argv[1]) == "--source") {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        return showSourceTab(QString::fromLocal8Bit(argv[2]));
    }
    if (argc == 3 && QByteArrayView(argv[1]) == "--preview") {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        QApplication app(argc, argv);
        return showPreviewTab(QString::fromLocal8Bit(argv[2]));
    }
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[1].startsWith(u"--"))
        return child(args[1], args[2]);

    const qint64 megabytes = args.size() > 1 ? args[1].toLongLong() : 100;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("records.xml"));
    bench::generateRecords(file, megabytes * 1024 * 1024);
    const QByteArray self = QCoreApplication::applicationFilePath().toLocal8Bit();
    const QByteArray path = file.toLocal8Bit();

    turns = megabytes > 150 ? 3 : 5;
    // The groups of rows named, comma separated; every group when none is named.
    const QStringList groups = args.size() > 2 ? args[2].split(u',') : QStringList();
    const auto wanted = [&groups](const char *group) {
        return groups.isEmpty() || groups.contains(QLatin1String(group));
    };

    QTextStream out(stdout);
    out << QString::asprintf("file: %lld MB of records; medians of %d turns, ratios' range in parentheses\n",
                             QFile(file).size() / (1024 * 1024), turns);
    out.flush();
    const std::vector<QByteArray> noout{"xmllint", "--noout", path};
    if (wanted("load") || wanted("tree")) {
        const Paired load = paired({self, "--load", path}, noout);
        row(out, "xmllint --noout", load.theirs, nullptr);
        pairRow(out, "HVXmlDom::Load", load);
        if (wanted("tree")) {
            const Paired treeAll = paired({self, "--tree", path}, noout);
            const Paired treeElements = paired({self, "--tree-elements", path}, noout);
            pairRow(out, "open to tree, every kind", treeAll);
            pairRow(out, "open to tree, elements only", treeElements);
            treeRows(out, "every kind", treeAll.ours, load.ours, load.theirs);
            treeRows(out, "elements only", treeElements.ours, load.ours, load.theirs);
        }
    }
    if (wanted("save")) {
        const Paired save = paired({self, "--save", path}, {self, "--libxml2-save", path});
        const Figures libxml2Save{save.theirs.printed.toDouble(), 0, {}};
        row(out, "libxml2 parse + write + fsync", save.theirs, nullptr);
        pairRow(out, "Load + SaveDocument", save);
        row(out, "libxml2 save + fsync alone", libxml2Save, nullptr);
        row(out, "SaveDocument alone", Figures{save.ours.printed.toDouble(), 0, {}}, &libxml2Save);
    }
    if (wanted("layout"))
        layoutRow(out, self, file);
    const std::pair<const char *, std::function<void()>> later[] = {
        {"window", [&] { windowRows(out, self, path); }},         {"paint", [&] { paintGapRows(out, self, path); }},
        {"select", [&] { selectionRows(out, self, path); }},      {"edits", [&] { editRows(out, self, file); }},
        {"source", [&] { sourceRows(out, self, path); }},         {"preview", [&] { previewRows(out, self, path); }},
        {"xpath", [&] { xpathRows(out, self, path); }},           {"find", [&] { xpathFindRows(out, self, path); }},
        {"validation", [&] { validationRows(out, self, file); }}, {"longline", [&] { longLineRows(out, self, file); }},
    };
    for (const auto &[group, rows] : later)
        if (wanted(group)) {
            rows();
            out.flush();
        }
    return 0;
}
