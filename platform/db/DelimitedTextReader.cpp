/*
 * Parses delimited text as a stream and presents a file of it as a record set. The parser pulls
 * characters through available, which calls fill to read and decode the next chunk once the buffer
 * is used up, so parsing code need not care where chunks end. readDelimitedText makes a first pass
 * to learn names, types and row count, then hands a DelimitedRows to the record set. That source
 * reopens the file at each rewind and compares its stamp with the one from the first pass, because
 * the types and the count hold for that state alone.
 */
#include "platform/db/DelimitedTextReader.h"

#include "platform/db/ColumnTypes.h"
#include "platform/db/Failure.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <optional>

namespace db {

namespace {

constexpr qint64 chunkSize = 256 * 1024;
const QChar quote = QLatin1Char('"');
const QChar lineFeed = QLatin1Char('\n');
const QChar carriageReturn = QLatin1Char('\r');

} // namespace

DelimitedTextReader::DelimitedTextReader(QIODevice &device, QChar delimiter) : m_device(device), m_delimiter(delimiter)
{}

namespace {

// True when the bytes end inside a UTF-8 sequence.
bool endsInsideSequence(const QByteArray &bytes)
{
    // Looks back for the lead byte and compares the length it announces with the bytes present.
    // For a tail of E2 82 the lead is found at back 2 and announces 3, so the sequence is open;
    // with E2 82 AC it is complete.
    for (qsizetype back = 1; back <= 4 && back <= bytes.size(); ++back) {
        const auto byte = static_cast<unsigned char>(bytes[bytes.size() - back]);
        if ((byte & 0xC0) == 0x80)
            continue; // a continuation byte: look further back for the lead byte
        const qsizetype length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return length > back;
    }
    return false;
}

} // namespace

void DelimitedTextReader::failEncoding(const QString &decoded) const
{
    // The decoder runs ahead of the parser: count the lines up to the first bad place.
    qsizetype line = m_line;
    const qsizetype bad = decoded.indexOf(QChar(QChar::ReplacementCharacter));
    const QString before = m_buffer.mid(m_position) + decoded.left(bad < 0 ? decoded.size() : bad);
    line += before.count(lineFeed);
    fail(QStringLiteral("Line %1 of the text is not valid UTF-8").arg(line));
}

bool DelimitedTextReader::fill()
{
    if (m_atEnd)
        return false;
    const QByteArray bytes = m_device.read(chunkSize);
    if (bytes.isEmpty()) {
        m_atEnd = true;
        // The decoder is still waiting for the rest of a character that will not come. The lone
        // replacement character puts the bad place right after the unread text.
        if (m_openSequence)
            failEncoding(QString(QChar(QChar::ReplacementCharacter)));
        return false;
    }
    // A character split between chunks is no error yet: the decoder keeps its state and completes
    // it with the next bytes.
    m_openSequence = endsInsideSequence(bytes);
    const QString decoded = m_decoder(bytes);
    if (m_decoder.hasError())
        failEncoding(decoded);
    m_buffer.remove(0, m_position);
    m_position = 0;
    m_buffer += decoded;
    if (!m_started) {
        m_started = true;
        // The decoder is set to pass the byte order mark through; left in place it would become
        // part of the first field.
        if (m_buffer.startsWith(QChar(QChar::ByteOrderMark)))
            m_position = 1;
    }
    return true;
}

bool DelimitedTextReader::available()
{
    // A loop, since a chunk may yield nothing to read, such as one holding just the byte order
    // mark.
    while (m_position >= m_buffer.size()) {
        if (!fill())
            return false;
    }
    return true;
}

bool DelimitedTextReader::next(QChar c)
{
    if (!available() || m_buffer.at(m_position) != c)
        return false;
    ++m_position;
    return true;
}

void DelimitedTextReader::endLine(QChar c)
{
    // CRLF counts as one line end, even when the pair is split between two chunks, because next
    // refills the buffer.
    if (c == carriageReturn)
        next(lineFeed);
    ++m_line;
}

bool DelimitedTextReader::readRecord(std::vector<QVariant> &fields)
{
    fields.clear();
    // Blank lines hold no record.
    while (available()) {
        const QChar c = m_buffer.at(m_position);
        if (c != lineFeed && c != carriageReturn)
            break;
        ++m_position;
        endLine(c);
    }
    if (!available())
        return false;
    m_recordLine = m_line;
    QString field;
    bool quoted = false;
    auto endField = [&] {
        // The quoted flag tells "" (an empty string) from nothing between two delimiters (null).
        fields.push_back(field.isEmpty() && !quoted ? QVariant() : QVariant(field));
        field.clear();
        quoted = false;
    };
    while (available()) {
        QChar c = m_buffer.at(m_position++);
        // A quote opens a quoted part at the start of a field alone; in ab"c it is an ordinary
        // character. Text after the closing quote is added to the field, so "a"b reads as ab.
        if (c == quote && field.isEmpty() && !quoted) {
            quoted = true;
            for (;;) {
                if (!available())
                    fail(QStringLiteral("The quoted field that starts on line %1 is never closed").arg(m_recordLine));
                c = m_buffer.at(m_position++);
                // When a second quote follows, next consumes it and one quote is kept: "a""b"
                // reads as a"b. Otherwise the quoted part ends.
                if (c == quote && !next(quote))
                    break;
                // In a CRLF pair the CR is not counted, as the LF after it will be; both stay in
                // the field.
                if (c == lineFeed || (c == carriageReturn && !(available() && m_buffer.at(m_position) == lineFeed)))
                    ++m_line;
                field += c;
            }
        } else if (c == m_delimiter) {
            endField();
        } else if (c == lineFeed || c == carriageReturn) {
            endLine(c);
            endField();
            return true;
        } else {
            field += c;
        }
    }
    // The text ended without a line break, so the last field is closed here.
    endField();
    return true;
}

namespace {

void checkDelimiter(const QString &delimiter)
{
    // Refusing an empty delimiter also lets the caller take its front character.
    if (delimiter.size() != 1 || delimiter == QStringLiteral("\"") || delimiter == QStringLiteral("\n")
        || delimiter == QStringLiteral("\r"))
        fail(QStringLiteral("'%1' cannot separate the fields: give one character other than a quote or a line break")
                 .arg(delimiter));
}

void openText(QFile &file)
{
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("Cannot open the text file '%1': %2").arg(file.fileName(), file.errorString()));
}

// What tells a file apart from a later state of it.
struct FileStamp
{
    qint64 size = 0;
    QDateTime modified;
    bool operator==(const FileStamp &) const = default;
};

FileStamp stampOf(const QString &path)
{
    const QFileInfo info(path);
    return {info.size(), info.fileTime(QFileDevice::FileModificationTime)};
}

// The rows of a delimited text file, read again from the start at each rewind and converted to
// the types its first reading found.
class DelimitedRows : public RowSource
{
public:
    DelimitedRows(QString path, QChar delimiter, bool header, QList<Field> fields, FileStamp stamp)
        : m_file(std::move(path))
        , m_delimiter(delimiter)
        , m_header(header)
        , m_fields(std::move(fields))
        , m_stamp(std::move(stamp))
    {}

    void rewind() override
    {
        if (stampOf(m_file.fileName()) != m_stamp)
            failChanged();
        // The reader holds a reference to the file, so it goes before the file is closed and
        // opened again.
        m_reader.reset();
        m_file.close();
        openText(m_file);
        m_reader.emplace(m_file, m_delimiter);
        std::vector<QVariant> names;
        if (m_header)
            m_reader->readRecord(names);
    }

    // Needs a rewind first, which creates the reader.
    bool next(std::vector<QVariant> &row) override
    {
        if (!m_reader->readRecord(row))
            return false;
        // The stamp is compared at rewind, not per row, so a row wider than the known columns is
        // how a change shows up during the walk.
        if (row.size() > size_t(m_fields.size()))
            failChanged();
        convertRow(row, m_fields);
        return true;
    }

private:
    [[noreturn]] void failChanged() const
    {
        fail(QStringLiteral("The text file '%1' changed after it was read").arg(m_file.fileName()));
    }

    QFile m_file;
    QChar m_delimiter;
    bool m_header;
    QList<Field> m_fields;
    FileStamp m_stamp;
    std::optional<DelimitedTextReader> m_reader;
};

} // namespace

RecordSetPtr readDelimitedText(const QString &path, const QString &delimiter, bool header)
{
    checkDelimiter(delimiter);
    QFile file(path);
    // Taken before the first pass, so that a change made during the pass is noticed at the next
    // rewind.
    const FileStamp stamp = stampOf(path);
    openText(file);
    // One pass finds the names, the types and the number of rows; the record set reads the rows
    // again as it is walked, so the file is never held in memory.
    DelimitedTextReader reader(file, delimiter.front());
    std::vector<QVariant> fields;
    QStringList names;
    if (header && reader.readRecord(fields)) {
        for (size_t i = 0; i < fields.size(); ++i) {
            const QString name = fields[i].toString();
            // A header of id,,city gives the names id, F2 and city.
            names.append(name.trimmed().isEmpty() ? QStringLiteral("F%1").arg(i + 1) : name);
        }
    }
    size_t widest = 0;
    qsizetype rows = 0;
    ColumnTypeGuess guess;
    while (reader.readRecord(fields)) {
        if (header && fields.size() > size_t(names.size()))
            fail(QStringLiteral("Line %1 of '%2' has %3 fields, but the header names %4")
                     .arg(reader.recordLine())
                     .arg(path)
                     .arg(fields.size())
                     .arg(names.size()));
        widest = std::max(widest, fields.size());
        guess.add(fields);
        ++rows;
    }
    if (!header) {
        // Records of 2, 4 and 3 fields give F1 to F4.
        for (size_t i = 0; i < widest; ++i)
            names.append(QStringLiteral("F%1").arg(i + 1));
    }
    QList<Field> typed = guess.fields(names);
    // The source gets its own copy of the fields here, before the next line moves them into the
    // record set.
    auto source = std::make_unique<DelimitedRows>(path, delimiter.front(), header, typed, stamp);
    return std::make_shared<RecordSet>(std::move(typed), rows, std::move(source));
}

} // namespace db
