
#include "editor/document/TextDocument.h"
#include "editor/view/SyntaxView.h"

#include "platform/framework/ChildFrame.h"
#include "platform/framework/DocTemplate.h"
#include "platform/framework/PromptScript.h"
#include "tests/support/TestMain.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tc;

namespace {

class CountingDocument : public TextDocument
{
public:
    int modifiedCalls = 0;
    void setModifiedFlag(bool modified) override
    {
        modifiedCalls += modified;
        TextDocument::setModifiedFlag(modified);
    }
};

struct TextTemplate
{
    fw::DocTemplate docTemplate{{QStringLiteral("Text"),
                                 QStringLiteral("Text File"),
                                 QStringLiteral("Text Files (*.txt)"),
                                 QStringLiteral(".txt"),
                                 {},
                                 {}},
                                [] { return new CountingDocument; },
                                nullptr,
                                [](fw::Document *) { return new SyntaxView; }};

    ~TextTemplate()
    {
        for (fw::Document *document : docTemplate.documents())
            document->onCloseDocument();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    CountingDocument *open(const QString &path)
    {
        return static_cast<CountingDocument *>(docTemplate.openDocumentFile(path, false));
    }
};

SyntaxView *viewOf(fw::Document *document)
{
    return dynamic_cast<SyntaxView *>(document->views().value(0));
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TextDocumentTest : public QObject
{
    Q_OBJECT
private slots:
    void editsMarkTheTitleAndSaveKeepsTheBytes()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("doc.dtd"));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("<!-- \xE9 -->\r\n<!ELEMENT a EMPTY>\r\n");
        }
        TextTemplate text;
        CountingDocument *document = text.open(path);
        QVERIFY(document);
        SyntaxView *view = viewOf(document);
        QCOMPARE(view->syntax()->name(), QStringLiteral("DTD"));
        QCOMPARE(view->text(), QStringLiteral("<!-- \u00e9 -->\r\n<!ELEMENT a EMPTY>\r\n"));
        QCOMPARE(document->title(), QStringLiteral("doc.dtd"));

        view->setCursorPosition(1, 0);
        QTest::keyClicks(view, QStringLiteral("xy"));
        QCOMPARE(document->title(), QStringLiteral("doc.dtd *"));
        QCOMPARE(document->modifiedCalls, 2);

        QVERIFY(document->doFileSave());
        QVERIFY(!document->isModified());
        QVERIFY(!document->buffer().isModified());
        QCOMPARE(document->title(), QStringLiteral("doc.dtd"));
        QCOMPARE(readFile(path), QByteArray("<!-- \xE9 -->\r\nxy<!ELEMENT a EMPTY>\r\n"));

        QTest::keyClicks(view, QStringLiteral("z"));
        QCOMPARE(document->title(), QStringLiteral("doc.dtd *"));
        view->undo();
        QVERIFY(!document->isModified()); // back at the saved text

        // Save As picks the syntax again by the new name.
        const QString css = dir.filePath(QStringLiteral("doc.css"));
        QVERIFY(document->doSave(css));
        QCOMPARE(view->syntax()->name(), QStringLiteral("CSS"));
        QCOMPARE(readFile(css), readFile(path));
    }

    void failuresAreReported()
    {
        QTemporaryDir dir;
        TextTemplate text;
        fw::PromptScript prompts;
        QVERIFY(!text.open(dir.filePath(QStringLiteral("missing.xml"))));
        QCOMPARE(prompts.texts().size(), 1);
        QVERIFY(prompts.texts().constFirst().contains(QLatin1String("missing.xml")));

        CountingDocument *document = text.open(QString());
        QVERIFY(document);
        QTest::keyClicks(viewOf(document), QStringLiteral("unsaved"));
        QVERIFY(!document->onSaveDocument(dir.filePath(QStringLiteral("no/such/folder/a.txt"))));
        QCOMPARE(prompts.texts().size(), 2);
        QVERIFY(document->isModified());
        QVERIFY(document->title().endsWith(QLatin1String(" *")));
    }
};

LEXARA_TEST(TextDocumentTest);

#include "tst_textdocument.moc"
