// The Convert DTD, Validate XML and FTP Connection dialogs, driven offscreen.
#include "tests/support/TestMain.h"

#include "platform/framework/FileDialogs.h"
#include "platform/framework/PromptScript.h"
#include "tools/dialogs/ConvertDTDDlg.h"
#include "tools/dialogs/FTPConnectionDlg.h"
#include "tools/dialogs/FileEditCtrl.h"
#include "tools/dialogs/ValidateXMLDlg.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

// Runs three tool dialogs without a user: fields are set through setters or widgets, accept() and
// the browse functions are called directly, and the result code and stored paths are then checked.
// PromptScript and FileDialogScript objects record the messages and file requests, so each is
// created before the call that would raise one. The FTP dialog receives its connection attempt as
// a callback, which lets a test decide whether connecting succeeds.
class TestSmallDialogs : public QObject
{
    Q_OBJECT

private slots:
    // The rows fix the joining rule. A separator is added only when the folder lacks one, so
    // "/docs/" and "/docs" both give "/docs/a.xsd". An absolute name ignores the folder, and an
    // empty folder leaves the name as it is instead of turning it into "/a.xsd".
    void validateCompletesRelativeNames_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("path");
        QTest::newRow("name in the folder") << "/docs/" << "a.xsd" << "/docs/a.xsd";
        QTest::newRow("folder without a separator") << "/docs" << "a.xsd" << "/docs/a.xsd";
        QTest::newRow("relative folder of the name") << "/docs" << "sub/a.xsd" << "/docs/sub/a.xsd";
        QTest::newRow("absolute path") << "/docs" << "/schemas/a.xsd" << "/schemas/a.xsd";
        QTest::newRow("no folder") << "" << "a.xsd" << "a.xsd";
    }

    void validateCompletesRelativeNames()
    {
        QFETCH(QString, folder);
        QFETCH(QString, file);
        QFETCH(QString, path);
        QCOMPARE(CValidateXMLDlg::CompletePath(folder, file), path);
    }

    void validateNeedsAReadableFile()
    {
        QTemporaryDir folder;
        QFile schema(folder.filePath(QStringLiteral("a.xsd")));
        // Opening for writing creates the file and closing leaves it at zero bytes, so acceptance
        // further down rests on the file being there, not on its content.
        QVERIFY(schema.open(QIODevice::WriteOnly));
        schema.close();

        CValidateXMLDlg dialog;
        dialog.SetFolder(folder.path());
        fw::PromptScript prompts;
        // Three ways to have no file: a name not in the folder, an empty name, and ".", which
        // exists but is the folder itself.
        for (const QString &missing : {QStringLiteral("b.xsd"), QString(), QStringLiteral(".")}) {
            dialog.SetFile(missing);
            dialog.accept();
            // Rejected is also the result of a fresh QDialog, so this shows that accept() returned
            // without accepting.
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
        }
        // One message for each of the three names, with the same text.
        QCOMPARE(prompts.texts(), QStringList(3, QStringLiteral("DTD/XMLSchema file not available !!!")));

        dialog.SetFile(QStringLiteral("a.xsd"));
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // Only "a.xsd" was set; after acceptance the getter returns the path completed with the
        // folder.
        QCOMPARE(dialog.GetFile(), schema.fileName());
    }

    void validateBrowseFillsTheFile()
    {
        CValidateXMLDlg dialog;
        dialog.SetFile(QStringLiteral("old.xsd"));
        // The script holds a single answer. The first browse uses it up and the second finds none,
        // which counts as a cancel and must leave the field alone.
        fw::FileDialogScript files({QStringLiteral("/schemas/b.dtd")});
        dialog.OnBrowse();
        QCOMPARE(dialog.GetFile(), QStringLiteral("/schemas/b.dtd"));
        QCOMPARE(files.requests().first().filter,
                 QStringLiteral("XML Schema/DTD Files (*.xsd,*.xdr,*.dtd)|*.xsd;*.xdr;*.dtd||"));
        dialog.OnBrowse(); // cancelled
        QCOMPARE(dialog.GetFile(), QStringLiteral("/schemas/b.dtd"));
    }

    void convertDtdBrowsesDtdFiles()
    {
        CConvertDTDDlg dialog;
        fw::FileDialogScript files({QStringLiteral("/dtd/book.dtd")});
        // Browsing goes through the edit control, while the result is read from the dialog, so the
        // two must share the path.
        dialog.dtdFile()->browse();
        QCOMPARE(dialog.GetFilePath(), QStringLiteral("/dtd/book.dtd"));
        QCOMPARE(files.requests().first().filter, QStringLiteral("DTD Files (*.dtd)|*.dtd|"));
    }

    void ftpOkNeedsASite()
    {
        // The callback reports success, so a rejection here can only come from the check of the
        // site field.
        CFTPConnectionDlg dialog([](const QString &, const QString &, const QString &) { return true; });
        QVERIFY(!dialog.okButton()->isEnabled());
        dialog.site()->setText(QStringLiteral("  \t"));
        QVERIFY(!dialog.okButton()->isEnabled());
        // Calling accept() directly gets past the disabled button, so the dialog has to refuse a
        // blank site here as well.
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        dialog.site()->setText(QStringLiteral(" ftp.example.org"));
        QVERIFY(dialog.okButton()->isEnabled());
        QCOMPARE(dialog.password()->echoMode(), QLineEdit::Password);
    }

    void ftpFailedConnectionKeepsTheDialogOpen()
    {
        QStringList calls;
        // Captured by reference: changing it later turns the next attempt into a success on the
        // same dialog.
        bool connects = false;
        CFTPConnectionDlg dialog([&](const QString &site, const QString &user, const QString &password) {
            calls << site + QLatin1Char('|') + user + QLatin1Char('|') + password;
            return connects;
        });
        dialog.show();
        dialog.activateWindow();
        // Qt reports a focus widget only for an active window, so the focus check below needs the
        // dialog shown and activated first.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        dialog.site()->setText(QStringLiteral("ftp.example.org"));
        dialog.userName()->setText(QStringLiteral("anna"));
        dialog.password()->setText(QStringLiteral("s;cret"));
        dialog.okButton()->click();
        QVERIFY(dialog.isVisible());
        // After a failed attempt the site is selected and focused, ready to be typed over.
        QCOMPARE(dialog.site()->selectedText(), QStringLiteral("ftp.example.org"));
        QCOMPARE(QApplication::focusWidget(), dialog.site());

        connects = true;
        dialog.okButton()->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // Two equal entries: the failed attempt cleared no field, and the semicolon in the
        // password arrives unchanged.
        QCOMPARE(calls, QStringList(2, QStringLiteral("ftp.example.org|anna|s;cret")));
    }
};

LEXARA_TEST(TestSmallDialogs);

#include "tst_smalldialogs.moc"
