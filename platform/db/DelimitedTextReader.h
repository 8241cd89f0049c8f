#pragma once

#include "platform/db/RecordSet.h"

#include <QIODevice>
#include <QString>
#include <QStringDecoder>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace db {

// Reads delimited text one record at a time, in constant memory: fields separated by one
// delimiter character; a field in double quotes may hold delimiters, line breaks and doubled
// quotes; lines end with LF, CRLF or CR. The text is UTF-8 (with or without a byte order
// mark); anything else, and a quoted field that is never closed, raises with its line number.
// An empty unquoted field is null; blank lines are skipped.
class DelimitedTextReader
{
public:
    DelimitedTextReader(QIODevice &device, QChar delimiter);

    // The next record's fields; false at the end of the text.
    bool readRecord(std::vector<QVariant> &fields);
    // The line the last record started on (1 for the first).
    qsizetype recordLine() const { return m_recordLine; }

private:
    bool fill();
    bool available();
    // Takes the next character when it is c.
    bool next(QChar c);
    void endLine(QChar c);
    [[noreturn]] void failEncoding(const QString &decoded) const;

    QIODevice &m_device;
    QChar m_delimiter;
    QStringDecoder m_decoder{QStringDecoder::Utf8, QStringConverter::Flag::ConvertInitialBom};
    QString m_buffer;
    qsizetype m_position = 0;
    bool m_atEnd = false;
    bool m_started = false;
    bool m_openSequence = false;
    qsizetype m_line = 1;
    qsizetype m_recordLine = 0;
};

// A delimited text file as a streamed record set: the first record names the fields when
// header is set (a blank name becomes "F" + its number), otherwise they are F1 ... Fn for
// the widest record. A record with more fields than the header raises; shorter ones are
// filled with nulls. Types are guessed per column. The file is read through once here and
// again at each move to the first record, never held whole; a file changed in between raises.
RecordSetPtr readDelimitedText(const QString &path, const QString &delimiter, bool header);

} // namespace db
