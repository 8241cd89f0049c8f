// Times the generators that expand a schema or a DTD, each row on an input and on the same
// input scaled 10x (goal: linear, the larger within 11x of the smaller), with the peak memory
// of a process that runs only that row:
//   - a sample document from a schema of 2,000 (20,000) global elements held by one root, their
//     local elements named apart and named alike;
//   - a map document from the same schemas;
//   - DTD to XSD of a generated DTD of 2,000 (20,000) elements, and of DocBook 4.5 when installed.
// Build it in a release build: bench_generators_schema
#include "platform/dtdparser/DTDParseException.h"
#include "xmlutil/CXmlDom.h"
#include "xmlutil/dom/HVXException.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A root holding every global element once; each global element with two simple children and an
// attribute. With sharedNames the children are "a" and "b" in every element: Xerces-C keys
// local declarations by name alone in a table that never grows, so the schema model compiles
// such schemas under names of their own per type; without, their names differ from element to
// element.
QByteArray schemaOf(int elements, bool sharedNames)
{
    QByteArray text = "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'><xs:element name='root'>"
                      "<xs:complexType><xs:sequence>";
    for (int i = 0; i < elements; ++i)
        text += QStringLiteral("<xs:element ref='e%1'/>").arg(i).toUtf8();
    text += "</xs:sequence></xs:complexType></xs:element>";
    for (int i = 0; i < elements; ++i) {
        const QString suffix = sharedNames ? QString() : QString::number(i);
        text += QStringLiteral("<xs:element name='e%1'><xs:complexType><xs:sequence><xs:element name='a%2' "
                               "type='xs:int'/><xs:element name='b%2' type='xs:string'/></xs:sequence>"
                               "<xs:attribute name='id' type='xs:string'/></xs:complexType></xs:element>")
                    .arg(i)
                    .arg(suffix)
                    .toUtf8();
    }
    return text + "</xs:schema>";
}

// A root holding every element once; each element a sequence of two of the leaves, with
// attributes.
QByteArray dtdOf(int elements)
{
    QByteArray text = "<!ELEMENT root (";
    for (int i = 0; i < elements; ++i)
        text += (i ? ",e" : "e") + QByteArray::number(i);
    text += ")>\n<!ELEMENT leaf1 (#PCDATA)>\n<!ELEMENT leaf2 EMPTY>\n";
    for (int i = 0; i < elements; ++i)
        text += "<!ELEMENT e" + QByteArray::number(i) + " (leaf1, leaf2*)>\n<!ATTLIST e" + QByteArray::number(i)
                + " id CDATA #IMPLIED kind (x|y) 'x'>\n";
    return text;
}

QString written(const QTemporaryDir &folder, const QString &name, const QByteArray &text)
{
    QFile file(folder.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        qFatal("cannot write %s", qPrintable(file.fileName()));
    return file.fileName();
}

// Runs the row in a child process so the peak memory is the row's own; prints name, time and
// peak resident size.
void row(const char *name, const std::function<long()> &work)
{
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        QElapsedTimer timer;
        timer.start();
        long nodes = 0;
        try {
            nodes = work();
        } catch (const HVXException &e) {
            std::printf("%-44s failed: %s\n", name, qPrintable(e.getMessage()));
            std::fflush(stdout);
            _exit(1);
        }
        const double ms = timer.nsecsElapsed() / 1e6;
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("%-44s %10.1f ms %8ld KiB peak %9ld nodes\n", name, ms, usage.ru_maxrss, nodes);
        std::fflush(stdout);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFSIGNALED(status))
        std::printf("%-44s crashed (signal %d)\n", name, WTERMSIG(status));
}

long descendants(const dom::NodePtr &node)
{
    long count = 0;
    for (dom::NodePtr child = node->firstChild(); child; child = child->nextSibling())
        count += 1 + descendants(child);
    return count;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QTemporaryDir folder;
    for (const int size : {2000, 20000}) {
        const QString schema = written(folder, QStringLiteral("s%1.xsd").arg(size), schemaOf(size, false));
        const QString shared = written(folder, QStringLiteral("shared%1.xsd").arg(size), schemaOf(size, true));
        const QString dtd = written(folder, QStringLiteral("d%1.dtd").arg(size), dtdOf(size));
        row(qPrintable(QStringLiteral("sample from schema, %1 elements").arg(size)), [&] {
            dom::DocumentPtr out;
            CXmlDom::GenerateXMLFromXsdUsingSOM(schema, out, true);
            return descendants(out);
        });
        row(qPrintable(QStringLiteral("sample, %1 elements, local names shared").arg(size)), [&] {
            dom::DocumentPtr out;
            CXmlDom::GenerateXMLFromXsdUsingSOM(shared, out, true);
            return descendants(out);
        });
        row(qPrintable(QStringLiteral("map document, %1 elements").arg(size)), [&] {
            dom::DocumentPtr out;
            CXmlDom::GenerateMapDOMFromXsdUsingSOM(schema, out);
            return descendants(out);
        });
        row(qPrintable(QStringLiteral("DTD to XSD, %1 elements").arg(size)), [&] {
            dom::DocumentPtr out;
            CXmlDom::ConvertDtdToXSDSchema(dtd, out, true);
            return descendants(out);
        });
    }
    const QString docbook = QStringLiteral("/usr/share/xml/docbook/schema/dtd/4.5/docbookx.dtd");
    if (QFile::exists(docbook)) {
        row("DTD to XSD, DocBook 4.5", [&] {
            dom::DocumentPtr out;
            CXmlDom::ConvertDtdToXSDSchema(docbook, out, true);
            return descendants(out);
        });
    }
    return 0;
}
