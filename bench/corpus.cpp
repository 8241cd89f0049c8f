// Judges the generators on real documents that Debian packages install on this machine: each
// row makes a product from every input of its corpus, ours and (where it makes that kind of
// product) trang's, and an independent check judges it; the table gives the share of inputs
// whose product passed. A grammar inferred from a document must validate that document
// (xmllint; XDR schemas through our DOM's validation, which translates them to XSD).
//   bench_corpus [--limit-factor N] [--no-reference] [--jobs N] [--keep DIR] [--verbose] [--group TEXT] [ROW...]
// Rows are added to the table in rows() below.
//
// The reference is trang, from Debian's trang package (apt-get install trang); without it the
// table has no reference column. The corpus is what Debian packages install; a group whose
// package is missing has no inputs. Besides those the tests use (scripts/install-deps), the
// bench reads: trang libgirepository1.0-dev libgtksourceview-5-common dita-ot (all with
// apt-get install --no-install-recommends), and polkitd, dbus, gdb, appstream, maven-repo
// packages where the machine has them.
#include "bench/CorpusJudge.h"
#include "tests/support/TestPaths.h"
#include "xmlutil/CXmlDom.h"
#include "xmlutil/dom/HVXException.h"
#include "xmlutil/dom/HVXmlDom.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>

#include <cstdio>

using corpus::Group;
using corpus::Input;
using corpus::Product;

namespace {

// Documents of many shapes: namespaces (SVG with Inkscape's, MIME info with xml:lang),
// DocBook and XHTML prose (mixed content, entities), configuration files, data tables and
// XML Schemas read as documents.
QList<Group> documents()
{
    return {
        {"SVG icons (adwaita-icon-theme)", {"/usr/share/icons/Adwaita/scalable/*/*.svg"}, 40},
        {"SVG tablet layouts (libwacom-common)", {"/usr/share/libwacom/layouts/*.svg"}, 15},
        {"MIME types (shared-mime-info)", {"/usr/share/mime/*/*.xml", "/usr/share/mime/packages/*.xml"}, 30},
        {"fontconfig (fontconfig-config)", {"/usr/share/fontconfig/conf.avail/*.conf", "/etc/fonts/fonts.conf"}, 25},
        {"DocBook 4 examples (docbook-xml)", {"/usr/share/doc/docbook-xml/examples/*.xml"}, 20},
        {"XHTML (libxslt1-dev)",
         {"/usr/share/doc/libxslt1-dev/html/*.html", "/usr/share/doc/libxslt1-dev/html/html/*.html"},
         20},
        {"GSettings schemas (libglib2.0)", {"/usr/share/glib-2.0/schemas/*.xml"}, 15},
        {"ISO codes (iso-codes)", {"/usr/share/xml/iso-codes/*.xml"}, 10},
        {"keyboard rules (xkb-data)", {"/usr/share/X11/xkb/rules/*.xml"}, 5},
        {"schemas, stylesheet (docbook5-xml)",
         {"/usr/share/xml/docbook/schema/xsd/5.0/*.xsd", "/usr/share/xml/docbook/schema/rng/5.0/*.rng",
          "/usr/share/xml/docbook/stylesheet/docbook5/*.xsl"},
         10},
        {"polkit actions (polkitd)", {"/usr/share/polkit-1/actions/*.policy"}, 10},
        {"D-Bus configuration, interfaces (dbus)",
         {"/usr/share/dbus-1/*.conf", "/usr/share/dbus-1/system.d/*.conf", "/usr/share/dbus-1/interfaces/*.xml"},
         10},
        {"AppStream metainfo", {"/usr/share/metainfo/*.xml"}, 10},
        {"GObject introspection (libgirepository1.0-dev)", {"/usr/share/gir-1.0/*.gir"}, 6},
        {"language specs (libgtksourceview-5-common)",
         {"/usr/share/gtksourceview-5/language-specs/*.lang", "/usr/share/gtksourceview-5/styles/*.xml"},
         20},
        {"Maven POMs (maven-repo)",
         {"/usr/share/maven-repo/*/*/*/*.pom", "/usr/share/maven-repo/*/*/*/*/*.pom",
          "/usr/share/maven-repo/*/*/*/*/*/*.pom", "/usr/share/maven-repo/*/*/*/*/*/*/*.pom"},
         20},
        {"gdb syscalls (gdb)", {"/usr/share/gdb/syscalls/*.xml"}, 5},
        {"XSLT stylesheets (dita-ot)",
         {"/usr/share/dita-ot/xsl/*.xsl", "/usr/share/dita-ot/xsl/*/*.xsl", "/usr/share/dita-ot/xsl/*/*/*.xsl",
          "/usr/share/dita-ot/demo/*/xsl/*.xsl", "/usr/share/dita-ot/demo/*/xsl/*/*.xsl",
          "/usr/share/dita-ot/demo/*/cfg/fo/*.xsl", "/usr/share/dita-ot/demo/*/cfg/fo/*/*.xsl"},
         20},
    };
}

// Loaded as the editor opens a file for the generators: no validation, external DTDs read for
// their entities.
dom::DocumentPtr loadedDocument(const QString &path)
{
    dom::DocumentPtr doc;
    HVXmlDom::CreateDOMDocument(doc);
    doc->setValidateOnParse(false);
    HVXmlDom::Load(doc, path);
    return doc;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

Product inferredXsd(const Input &input, const QString &folder)
{
    dom::DocumentPtr source = loadedDocument(input.path);
    dom::DocumentPtr schema;
    QList<CXmlDom::ImportedSchema> imported;
    CXmlDom::GenerateXSDSchema(source, schema, true, imported);
    const QString main = QDir(folder).filePath(QFileInfo(input.path).completeBaseName() + QStringLiteral(".xsd"));
    bool written = writeFile(main, schema->saveBytes());
    for (const CXmlDom::ImportedSchema &other : imported)
        written = writeFile(QDir(folder).filePath(other.location), other.document->saveBytes()) && written;
    return written ? Product{main, {}} : Product{{}, QStringLiteral("cannot write the schema")};
}

Product inferredDtd(const Input &input, const QString &folder)
{
    dom::DocumentPtr source = loadedDocument(input.path);
    dom::DocumentPtr description;
    QString dtd;
    CXmlDom::GenerateDTDFromXMLUsingSOM(source, description, dtd, QString(), true);
    const QString path = QDir(folder).filePath(QStringLiteral("inferred.dtd"));
    return writeFile(path, dtd.toUtf8()) ? Product{path, {}} : Product{{}, QStringLiteral("cannot write the DTD")};
}

Product inferredXdr(const Input &input, const QString &folder)
{
    dom::DocumentPtr source = loadedDocument(input.path);
    dom::DocumentPtr schema;
    CXmlDom::GenerateXDRSchema(source, schema, true);
    const QString path = QDir(folder).filePath(QStringLiteral("inferred.xdr"));
    return writeFile(path, schema->saveBytes()) ? Product{path, {}} : Product{{}, QStringLiteral("cannot write")};
}

corpus::Producer trang(const QString &output, const QString &extension)
{
    return [output, extension](const Input &input, const QString &folder) {
        const QString path = QDir(folder).filePath(QStringLiteral("inferred.") + extension);
        const QString failure =
            corpus::runProgram(QStringLiteral("trang"), {QStringLiteral("-I"), QStringLiteral("xml"),
                                                         QStringLiteral("-O"), output, input.path, path});
        return failure.isEmpty() ? Product{path, {}} : Product{{}, failure};
    };
}

// xmllint reads the document as the editor does: its external DTD is loaded (through the XML
// catalogs), for entities and for namespace declarations it gives by default.
QString xmllintAccepts(const QString &document, const QString &option, const QString &grammar)
{
    return corpus::runProgram(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--nonet"),
                                                          QStringLiteral("--loaddtd"), option, grammar, document});
}

QString validAgainstSchema(const Input &input, const Product &product)
{
    return xmllintAccepts(input.path, QStringLiteral("--schema"), product.path);
}

QString validAgainstDtd(const Input &input, const Product &product)
{
    return xmllintAccepts(input.path, QStringLiteral("--dtdvalid"), product.path);
}

// Our DOM validates with an XDR schema through its translation to XSD: the translation (a
// schema per namespace) goes to xmllint, through a schema that takes them all in.
QString validAgainstXdr(const Input &input, const Product &product)
{
    try {
        dom::DocumentPtr source = loadedDocument(input.path);
        const dom::DocumentPtr schema = dom::Document::create();
        schema->setValidateOnParse(false);
        if (!schema->load(product.path))
            return QStringLiteral("does not load");
        dom::SchemaCachePtr cache = dom::SchemaCache::create();
        cache->add(source->documentElement()->namespaceURI(), schema);
        const QDir folder = QFileInfo(product.path).dir();
        QByteArray wrapper = "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'>";
        const QList<dom::detail::SchemaSource> sources = cache->sources();
        for (qsizetype i = 0; i < sources.size(); ++i) {
            const QString name = QStringLiteral("translated-%1.xsd").arg(i);
            if (!writeFile(folder.filePath(name), sources[i].text))
                return QStringLiteral("cannot write the translation");
            wrapper += sources[i].targetNamespace.isEmpty()
                           ? "<xs:include schemaLocation='" + name.toUtf8() + "'/>"
                           : "<xs:import namespace='" + sources[i].targetNamespace.toUtf8() + "' schemaLocation='"
                                 + name.toUtf8() + "'/>";
        }
        const QString wrapperPath = folder.filePath(QStringLiteral("translated.xsd"));
        if (!writeFile(wrapperPath, wrapper + "</xs:schema>"))
            return QStringLiteral("cannot write the translation");
        return xmllintAccepts(input.path, QStringLiteral("--schema"), wrapperPath);
    } catch (const dom::ComError &e) {
        return QStringLiteral("does not compile: ") + e.description();
    } catch (const HVXException &e) {
        return e.getMessage();
    }
}

// Valid documents of public DTDs (tests/data/corpus and packages' examples), grouped by DTD.
const QString w3cDtds = QStringLiteral("/usr/share/xml/w3c-sgml-lib/schema/dtd/");
const QString corpusFolder = QStringLiteral(LEXARA_TEST_DATA "/corpus/");
const QString ditaDtds = QStringLiteral("/usr/share/dita-ot/dtd/");
const QHash<QString, QString> dtdOfGroup = {
    {"XHTML 1.0 strict", w3cDtds + "REC-xhtml1-20020801/xhtml1-strict.dtd"},
    {"XHTML 1.0 transitional", w3cDtds + "REC-xhtml1-20020801/xhtml1-transitional.dtd"},
    {"XHTML 1.0 frameset", w3cDtds + "REC-xhtml1-20020801/xhtml1-frameset.dtd"},
    {"DocBook 4.5", "/usr/share/xml/docbook/schema/dtd/4.5/docbookx.dtd"},
    {"MathML 2", w3cDtds + "XX-MathML2-20031104/mathml2.dtd"},
    {"SVG 1.1", w3cDtds + "REC-SVG11-20110816/svg11.dtd"},
    {"fontconfig", "/usr/share/xml/fontconfig/fonts.dtd"},
    {"XHTML 1.1", w3cDtds + "REC-xhtml11-20101123/xhtml11.dtd"},
    {"XHTML 1.1 + MathML 2 + SVG 1.1", w3cDtds + "WD-XHTMLplusMathMLplusSVG-20020809/xhtml-math-svg.dtd"},
    {"XHTML Basic 1.1", w3cDtds + "REC-xhtml-basic-20101123/xhtml-basic11.dtd"},
    {"MathML 3", w3cDtds + "REC-MathML3-20101021/mathml3.dtd"},
    {"SVG 1.1 Tiny", w3cDtds + "REC-SVG11-20110816/svg11-tiny.dtd"},
    {"XML specifications 2.1", w3cDtds + "Specification/xmlspec-v21.dtd"},
    {"SMIL 3.0 Language", w3cDtds + "REC-SMIL3-20081201/SMIL30Language.dtd"},
    {"SMIL 3.0 UnifiedMobile", w3cDtds + "REC-SMIL3-20081201/SMIL30UnifiedMobile.dtd"},
    {"SMIL 3.0 DAISY", w3cDtds + "REC-SMIL3-20081201/SMIL30Daisy.dtd"},
    {"SMIL 3.0 Tiny", w3cDtds + "REC-SMIL3-20081201/SMIL30Tiny.dtd"},
    {"SMIL 3.0 smilText", w3cDtds + "REC-SMIL3-20081201/SMIL30smilText.dtd"},
    {"polkit (polkitd)", "/usr/share/polkit-1/policyconfig-1.dtd"},
    {"D-Bus configuration (dbus)", "/usr/share/xml/dbus-1/busconfig.dtd"},
    {"D-Bus introspection (dbus)", "/usr/share/xml/dbus-1/introspect.dtd"},
    {"gdb syscalls (gdb)", "/usr/share/gdb/syscalls/gdb-syscalls.dtd"},
    {"DITA concept (dita-ot)", ditaDtds + "technicalContent/dtd/concept.dtd"},
    {"DITA task (dita-ot)", ditaDtds + "technicalContent/dtd/task.dtd"},
    {"DITA map (dita-ot)", ditaDtds + "technicalContent/dtd/map.dtd"},
    {"DITA bookmap (dita-ot)", ditaDtds + "bookmap/dtd/bookmap.dtd"},
};

// Only documents valid against their DTD say something about a conversion of it.
std::function<bool(const QString &)> validAgainst(const QString &group)
{
    return [dtd = dtdOfGroup.value(group)](const QString &path) {
        return corpus::runProgram(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--nonet"),
                                                              QStringLiteral("--dtdvalid"), dtd, path})
            .isEmpty();
    };
}

QList<Group> documentsOfDtds()
{
    QList<Group> groups = {
        {"XHTML 1.0 strict", {corpusFolder + "xhtml1-strict.xhtml"}},
        {"XHTML 1.0 transitional", {corpusFolder + "xhtml1-transitional.xhtml"}},
        {"XHTML 1.0 frameset", {corpusFolder + "xhtml1-frameset.xhtml"}},
        {"DocBook 4.5", {corpusFolder + "docbook45-*.xml", "/usr/share/doc/docbook-xml/examples/test-4.5.xml"}},
        {"MathML 2", {corpusFolder + "mathml2.mml"}},
        {"SVG 1.1", {corpusFolder + "svg11.svg"}},
        {"fontconfig", {"/usr/share/fontconfig/conf.avail/*.conf", "/etc/fonts/fonts.conf"}, 25},
        {"XHTML 1.1", {corpusFolder + "xhtml11.xhtml"}},
        {"XHTML 1.1 + MathML 2 + SVG 1.1", {corpusFolder + "xhtml-math-svg.xhtml"}},
        {"MathML 3", {corpusFolder + "mathml3.mml"}},
        {"polkit (polkitd)", {"/usr/share/polkit-1/actions/*.policy"}, 10},
        {"D-Bus configuration (dbus)", {"/usr/share/dbus-1/*.conf", "/usr/share/dbus-1/system.d/*.conf"}, 10},
        {"D-Bus introspection (dbus)", {"/usr/share/dbus-1/interfaces/*.xml"}, 10},
        {"gdb syscalls (gdb)", {"/usr/share/gdb/syscalls/*.xml"}, 5},
        {"DITA concept (dita-ot)", {corpusFolder + "dita-concept.dita"}},
        {"DITA map (dita-ot)", {corpusFolder + "dita-map.ditamap", "/usr/share/dita-ot/demo/*/*/*.ditamap"}},
    };
    for (Group &group : groups)
        group.usable = validAgainst(group.name);
    return groups;
}

QList<Group> dtds()
{
    QList<Group> groups;
    for (auto it = dtdOfGroup.cbegin(); it != dtdOfGroup.cend(); ++it)
        groups.append({it.key(), {it.value()}});
    return groups;
}

// The SAML schemas import xmldsig and xenc from their public addresses: XML_CATALOG_FILES names
// the copies xmltooling-schemas installs (tests/data/catalogs), and DITA's the modules.
QList<Group> schemas()
{
    return {
        {"SAML 2.0 (opensaml-schemas)",
         {"/usr/share/xml/opensaml/saml-schema-assertion-2.0.xsd",
          "/usr/share/xml/opensaml/saml-schema-metadata-2.0.xsd"}},
        {"xmldsig, xenc (xmltooling-schemas)",
         {"/usr/share/xml/xmltooling/xmldsig-core-schema.xsd", "/usr/share/xml/xmltooling/xenc-schema.xsd"}},
        {"DocBook 5 (docbook5-xml)", {"/usr/share/xml/docbook/schema/xsd/5.0/docbook.xsd"}},
        {"SAML 2.0 protocol, metadata UI (opensaml-schemas)",
         {"/usr/share/xml/opensaml/saml-schema-protocol-2.0.xsd",
          "/usr/share/xml/opensaml/sstc-saml-metadata-ui-v1.0.xsd",
          "/usr/share/xml/opensaml/sstc-saml-idp-discovery.xsd", "/usr/share/xml/opensaml/saml-async-slo-v1.0.xsd"}},
        {"SAML 1.1 (opensaml-schemas)",
         {"/usr/share/xml/opensaml/cs-sstc-schema-assertion-1.1.xsd",
          "/usr/share/xml/opensaml/cs-sstc-schema-protocol-1.1.xsd"}},
        {"SOAP envelope, xmltooling (xmltooling-schemas)",
         {"/usr/share/xml/xmltooling/soap-envelope.xsd", "/usr/share/xml/xmltooling/xmltooling.xsd"}},
        {"DITA (dita-ot)",
         {"/usr/share/dita-ot/schema/technicalContent/xsd/topic.xsd",
          "/usr/share/dita-ot/schema/technicalContent/xsd/concept.xsd",
          "/usr/share/dita-ot/schema/technicalContent/xsd/task.xsd",
          "/usr/share/dita-ot/schema/technicalContent/xsd/map.xsd"}},
    };
}

Product generated(const QString &path, const std::function<dom::DocumentPtr()> &make)
{
    try {
        const dom::DocumentPtr made = make();
        return writeFile(path, made->saveBytes()) ? Product{path, {}} : Product{{}, QStringLiteral("cannot write")};
    } catch (const HVXException &e) {
        return Product{{}, e.getMessage()};
    }
}

// The schemas of the DTD's other namespaces go beside the one converted.
Product convertedDtd(const Input &input, const QString &folder)
{
    return generated(QDir(folder).filePath(QStringLiteral("converted.xsd")), [&] {
        dom::DocumentPtr schema;
        QList<CXmlDom::ImportedSchema> imported;
        CXmlDom::ConvertDtdToXSDSchema(dtdOfGroup.value(input.group), schema, true, imported);
        for (const CXmlDom::ImportedSchema &other : std::as_const(imported))
            if (!writeFile(QDir(folder).filePath(other.location), other.document->saveBytes()))
                throw HVXException(QStringLiteral("cannot write ") + other.location);
        return schema;
    });
}

// trang reads no XML catalog here (Debian's trang stops with "could not open input" when given
// one with -C): the XHTML 1.0 DTDs' entity sets are put beside a copy, and a DTD whose modules
// only the catalogs locate gives it no product.
Product trangConvertedDtd(const Input &input, const QString &folder)
{
    QString dtd = dtdOfGroup.value(input.group);
    if (input.group.startsWith(QStringLiteral("XHTML 1.0"))) {
        const QString modules = w3cDtds + QStringLiteral("REC-xhtml-modularization-20100729/");
        for (const char *set : {"xhtml-lat1.ent", "xhtml-symbol.ent", "xhtml-special.ent"})
            QFile::copy(modules + QLatin1String(set), QDir(folder).filePath(QLatin1String(set)));
        QFile::copy(dtd, QDir(folder).filePath(QFileInfo(dtd).fileName()));
        dtd = QDir(folder).filePath(QFileInfo(dtd).fileName());
    }
    const QString path = QDir(folder).filePath(QStringLiteral("converted.xsd"));
    const QString failure =
        corpus::runProgram(QStringLiteral("trang"), {QStringLiteral("-I"), QStringLiteral("dtd"), QStringLiteral("-O"),
                                                     QStringLiteral("xsd"), dtd, path});
    return failure.isEmpty() ? Product{path, {}} : Product{{}, failure};
}

Product sampleOfDtd(const Input &input, const QString &folder)
{
    return generated(QDir(folder).filePath(QStringLiteral("sample.xml")), [&] {
        dom::DocumentPtr sample;
        CXmlDom::CreateXMLFromDTD(input.path, sample, nullptr, true);
        return sample;
    });
}

Product sampleOfSchema(const Input &input, const QString &folder)
{
    return generated(QDir(folder).filePath(QStringLiteral("sample.xml")), [&] {
        dom::DocumentPtr sample;
        CXmlDom::GenerateXMLFromXsdUsingSOM(input.path, sample, true);
        return sample;
    });
}

// The sample of a DTD beside our schema of that DTD.
Product sampleBesideItsSchema(const Input &input, const QString &folder)
{
    const Product schema = convertedDtd(input, folder);
    return schema.failure.isEmpty() ? sampleOfDtd(input, folder) : schema;
}

QString sampleValidAgainstItsSchema(const Input &, const Product &product)
{
    return xmllintAccepts(product.path, QStringLiteral("--schema"),
                          QFileInfo(product.path).dir().filePath(QStringLiteral("converted.xsd")));
}

QString sampleValidAgainstDtd(const Input &input, const Product &product)
{
    return xmllintAccepts(product.path, QStringLiteral("--dtdvalid"), input.path);
}

QString sampleValidAgainstSchema(const Input &input, const Product &product)
{
    return xmllintAccepts(product.path, QStringLiteral("--schema"), input.path);
}

QList<corpus::Row> rows()
{
    return {
        {"DTD to XSD: documents of the DTD valid", documentsOfDtds(), convertedDtd, trangConvertedDtd,
         validAgainstSchema},
        {"sample from a DTD valid", dtds(), sampleOfDtd, {}, sampleValidAgainstDtd},
        {"sample from a DTD valid, our XSD", dtds(), sampleBesideItsSchema, {}, sampleValidAgainstItsSchema},
        {"sample from a schema valid", schemas(), sampleOfSchema, {}, sampleValidAgainstSchema},
        {"XSD inferred from the document", documents(), inferredXsd, trang("xsd", "xsd"), validAgainstSchema},
        {"DTD inferred from the document", documents(), inferredDtd, trang("dtd", "dtd"), validAgainstDtd},
        {"XDR inferred from the document", documents(), inferredXdr, {}, validAgainstXdr, false},
    };
}

// Every row reads the same documents: each is asked once.
bool wellFormed(const QString &path)
{
    // A DTD is no document: the rows that read DTDs take them as they are.
    if (path.endsWith(QStringLiteral(".dtd")))
        return true;
    static QHash<QString, bool> known;
    if (const auto found = known.constFind(path); found != known.constEnd())
        return *found;
    const bool parses =
        corpus::runProgram(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--nonet"), path})
            .isEmpty();
    known.insert(path, parses);
    return parses;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // xmllint reads these catalogs in place of the system one, which is named too; DITA's schemas
    // find their modules through dita-ot's catalog.
    qputenv("XML_CATALOG_FILES",
            LEXARA_TEST_DATA "/catalogs/security-schemas.xml /usr/share/dita-ot/catalog-dita.xml /etc/xml/catalog");
    corpus::Options options;
    options.usable = wellFormed;
    QStringList arguments = app.arguments().mid(1);
    while (!arguments.isEmpty()) {
        const QString argument = arguments.takeFirst();
        if (argument == u"--limit-factor" && !arguments.isEmpty())
            options.limitFactor = arguments.takeFirst().toInt();
        else if (argument == u"--jobs" && !arguments.isEmpty())
            options.jobs = arguments.takeFirst().toInt();
        else if (argument == u"--keep" && !arguments.isEmpty())
            options.keep = arguments.takeFirst();
        else if (argument == u"--no-reference")
            options.reference = false;
        else if (argument == u"--group" && !arguments.isEmpty())
            options.group = arguments.takeFirst();
        else if (argument == u"--verbose")
            options.verbose = true;
        else
            options.rows << argument;
    }
    if (options.reference && QStandardPaths::findExecutable(QStringLiteral("trang")).isEmpty()) {
        std::printf("trang is not installed: no reference column\n");
        options.reference = false;
    }
    return corpus::judge(rows(), options) ? 0 : 1;
}
