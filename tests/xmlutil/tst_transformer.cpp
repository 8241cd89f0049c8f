// The stylesheet transformer: its output next to xsltproc's, the document in memory, and what
// it refuses to do.
#include "platform/dom/ExternalReads.h"
#include "tests/support/FilePermissionsApply.h"
#include "tests/support/LeakFolder.h"
#include "tests/support/TestMain.h"
#include "tests/support/TestPaths.h"
#include "xmlutil/dom/HVXException.h"
#include "xmlutil/dom/HVXmlDom.h"
#include "xmlutil/transform/CXSLTransformer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

QString fixture(const QString &name)
{
    return QStringLiteral(LEXARA_TEST_DATA "/transform/") + name;
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    // The marker keeps a file that was not written apart from one written empty, and shows up in
    // the failure text.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // On failure this returns from the helper only, and the calling test goes on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The exception's text, or "<written>" when the transformation succeeded.
QString outcome(CXSLTransformer &transformer, const QString &xsl, const QString &output, const QString &xml)
{
    // Turns both endings into text, so that one comparison covers success and refusal. Only
    // HVXException is caught; anything else reaches the test framework as an error.
    try {
        // The output path stands between the two inputs: stylesheet, output, source.
        transformer.Transform(xsl, output, xml);
    } catch (const HVXException &e) {
        return e.getMessage();
    }
    return QStringLiteral("<written>");
}

QString outcome(const QString &xsl, const QString &output, const QString &xml)
{
    // A new transformer without a document in memory, so the source has to come from the named
    // file.
    CXSLTransformer transformer;
    return outcome(transformer, xsl, output, xml);
}

} // namespace

class TestTransformer : public QObject
{
    Q_OBJECT

private slots:
    // A stylesheet's document() reads a document whose DTD tries to send a local file to a
    // listener: nothing is asked of it, with network reads off or on; with them off nothing is
    // asked over http at all.
    void transformationSendsNoFileAnywhere_data()
    {
        QTest::addColumn<bool>("network");
        QTest::newRow("network reads off") << false;
        QTest::newRow("network reads on") << true;
    }
    void transformationSendsNoFileAnywhere()
    {
        QFETCH(bool, network);
        LeakFolder folder;
        // This switch outlives the test, so it is set back right after the run and before the
        // comparisons: a failing QCOMPARE returns at once and would leave it on for later tests.
        dom::setNetworkReadsAllowed(network);
        QTemporaryDir out;
        const QString result = outcome(folder.path("style.xsl"), out.filePath("out.xml"), folder.path("input.xml"));
        dom::setNetworkReadsAllowed(false);
        // The run must have succeeded, or the empty request lists below would prove nothing.
        QCOMPARE(result, QStringLiteral("<written>"));
        // The same is expected in both rows: neither the listener nor the server may have been
        // asked for anything.
        QCOMPARE(folder.listener().paths(), QList<QByteArray>{});
        QCOMPARE(folder.server().requests(), 0);
    }

    // A file that is not XML, read by document(): what libxml2 says of it goes into the
    // transformation's own message, never to standard error with the file's first line.
    void fileContentNeverPrinted()
    {
        QTemporaryDir dir;
        // Not well formed from its first line on, the line a parser's error message would quote.
        write(dir.filePath("notes.txt"), "SECRET <first> line & more\n");
        // A relative name in document() is resolved against the stylesheet, so notes.txt has to
        // lie in the same folder.
        write(dir.filePath("s.xsl"), "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
                                     "<xsl:template match='/'><o><xsl:copy-of select=\"document('notes.txt')\"/></o>"
                                     "</xsl:template></xsl:stylesheet>");
        write(dir.filePath("in.xml"), "<in/>");
        // The result of the run is dropped on purpose: only what reached standard error is judged
        // here.
        const QString printed = QString::fromUtf8(
            standardErrorOf([&] { outcome(dir.filePath("s.xsl"), dir.filePath("out.xml"), dir.filePath("in.xml")); }));
        QVERIFY2(!printed.contains(QStringLiteral("SECRET")), qPrintable(printed));
    }

    void writesWhatXsltprocWrites_data()
    {
        QTest::addColumn<QString>("stylesheet");
        // Each row picks a stylesheet that is run on the same orders.xml.
        QTest::newRow("identity in Latin-1") << "identity-latin1.xsl";
        QTest::newRow("grouping into indented HTML") << "grouping.xsl";
        QTest::newRow("text through an include and EXSLT") << "text-with-include.xsl";
        QTest::newRow("stripped source and document()") << "stripped-with-document.xsl";
    }
    void writesWhatXsltprocWrites()
    {
        QFETCH(QString, stylesheet);
        const QString xsltproc = QStandardPaths::findExecutable(QStringLiteral("xsltproc"));
        // Without the reference program there is nothing to compare with, so the row is skipped
        // and not failed.
        if (xsltproc.isEmpty())
            QSKIP("xsltproc is not installed");
        QProcess reference;
        // Gets the same two files as the transformer, so a difference can only come from the
        // transformation or the way its result is written.
        reference.start(xsltproc, {fixture(stylesheet), fixture(QStringLiteral("orders.xml"))});
        QVERIFY(reference.waitForFinished(30000));
        const QByteArray expected = reference.readAllStandardOutput();
        // A reference run that failed would leave standard output empty, and the comparison would
        // then be against nothing.
        QVERIFY(!expected.isEmpty());

        // The rows share this name, so a later row also replaces the result of an earlier one.
        const QString output = m_folder.filePath(QStringLiteral("out"));
        QCOMPARE(outcome(fixture(stylesheet), output, fixture(QStringLiteral("orders.xml"))),
                 QStringLiteral("<written>"));
        // Compares bytes, so encoding, indentation and the final line end count as well.
        QCOMPARE(contents(output), expected);
    }

    void transformsTheDomWhenNoFileIsNamed()
    {
        dom::DocumentPtr dom;
        HVXmlDom::CreateDOMDocument(dom);
        QVERIFY(dom->loadXML(QStringLiteral("<orders><order><customer>Dora</customer></order></orders>")));
        // The document handed over here is used only because the source path below is empty.
        CXSLTransformer transformer(dom);
        const QString output = m_folder.filePath(QStringLiteral("dom.txt"));
        QCOMPARE(outcome(transformer, fixture(QStringLiteral("text-with-include.xsl")), output, QString()),
                 QStringLiteral("<written>"));
        // One order in memory gives one numbered line.
        QCOMPARE(contents(output), QByteArray("1 Dora\n"));
        // The source path stays empty after the run, while the output path is recorded.
        QCOMPARE(transformer.GetXMLPath(), QString());
        QCOMPARE(transformer.GetOutputPath(), output);
    }

    void aNamedFileWinsOverTheDom()
    {
        dom::DocumentPtr dom;
        HVXmlDom::CreateDOMDocument(dom);
        // The customer here is not in the expected output, so any use of the document in memory
        // would show.
        QVERIFY(dom->loadXML(QStringLiteral("<orders><order><customer>Unsaved</customer></order></orders>")));
        CXSLTransformer transformer(dom);
        const QString output = m_folder.filePath(QStringLiteral("file.txt"));
        QCOMPARE(outcome(transformer, fixture(QStringLiteral("text-with-include.xsl")), output,
                         fixture(QStringLiteral("orders.xml"))),
                 QStringLiteral("<written>"));
        // Three lines from the file where the document in memory has one order. The last name ends
        // in an e with an acute accent, written as two UTF-8 bytes.
        QCOMPARE(contents(output), QByteArray("1 Anna\n2 Bob\n3 Chlo\xc3\xa9\n"));
    }

    void theDefaultStylesheetShowsTheMarkup()
    {
        CXSLTransformer transformer;
        const QString output = m_folder.filePath(QStringLiteral("default.html"));
        QCOMPARE(outcome(transformer, QString(), output, fixture(QStringLiteral("orders.xml"))),
                 QStringLiteral("<written>"));
        // An empty stylesheet path selects the default one, and the getter then reports the path
        // really used.
        QCOMPARE(transformer.GetXSLPath(), CXSLTransformer::DefaultStylesheetPath());
        const QByteArray html = contents(output);
        QVERIFY(html.startsWith("<html>"));
        // The output shows the source as markup: element names and attribute values each stand in
        // a span of their own, and comments are kept.
        QVERIFY(html.contains("<span class=\"name\">customer</span>"));
        QVERIFY(html.contains("<span class=\"value\">north</span>"));
        QVERIFY(html.contains("a comment the identity keeps"));
        // The sample file the dialog offers is the same stylesheet.
        QCOMPARE(contents(QStringLiteral(LEXARA_DATA_SOURCE "/Samples/defaultss.xsl")),
                 contents(CXSLTransformer::DefaultStylesheetPath()));
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("stylesheet");
        QTest::addColumn<QString>("output"); // in the folder; "=source" and "=xsl" name the inputs
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("message");
        // The last rows use this stylesheet so that only the paths can be the reason for the
        // refusal.
        const QString copied = QStringLiteral("copy.xsl"), out = QStringLiteral("out.xml"),
                      source = QStringLiteral("source.xml");
        // The message names stylesheet.xsl and not the fixture, because the test copies every
        // stylesheet to that name. The line of the error must be given too.
        QTest::newRow("stylesheet not well formed") << "bad-unclosed.xsl" << out << source
                                                    << "stylesheet.xsl could not be read.\n\n"
                                                       "Error in XML data:\n\nLine No. = 2\n";
        QTest::newRow("unknown instruction") << "bad-unknown-instruction.xsl" << out << source
                                             << "The stylesheet could not be compiled.\n\ncompilation error";
        // The folder is known only at run time, so the mark is replaced both in the stylesheet and
        // in the expected message.
        QTest::newRow("exsl:document writes a file")
            << "bad-writes-file.xsl" << out << source << "File write for @FOLDER@/escaped.txt refused";
        QTest::newRow("include over http") << "bad-includes-http.xsl" << out << source
                                           << "Network file read for http://127.0.0.1:9/remote.xsl refused";
        QTest::newRow("document() over http")
            << "bad-reads-http.xsl" << out << source << "Network file read for http://127.0.0.1:9/d.xml refused";
        QTest::newRow("endless recursion") << "bad-recursion.xsl" << out << source << "infinite template recursion";
        // Writing here would destroy an input, so the transformer must notice that two of its
        // paths name one file.
        QTest::newRow("output is the source")
            << copied << "=source" << source << "is the source document or the stylesheet";
        QTest::newRow("output is the stylesheet")
            << copied << "=xsl" << source << "is the source document or the stylesheet";
        QTest::newRow("output folder missing") << copied << "missing/out.xml" << source << "cannot be written";
        // The only row whose source differs from source.xml; that file is written all the same, so
        // the checks at the end hold for this row too.
        QTest::newRow("source missing") << copied << out << "gone.xml" << "gone.xml does not exist";
    }
    void refusals()
    {
        QFETCH(QString, stylesheet);
        QFETCH(QString, output);
        QFETCH(QString, source);
        QFETCH(QString, message);
        QTemporaryDir folder;
        message.replace(QStringLiteral("@FOLDER@"), folder.path());
        // The stylesheet is handled as bytes, so the folder goes in as the file system's encoding
        // of its name.
        const QByteArray xsl = contents(fixture(stylesheet)).replace("@FOLDER@", QFile::encodeName(folder.path()));
        const QString xslPath = folder.filePath(QStringLiteral("stylesheet.xsl"));
        const QString sourcePath = folder.filePath(source);
        write(xslPath, xsl);
        write(folder.filePath(QStringLiteral("source.xml")), "<a>keep</a>");
        // An earlier result lies at the usual output path, to show that a refused run leaves it
        // alone.
        write(folder.filePath(QStringLiteral("out.xml")), "previous");
        // Taken after the inputs are written and before the run, so any file the run adds or
        // removes changes the list.
        const QStringList before = QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        // The two marks turn the output path into one of the inputs; any other value is a name
        // inside the folder.
        const QString outputPath = output == u"=source" ? sourcePath
                                   : output == u"=xsl"  ? xslPath
                                                        : folder.filePath(output);

        const QString text = outcome(xslPath, outputPath, sourcePath);
        // Only a part is compared, since the full message may carry more around it.
        QVERIFY2(text.contains(message), qPrintable(text));
        // Catches the file that exsl:document tries to write, as well as a partial output left
        // behind.
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
        QCOMPARE(contents(folder.filePath(QStringLiteral("out.xml"))), QByteArray("previous"));
        QCOMPARE(contents(folder.filePath(QStringLiteral("source.xml"))), QByteArray("<a>keep</a>"));
        // Matters most in the row where the output path is the stylesheet itself.
        QCOMPARE(contents(xslPath), xsl);
    }

    void aFolderWithoutWritePermissionIsRefused()
    {
        QTemporaryDir folder;
        const QString locked = folder.filePath(QStringLiteral("locked"));
        QVERIFY(QDir().mkdir(locked));
        // Reading and entering stay allowed and only writing is taken away, so the refusal must
        // come from the write.
        QVERIFY(FilePermissionsApply::grantToEveryone(folder.path(), QFile::ReadOwner | QFile::ExeOwner));
        QVERIFY(FilePermissionsApply::grantToEveryone(locked, QFile::ReadOwner | QFile::ExeOwner));
        // Declared outside the block so that the message outlives it.
        QString text;
        {
            // The block ends this object before the folder's permissions are changed again below.
            FilePermissionsApply asUser;
            text = outcome(fixture(QStringLiteral("grouping.xsl")), QDir(locked).filePath(QStringLiteral("out.html")),
                           fixture(QStringLiteral("orders.xml")));
        }
        // Given back before the checks, since a failing check returns at once and the temporary
        // folder could then not be removed.
        QVERIFY(FilePermissionsApply::grantToEveryone(folder.path(),
                                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QVERIFY2(text.contains(QStringLiteral("cannot be written")), qPrintable(text));
        // Nothing may have been started in the folder either, not even a partial file.
        QVERIFY(QDir(locked).isEmpty());
    }

    // The result is saved as the editor saves a document: never into a pipe or a device.
    void aPipeIsNoOutputFile()
    {
        QTemporaryDir folder;
        const QString pipe = folder.filePath(QStringLiteral("out.xml"));
        // Opening a pipe for writing normally waits for a reader, and there is none here. The
        // refusal therefore has to come from looking at the file's kind before it is opened.
        QCOMPARE(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        const QString text =
            outcome(fixture(QStringLiteral("grouping.xsl")), pipe, fixture(QStringLiteral("orders.xml")));
        QVERIFY2(text.contains(QStringLiteral("cannot be written:\nit is a named pipe, not a regular file")),
                 qPrintable(text));
        // Still the pipe, and nothing beside it.
        QVERIFY(QFileInfo(pipe).exists() && !QFileInfo(pipe).isFile());
        // The System flag is needed for a pipe to be listed at all on Unix, and Hidden would
        // reveal a temporary file whose name starts with a dot.
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"out.xml"});
    }

    void anEndlessStylesheetStopsWhenAsked()
    {
        const QString xsl = fixture(QStringLiteral("endless.xsl"));
        const QString output = m_folder.filePath(QStringLiteral("endless.out"));
        CXSLTransformer transformer;
        int asked = 0;
        // Answers true to the first four calls and false to the fifth. The transformer must keep
        // asking while the stylesheet runs and stop at the first false.
        transformer.SetGoOn([&asked] { return ++asked < 5; });
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(outcome(transformer, xsl, output, fixture(QStringLiteral("orders.xml"))),
                 QStringLiteral("The transformation was stopped."));
        // A wide limit that only tells a stop on request from a run that went on far too long.
        QVERIFY(timer.elapsed() < 30000);
        // A stopped run leaves no output file, not even a partial one.
        QVERIFY(!QFile::exists(output));
    }

private:
    // Shared by the tests that only need somewhere to write; each uses its own file name. Tests
    // that list a folder or change its permissions make one of their own.
    QTemporaryDir m_folder;
};

LEXARA_TEST(TestTransformer);

#include "tst_transformer.moc"
