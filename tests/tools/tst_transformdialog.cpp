// The transform dialog offscreen: its presets and check boxes, its messages, the document in
// memory, and Preview starting the browser only after a transform that worked.
#include "documents/CLexaraDoc.h"
#include "platform/framework/Progress.h"
#include "platform/framework/PromptScript.h"
#include "platform/settings/RegistryKey.h"
#include "tests/support/IsolatedSettings.h"
#include "tests/support/TestMain.h"
#include "tests/support/TestPaths.h"
#include "tools/transform/TransformDlg.h"
#include "xmlutil/dom/HVXmlDom.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Drives the transform dialog with files from the test data folder and with a document that exists
// only in memory. StartedDialog sets the three paths and then initialises the dialog, which makes
// those paths the presets its check boxes return to. Tests that transform first untick the default
// stylesheet, then fill in their own paths and call OnTransform() or click a button. Messages are
// collected by a PromptScript, and the output file and the recorded browser arguments show what
// really happened.
const QString kTextStylesheet = QStringLiteral(LEXARA_TEST_DATA "/transform/text-with-include.xsl");
const QString kOrders = QStringLiteral(LEXARA_TEST_DATA "/transform/orders.xml");

// A file that cannot be opened yields "<missing>", so a comparison tells an absent output from an
// empty one.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A dialog started as the document's command starts it.
struct StartedDialog
{
    // The paths go in before OnInitDialog(), because the values present at that point are the ones
    // a box restores when it is ticked again. A null document is allowed; the XML file is then the
    // only source.
    StartedDialog(CLexaraDoc *document, const QString &xml, const QString &xsl, const QString &output)
        : dialog(document)
    {
        dialog.SetXMLFile(xml);
        dialog.SetXSLFile(xsl);
        dialog.SetOutputFile(output);
        dialog.OnInitDialog();
    }
    CTransformDlg dialog;
};

// A browser that records how it was called: its arguments, NUL-separated, into "<its path>.argv".
QString recordingBrowser(const QTemporaryDir &folder)
{
    const QString path = folder.filePath(QStringLiteral("browser"));
    QFile script(path);
    script.open(QIODevice::WriteOnly);
    // The arguments are written to a temporary name and moved into place afterwards, so a test
    // that waits for the .argv file to appear cannot read it half written. Each argument is
    // followed by a NUL, which keeps spaces and quotes inside an argument unambiguous.
    script.write("#!/bin/sh\nprintf '%s\\0' \"$@\" > \"$0.tmp\" && mv \"$0.tmp\" \"$0.argv\"\n");
    script.close();
    // Without the execute permission the script could not be started as a program.
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The empty value name addresses the key's default value. The write goes to the settings in
    // force, so the caller creates its IsolatedSettings before calling this.
    settings::RegistryKey::create(QStringLiteral("Software\\Halvery\\Browsers\\Default")).writeString(QString(), path);
    return path;
}

// Builds a document from XML text alone: it has a title but no file behind it, so its content can
// only be read from memory. The caller owns it and may destroy it while a dialog still refers to
// it.
std::unique_ptr<CLexaraDoc> untitledDocument(const QString &xml)
{
    auto document = std::make_unique<CLexaraDoc>();
    dom::DocumentPtr dom;
    HVXmlDom::CreateDOMDocument(dom);
    dom->loadXML(xml);
    document->InitFromDom(dom, QStringLiteral("Untitled"));
    return document;
}

} // namespace

class TestTransformDialog : public QObject
{
    Q_OBJECT

private slots:
    void startsWithTheDefaultStylesheetAndHtml()
    {
        StartedDialog started(nullptr, "/a/b.xml", "/data/Samples/defaultss.xsl", "/a/b.html");
        CTransformDlg &d = started.dialog;
        QCOMPARE(d.GetOutputFile(), QStringLiteral("/a/b.html"));
        QVERIFY(d.outputKindButton(CTransformDlg::OutputHtml)->isChecked());
        // While the default stylesheet is ticked, the output kind is held at HTML and the
        // stylesheet path is locked; the XML path is locked by its own box in the same way.
        QVERIFY(!d.outputKindButton(CTransformDlg::OutputXml)->isEnabled());
        QVERIFY(!d.xmlEdit()->isEnabled());
        QVERIFY(!d.xslEdit()->isEnabled());
        QVERIFY(d.browserButton(CTransformDlg::DefaultBrowser)->isChecked());
    }

    void theOutputFollowsTheKindAndTheBoxesTheirPresets()
    {
        StartedDialog started(nullptr, "/a/b.xml", "/data/Samples/defaultss.xsl", "/a/b.html");
        CTransformDlg &d = started.dialog;
        // This click unticks the box, which frees both the stylesheet field and the choice of
        // output kind.
        d.useDefaultStylesheet()->click();
        QVERIFY(d.xslEdit()->isEnabled());
        d.outputKindButton(CTransformDlg::OutputXml)->click();
        // The output name is derived from the XML path: "/a/b.xml" becomes "/a/b_out.xml" for XML,
        // which keeps it apart from the input, and "/a/b.html" for HTML.
        QCOMPARE(d.GetOutputFile(), QStringLiteral("/a/b_out.xml"));
        d.outputKindButton(CTransformDlg::OutputHtml)->click();
        QCOMPARE(d.GetOutputFile(), QStringLiteral("/a/b.html"));

        // Checked again, each box stands for its preset, not for what was typed meanwhile.
        d.xslEdit()->setText("/elsewhere/mine.xsl");
        // XML is chosen first so that ticking the box again has something to undo: it brings back
        // the stylesheet, the HTML kind and the matching output name together.
        d.outputKindButton(CTransformDlg::OutputXml)->click();
        d.useDefaultStylesheet()->click();
        QCOMPARE(d.GetXSLFile(), QStringLiteral("/data/Samples/defaultss.xsl"));
        QVERIFY(d.outputKindButton(CTransformDlg::OutputHtml)->isChecked());
        QCOMPARE(d.GetOutputFile(), QStringLiteral("/a/b.html"));
        // The first click unticks the box and opens the field; the second ticks it again and
        // replaces "/other/c.xml" with the path given at the start.
        d.useCurrentXml()->click();
        QVERIFY(d.xmlEdit()->isEnabled());
        d.xmlEdit()->setText("/other/c.xml");
        d.useCurrentXml()->click();
        QCOMPARE(d.GetXMLFile(), QStringLiteral("/a/b.xml"));
    }

    void emptyFieldsAreAskedFor_data()
    {
        QTest::addColumn<QString>("xsl");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("message");
        // Each row leaves exactly one field empty, so the expected message can come from that
        // field only. The second names HTML because that is the output kind the dialog starts
        // with.
        QTest::newRow("no stylesheet") << "" << "/a/b.html" << "Enter valid XSL file";
        QTest::newRow("no output") << kTextStylesheet << "" << "Enter valid HTML file";
    }
    void emptyFieldsAreAskedFor()
    {
        QFETCH(QString, xsl);
        QFETCH(QString, output);
        QFETCH(QString, message);
        StartedDialog started(nullptr, kOrders, xsl, output);
        started.dialog.useDefaultStylesheet()->click();
        // Set after the click, so the field holds the row's value whatever unticking the box did
        // to it.
        started.dialog.outputEdit()->setText(output);
        fw::PromptScript prompts;
        QVERIFY(!started.dialog.OnTransform());
        QCOMPARE(prompts.texts(), QStringList{message});
    }

    void anUntitledDocumentIsTransformedFromMemory()
    {
        const auto document = untitledDocument(QStringLiteral("<orders><customer>Eve</customer></orders>"));
        QTemporaryDir folder;
        const QString output = folder.filePath(QStringLiteral("eve.txt"));
        // The XML path is empty, which leaves the open document as the only source of data.
        StartedDialog started(document.get(), QString(), kTextStylesheet, output);
        started.dialog.useDefaultStylesheet()->click();
        started.dialog.SetXSLFile(kTextStylesheet);
        started.dialog.SetOutputFile(output);
        fw::PromptScript prompts;
        started.dialog.transformButton()->click();
        // Checked before the output, so that a failed transform shows its message instead of just
        // a missing file.
        QCOMPARE(prompts.texts(), QStringList());
        QCOMPARE(contents(output), QByteArray("1 Eve\n"));
    }

    void aClosedDocumentLeavesOnlyTheFile()
    {
        auto document = untitledDocument(QStringLiteral("<orders/>"));
        QTemporaryDir folder;
        StartedDialog started(document.get(), QString(), kTextStylesheet, folder.filePath(QStringLiteral("o.txt")));
        started.dialog.useDefaultStylesheet()->click();
        started.dialog.SetXSLFile(kTextStylesheet);
        started.dialog.SetOutputFile(folder.filePath(QStringLiteral("o.txt")));
        // The document goes away while the dialog is still open. The dialog must notice this and
        // not reach for the destroyed object.
        document.reset();
        fw::PromptScript prompts;
        QVERIFY(!started.dialog.OnTransform());
        QCOMPARE(prompts.texts(), QStringList{QStringLiteral("There is no document to transform.")});
        // Naming a file gives the same dialog a source again, so the earlier refusal left it
        // usable.
        started.dialog.SetXMLFile(kOrders);
        QVERIFY(started.dialog.OnTransform());
    }

    void previewStartsTheBrowserOnlyAfterSuccess()
    {
        IsolatedSettings settings;
        QTemporaryDir folder;
        const QString browser = recordingBrowser(folder);
        // The space and the quotes in the name would split or alter the argument if the path went
        // through a command line without proper quoting.
        const QString output = folder.filePath(QStringLiteral("my \"orders\".html"));
        StartedDialog started(nullptr, kOrders, folder.filePath(QStringLiteral("missing.xsl")), output);
        started.dialog.useDefaultStylesheet()->click();
        started.dialog.SetXSLFile(folder.filePath(QStringLiteral("missing.xsl")));
        started.dialog.SetOutputFile(output);
        fw::PromptScript prompts;
        started.dialog.previewButton()->click();
        QCOMPARE(prompts.texts().size(), 1);
        QVERIFY(prompts.texts().first().contains(QStringLiteral("missing.xsl does not exist")));
        // The browser is a separate process, so a wrongly started one would need a moment to leave
        // its file; checking at once would prove little.
        QTest::qWait(300);
        QVERIFY(!QFile::exists(browser + QStringLiteral(".argv")));

        started.dialog.SetXSLFile(kTextStylesheet);
        started.dialog.previewButton()->click();
        // Still the one message from the first attempt: the second preview added none.
        QCOMPARE(prompts.texts().size(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(browser + QStringLiteral(".argv")), 10000);
        // The path followed by a single NUL means exactly one argument; a split at the space would
        // leave two.
        QCOMPARE(contents(browser + QStringLiteral(".argv")), QFile::encodeName(output) + '\0');
    }

    // A browser that cannot show the output is reported: none installed, or the desktop's
    // opener finding no browser after it started.
    void previewWithoutABrowserSaysSo_data()
    {
        QTest::addColumn<QByteArray>("opener");
        QTest::addColumn<QString>("message");
        // An empty opener means that no script is written, so the search path leads to an empty
        // folder.
        QTest::newRow("no browser at all") << QByteArray() << "Can't open link:\n\nThe specified file was not found.";
        // This opener does start and then ends with an error code, so the failure is known only
        // once the process has finished.
        QTest::newRow("the opener finds none")
            << QByteArray("#!/bin/sh\necho 'xdg-open: no method available' >&2\nexit 3\n")
            << "Can't open link:\n\nThere is no application associated\nwith the given filename extension.";
    }
    void previewWithoutABrowserSaysSo()
    {
        QFETCH(QByteArray, opener);
        QFETCH(QString, message);
        IsolatedSettings settings;
        QTemporaryDir folder;
        if (!opener.isEmpty()) {
            QFile script(folder.filePath(QStringLiteral("xdg-open")));
            QVERIFY(script.open(QIODevice::WriteOnly));
            script.write(opener);
            script.close();
            script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        // Only the folder's programs are found.
        const QByteArray path = qgetenv("PATH");
        // The search path belongs to the whole process. The opener script still runs under it,
        // since it names /bin/sh by its full path and uses only commands built into the shell.
        qputenv("PATH", QFile::encodeName(folder.path()));
        const QString output = folder.filePath(QStringLiteral("orders.html"));
        StartedDialog started(nullptr, kOrders, kTextStylesheet, output);
        started.dialog.useDefaultStylesheet()->click();
        started.dialog.SetXSLFile(kTextStylesheet);
        started.dialog.SetOutputFile(output);
        fw::PromptScript prompts;
        started.dialog.previewButton()->click();
        // Put back before the checks, because a failing check returns from the function at once
        // and would leave later tests with the narrowed path.
        qputenv("PATH", path);
        // The message may arrive after the click has returned, so the list is polled for up to ten
        // seconds.
        QTRY_COMPARE_WITH_TIMEOUT(prompts.texts(), QStringList{message}, 10000);
        QCOMPARE(prompts.requests().first().icon, fw::Prompt::Icon::Error);
        // The transform itself worked; only showing its result did not, and the output stays.
        QVERIFY(QFile::exists(output));
    }

    void aStylesheetThatNeverEndsIsCancelled()
    {
        QTemporaryDir folder;
        const QString xsl = QStringLiteral(LEXARA_TEST_DATA "/transform/endless.xsl");
        const QString output = folder.filePath(QStringLiteral("never.html"));
        StartedDialog started(nullptr, kOrders, xsl, output);
        started.dialog.useDefaultStylesheet()->click();
        started.dialog.SetXSLFile(xsl);
        started.dialog.SetOutputFile(output);
        int reports = 0;
        // The handler's answer decides whether work goes on: reports 1 to 3 return true, and the
        // fourth returns false and stops the transform. Without that, a stylesheet that never ends
        // would hang the test.
        const auto previous =
            fw::Progress::setHandler([&reports](const QString &, qint64, qint64) { return ++reports < 4; });
        fw::PromptScript prompts;
        const bool done = started.dialog.OnTransform();
        // Restored before any check can return, because the handler refers to the local counter.
        fw::Progress::setHandler(previous);
        QVERIFY(!done);
        QCOMPARE(prompts.texts(), QStringList{QStringLiteral("The transformation was stopped.")});
        // A stopped transform leaves no partial output behind.
        QVERIFY(!QFile::exists(output));
    }
};

LEXARA_TEST(TestTransformDialog);

#include "tst_transformdialog.moc"
