#pragma once

#include <QFile>
#include <QString>

// Reads the tips file one tip at a time: one tip per line, lines that start with a space, a
// tab or ";" (comments) and empty lines skipped, "\r\n" and "\n" both line ends. A line longer
// than the piece size comes in pieces cut between characters, each counting as a line.
class TipReader
{
public:
    static constexpr int PieceBytes = 999;

    bool open(const QString &path);
    bool isOpen() const { return m_file.isOpen(); }
    bool seek(qint64 offset);
    qint64 position() const { return m_file.pos(); }
    // The next tip, going back to the start at the end of the file, for at most one pass over
    // it; empty when the file holds no tip or repositioning failed (failed() then tells).
    QString next();
    bool failed() const { return m_failed; }

private:
    QByteArray readPiece();

    QFile m_file;
    bool m_failed = false;
};
