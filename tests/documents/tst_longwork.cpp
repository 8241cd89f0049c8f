// A big document's load, validation and save show how far they are in the status bar, and the
// window keeps being painted meanwhile.
#include "documents/CLexaraDoc.h"
#include "platform/framework/PromptScript.h"
#include "platform/framework/StatusText.h"
#include "preferences/CurrentPreferences.h"
#include "preferences/LexaraPreferences.h"
#include "tests/support/TestMain.h"

#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The status line of a main window: it shows the texts and counts its paints.
class StatusLine : public QLabel
{
public:
    StatusLine()
    {
        resize(400, 20);
        show();
        fw::StatusText::setHandler([this](const QString &text) {
            setText(text);
            texts.append(text);
        });
    }
    ~StatusLine() override { fw::StatusText::setHandler({}); }

    // The shares shown with the text, in the order shown.
    QList<int> sharesOf(const QString &work) const
    {
        static const QRegularExpression share(QStringLiteral("^(.*) (\\d+)%$"));
        QList<int> shares;
        for (const QString &text : texts) {
            const QRegularExpressionMatch match = share.match(text);
            if (match.hasMatch() && match.captured(1) == work)
                shares.append(match.captured(2).toInt());
        }
        return shares;
    }
    // Paints while the work ran: update() asks for one after each shown text.
    int paints = 0;
    QStringList texts;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QLabel::paintEvent(event);
        ++paints;
    }
};

// Records with a DTD in the internal subset, about megabytes long.
QString writeRecords(const QTemporaryDir &folder, int megabytes)
{
    const QString path = folder.filePath(QStringLiteral("records.xml"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    file.write("<?xml version=\"1.0\"?>\n<!DOCTYPE records [<!ELEMENT records (record*)>"
               "<!ELEMENT record (name, note)><!ATTLIST record id CDATA #REQUIRED>"
               "<!ELEMENT name (#PCDATA)><!ELEMENT note (#PCDATA)>]>\n<records>\n");
    for (int id = 0; file.size() < qint64(megabytes) << 20; ++id)
        file.write(QStringLiteral("<record id=\"%1\"><name>Name %1</name><note>A note on record %1.</note></record>\n")
                       .arg(id)
                       .toUtf8());
    file.write("</records>\n");
    return path;
}

bool rising(const QList<int> &shares)
{
    return !shares.isEmpty() && std::is_sorted(shares.cbegin(), shares.cend()) && shares.last() < 100;
}

} // namespace

class TestLongWork : public QObject
{
    Q_OBJECT

private slots:
    void bigDocumentShowsItsProgress()
    {
        QTemporaryDir folder;
        const QString path = writeRecords(folder, 4);
        CLexaraPreferences preferences;
        setCurrentPreferences(&preferences);
        fw::PromptScript prompts;
        CLexaraDoc doc;
        StatusLine status;

        QVERIFY(doc.onOpenDocument(path));
        QVERIFY2(rising(status.sharesOf(QStringLiteral("Loading document..."))), qPrintable(status.texts.join(u'|')));
        QVERIFY(status.paints > 1);
        QCOMPARE(status.texts.last(), QStringLiteral("Ready"));

        status.paints = 0;
        QVERIFY(doc.ValidateDocument());
        QVERIFY2(rising(status.sharesOf(QStringLiteral("Validating document..."))),
                 qPrintable(status.texts.join(u'|')));
        QVERIFY(status.paints > 1);

        status.paints = 0;
        QVERIFY(doc.SaveXml(folder.filePath(QStringLiteral("copy.xml"))));
        QVERIFY2(rising(status.sharesOf(QStringLiteral("Saving document..."))), qPrintable(status.texts.join(u'|')));
        QVERIFY(status.paints > 1);
        QCOMPARE(status.texts.last(), QStringLiteral("Ready"));
        setCurrentPreferences(nullptr);
    }
};

LEXARA_TEST(TestLongWork);
#include "tst_longwork.moc"
