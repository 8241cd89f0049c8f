
/*
 * Checks the functions that turn file bytes into UTF-8 text plus a format, and back. The format
 * carries the encoding, the byte order mark, the line end style found and the style for new lines.
 * Each detection row is decoded, compared field by field and encoded again to the same bytes.
 * Separate slots cover the check of long UTF-8 texts, characters that an encoding lacks, and line
 * end conversion.
 */
#include "editor/buffer/TextFormat.h"
#include "tests/support/TestMain.h"

#include <QTest>

using namespace tc;

class TextFormatTest : public QObject
{
    Q_OBJECT
private slots:
    void detectsEncoding_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("encoding");
        QTest::addColumn<bool>("bom");
        QTest::addColumn<QString>("text");
        QTest::addColumn<Eol>("eol");

        QTest::newRow("ascii") << QByteArray("a\nb\n") << QByteArray("UTF-8") << false << "a\nb\n" << Eol::Lf;
        QTest::newRow("utf-8") << QByteArray("\xC3\xA9\r\n") << QByteArray("UTF-8") << false << "é\r\n" << Eol::CrLf;
        // The mark is reported in the format and is not part of the text. A text without any line
        // end counts as Lf.
        QTest::newRow("utf-8 bom") << QByteArray("\xEF\xBB\xBFx") << QByteArray("UTF-8") << true << "x" << Eol::Lf;
        QTest::newRow("utf-16le bom") << QByteArray("\xFF\xFEx\0\r\0", 6) << QByteArray("UTF-16LE") << true << "x\r"
                                      << Eol::Cr;
        QTest::newRow("utf-16be bom") << QByteArray("\xFE\xFF\0x", 4) << QByteArray("UTF-16BE") << true << "x"
                                      << Eol::Lf;
        QTest::newRow("invalid utf-8 is latin-1")
            << QByteArray("caf\xE9\n") << QByteArray("ISO-8859-1") << false << "café\n"
            << Eol::Lf;
        // C0 AF is a two-byte form of '/', which UTF-8 forbids, so the bytes are taken as two
        // Latin-1 characters.
        QTest::newRow("overlong utf-8 is latin-1") << QByteArray("\xC0\xAF") << QByteArray("ISO-8859-1") << false
                                                   << QString::fromLatin1("\xC0\xAF") << Eol::Lf;
        // ED A0 80 would decode to U+D800, half of a surrogate pair, which is no character in
        // UTF-8.
        QTest::newRow("surrogate in utf-8 is latin-1") << QByteArray("\xED\xA0\x80") << QByteArray("ISO-8859-1")
                                                       << false << QString::fromLatin1("\xED\xA0\x80") << Eol::Lf;
        // The declaration wins over bytes that happen to be valid UTF-8.
        QTest::newRow("declared latin-1")
            << QByteArray("<?xml version='1.0' encoding='ISO-8859-1'?>\xC3\xA9") << QByteArray("ISO-8859-1") << false
            << "<?xml version='1.0' encoding='ISO-8859-1'?>Ã©" << Eol::Lf;
        // Byte 80 tells the two encodings apart: the euro sign in windows-1252, a control
        // character in ISO-8859-1.
        QTest::newRow("declared windows-1252")
            << QByteArray("<?xml version=\"1.0\" encoding=\"windows-1252\"?>\x80") << QByteArray("windows-1252")
            << false << "<?xml version=\"1.0\" encoding=\"windows-1252\"?>€" << Eol::Lf;
        // Here the bytes win over the declaration: a lone E9 cannot be UTF-8, so Latin-1 is used
        // and no character is lost.
        QTest::newRow("declared utf-8 but invalid")
            << QByteArray("<?xml version='1.0' encoding='UTF-8'?>\xE9") << QByteArray("ISO-8859-1") << false
            << "<?xml version='1.0' encoding='UTF-8'?>é" << Eol::Lf;
        QTest::newRow("unknown declared encoding")
            << QByteArray("<?xml version='1.0' encoding='no-such'?>") << QByteArray("UTF-8") << false
            << "<?xml version='1.0' encoding='no-such'?>" << Eol::Lf;
        QTest::newRow("mixed line ends") << QByteArray("a\r\nb\nc\rd") << QByteArray("UTF-8") << false << "a\r\nb\nc\rd"
                                         << Eol::Mixed;
    }

    void detectsEncoding()
    {
        QFETCH(QByteArray, bytes);
        const DecodedText decoded = decodeText(bytes);
        QFETCH(QByteArray, encoding);
        QCOMPARE(decoded.format.encoding, encoding);
        QFETCH(bool, bom);
        QCOMPARE(decoded.format.bom, bom);
        QFETCH(QString, text);
        QCOMPARE(QString::fromUtf8(decoded.utf8), text);
        QFETCH(Eol, eol);
        QCOMPARE(decoded.format.eol, eol);
        // The way back has to be exact for every row, including those where the encoding was only
        // a fallback.
        QCOMPARE(encodeText(decoded.utf8, decoded.format), bytes);
        // formatOf() gives the format without the text and must not come to another result than
        // decodeText().
        QVERIFY(formatOf(bytes) == decoded.format);
    }

    // A long text is checked piece by piece, reporting as it goes: a character across the end of
    // a piece (8 MB) is whole, and bytes that are no character there are still found.
    void longTextCheckedInPieces_data()
    {
        QTest::addColumn<qsizetype>("at"); // where the sequence starts, from the end of the first piece
        QTest::addColumn<QByteArray>("sequence");
        QTest::addColumn<bool>("valid");
        // The character starts on the last byte of the first piece, so 1 byte lies before the
        // border and 3 after it; the next row has it the other way round.
        QTest::newRow("4 bytes, 1 before the end") << qsizetype(-1) << QByteArray("\xF0\x9F\x98\x80") << true;
        QTest::newRow("4 bytes, 3 before the end") << qsizetype(-3) << QByteArray("\xF0\x9F\x98\x80") << true;
        QTest::newRow("2 bytes, at the end") << qsizetype(0) << QByteArray("\xC3\xA9") << true;
        // E2 announces three bytes, but after 82 comes an 'a'. The fault shows only when both
        // sides of the border are looked at together.
        QTest::newRow("lead byte cut short") << qsizetype(-1) << QByteArray("\xE2\x82") << false;
        // Two of the bytes lie on each side of the border, and none has a lead byte before it.
        QTest::newRow("four continuation bytes") << qsizetype(-2) << QByteArray("\x80\x80\x80\x80") << false;
    }
    void longTextCheckedInPieces()
    {
        QFETCH(qsizetype, at);
        QFETCH(QByteArray, sequence);
        QFETCH(bool, valid);
        constexpr qsizetype Piece = 8 << 20;
        QByteArray text(2 * Piece, 'a');
        // Replaces as many bytes as it puts in, so the text stays exactly two pieces long.
        text.replace(Piece + at, sequence.size(), sequence);
        QList<qint64> reports;
        QCOMPARE(isValidUtf8(text, [&](qint64 done, qint64 total) { reports.append(done * 100 / total); }), valid);
        // Only a valid text has to be read to its end, so only there must the last report be 100
        // percent.
        if (valid)
            QCOMPARE(reports.last(), 100);
    }

    void refusesTextTheEncodingCannotHold()
    {
        const TextFormat latin1{.encoding = "ISO-8859-1"};
        // One character that does not fit refuses the whole text; "1 " alone could have been
        // written, but a partial result would lose the euro sign unnoticed.
        QVERIFY(!encodeText(QString::fromUtf8("1 €").toUtf8(), latin1));
        QCOMPARE(encodeText(QString::fromUtf8("é").toUtf8(), latin1), QByteArray("\xE9"));
    }

    // The first text has two CR LF against one LF, so new lines get CR LF although the file as a
    // whole is mixed. Without any line end the choice is LF.
    void newLinesFollowTheMostFrequentStyle()
    {
        QCOMPARE(decodeText("a\r\nb\r\nc\n").format.newLineEol, Eol::CrLf);
        QCOMPARE(decodeText("a\rb").format.newLineEol, Eol::Cr);
        QCOMPARE(decodeText("ab").format.newLineEol, Eol::Lf);
    }

    void convertsLineEnds_data()
    {
        QTest::addColumn<Eol>("eol");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("lf") << Eol::Lf << QByteArray("a\nb\nc\nd\n\n");
        QTest::newRow("crlf") << Eol::CrLf << QByteArray("a\r\nb\r\nc\r\nd\r\n\r\n");
        QTest::newRow("cr") << Eol::Cr << QByteArray("a\rb\rc\rd\r\r");
        // Mixed asks for no conversion, so the text comes back as it was.
        QTest::newRow("mixed keeps") << Eol::Mixed << QByteArray("a\r\nb\nc\rd\n\r");
    }

    void convertsLineEnds()
    {
        QFETCH(Eol, eol);
        QFETCH(QByteArray, expected);
        // The closing "\n\r" is two line ends, an LF and then a CR, since only CR followed by LF
        // forms a pair. That is why each converted row ends with two.
        QCOMPARE(convertLineEnds("a\r\nb\nc\rd\n\r", eol), expected);
    }
};

LEXARA_TEST(TextFormatTest);

#include "tst_textformat.moc"
