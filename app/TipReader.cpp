/*
 * Reads tips from a file, starting at any saved offset and wrapping round once. next() takes
 * pieces from readPiece(), skips those isTipLine() refuses and returns the first other one
 * decoded. The file position is the only memory between calls, so position() and seek() can carry
 * on where an earlier reader stopped.
 */
#include "app/TipReader.h"

#include <QFileInfo>
#include <QStringDecoder>

namespace {

// The length of the bytes up to the last whole UTF-8 character.
qsizetype wholeCharacters(const QByteArray &bytes)
{
    // Steps back over continuation bytes (10xxxxxx) to the last lead byte. If 999 bytes end with
    // two bytes of a three-byte character, start is 997, and 997 + 3 > 999 gives 997.
    qsizetype start = bytes.size() - 1;
    while (start > 0 && (static_cast<uchar>(bytes.at(start)) & 0xC0) == 0x80)
        --start;
    if (start < 0)
        return bytes.size();
    const auto lead = static_cast<uchar>(bytes.at(start));
    const int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return start + length > bytes.size() ? start : bytes.size();
}

bool isTipLine(const QByteArray &line)
{
    if (line.isEmpty())
        return false;
    const char first = line.at(0);
    return first != ' ' && first != '\t' && first != '\n' && first != '\r' && first != ';';
}

QString decode(QByteArray line)
{
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(line);
    // A line that is not valid UTF-8 is read again as a whole as Latin-1.
    return utf8.hasError() ? QString::fromLatin1(line) : text;
}

} // namespace

bool TipReader::open(const QString &path)
{
    m_file.setFileName(path);
    return QFileInfo(path).isFile() && m_file.open(QIODevice::ReadOnly);
}

bool TipReader::seek(qint64 offset)
{
    // A position past the end (the file became shorter) starts again from the first tip.
    return offset >= 0 && m_file.seek(offset > m_file.size() ? 0 : offset);
}

QByteArray TipReader::readPiece()
{
    QByteArray piece = m_file.readLine(PieceBytes + 1);
    if (!piece.endsWith('\n') && !m_file.atEnd()) {
        const qsizetype keep = wholeCharacters(piece);
        if (keep > 0 && keep < piece.size()) {
            // Hands the cut bytes back, so the next piece begins with the whole character.
            // Requiring keep > 0 stops a piece from shrinking to nothing.
            m_file.seek(m_file.pos() - (piece.size() - keep));
            piece.truncate(keep);
        }
    }
    return piece;
}

QString TipReader::next()
{
    m_failed = false;
    if (!m_file.isOpen())
        return {};
    const qint64 start = m_file.pos();
    bool wrapped = false;
    // From position 500 of an 800-byte file this reads 500 to 800, then from 0 until it is back at
    // 500 or beyond.
    while (!(wrapped && m_file.pos() >= start)) {
        if (m_file.atEnd()) {
            if (wrapped || !m_file.seek(0)) {
                m_failed = !wrapped;
                return {};
            }
            wrapped = true;
            continue;
        }
        const QByteArray piece = readPiece();
        if (piece.isEmpty())
            return {};
        if (isTipLine(piece))
            return decode(piece);
    }
    return {};
}
