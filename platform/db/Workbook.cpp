/*
 * Loads a workbook by running a separate reader program and parsing the bytes it writes to
 * standard output, so a file that crashes the reader does not take this process down. The
 * constructor does all of this: it runs the reader, then parse fills m_sheets with the cells
 * found. A stream that does not fit the expected layout is thrown as BrokenStream and leaves the
 * constructor as an ordinary failure. readSheet then works from memory: it cuts out a range, takes
 * its first row as headers and passes the rest on for its column types to be guessed.
 */
#include "platform/db/Workbook.h"

#include "platform/db/ColumnTypes.h"
#include "platform/db/Failure.h"
#include "platform/db/WorkbookReaderPath.h"
#include "platform/db/WorkbookStream.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTime>
#include <cstring>

namespace db {

namespace {

namespace ws = workbookstream;

// Long enough for the largest workbook; a reader still busy after it is stuck on the file.
constexpr int readerTimeoutMs = 120000;

// Carries no message: the constructor catches it and words the failure, because the path is known
// there.
struct BrokenStream
{};

// The reader's output, taken apart with every length checked against what is there.
class StreamParser
{
public:
    explicit StreamParser(const QByteArray &bytes) : m_bytes(bytes) {}

    template <class T>
    T get()
    {
        T value;
        // Copied, not cast, since a value may start at any offset. The bytes are taken in this
        // machine's order.
        std::memcpy(&value, take(sizeof value), sizeof value);
        return value;
    }
    QString text()
    {
        // The length counts UTF-8 bytes, not characters.
        const auto length = get<quint32>();
        return QString::fromUtf8(take(length), qsizetype(length));
    }
    void skip(size_t size) { take(size); }
    bool atEnd() const { return m_position == m_bytes.size(); }

private:
    const char *take(size_t size)
    {
        // The size is compared with what is left instead of being added to the position, so a huge
        // length cannot overflow the sum.
        if (size > size_t(m_bytes.size() - m_position))
            throw BrokenStream();
        const char *data = m_bytes.constData() + m_position;
        m_position += qsizetype(size);
        return data;
    }

    // Only a reference, so the bytes must outlive the parser.
    const QByteArray &m_bytes;
    qsizetype m_position = 0;
};

QVariant cellValue(StreamParser &stream, quint8 kind)
{
    switch (kind) {
    case ws::Number: return stream.get<double>();
    case ws::Text: return stream.text();
    case ws::Date: return QDate::fromString(stream.text(), Qt::ISODate);
    case ws::DateTime: return QDateTime::fromString(stream.text(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case ws::Time: return QTime::fromString(stream.text(), QStringLiteral("HH:mm:ss"));
    // Without a known kind the length of the value is unknown too, and nothing after it could be
    // read. The end mark does not get here; parse stops on it.
    default: throw BrokenStream();
    }
}

QString headerText(const QVariant &value, unsigned columnInRange)
{
    const QString text = value.isNull() ? QString() : value.toString().trimmed();
    // Trimming only decides whether the header is blank; a header that is kept keeps its outer
    // spaces. A blank one in the third column of the range becomes "F3", wherever the range starts
    // on the sheet.
    return text.isEmpty() ? QStringLiteral("F%1").arg(columnInRange + 1) : value.toString();
}

// Runs the reader on the file; its whole output, or the failure it ended with.
QByteArray runReader(const QString &path)
{
    QProcess reader;
    reader.setProgram(workbookReaderPath());
    reader.setArguments({path});
    // With no input to read, the reader cannot sit waiting for some.
    reader.setStandardInputFile(QProcess::nullDevice());
    reader.start(QIODevice::ReadOnly);
    if (!reader.waitForStarted())
        fail(QStringLiteral("The workbook reader '%1' cannot be started: %2")
                 .arg(reader.program(), reader.errorString()));
    if (!reader.waitForFinished(readerTimeoutMs)) {
        reader.kill();
        // Waits for the killed process to end before the QProcess object is destroyed.
        reader.waitForFinished();
        fail(QStringLiteral("Reading '%1' took longer than %2 seconds; the file may be damaged")
                 .arg(path)
                 .arg(readerTimeoutMs / 1000));
    }
    // An exit code means something only after a normal exit, so a crash must not be matched
    // against the reader's own codes.
    const bool normal = reader.exitStatus() == QProcess::NormalExit;
    if (normal && reader.exitCode() == ws::NotAWorkbook)
        fail(QStringLiteral("'%1' is not an Excel 97-2003 workbook, or it is damaged (freexl error %2)")
                 .arg(path, QString::fromLocal8Bit(reader.readAllStandardError()).trimmed()));
    if (!normal || reader.exitCode() != ws::Done)
        fail(QStringLiteral("The workbook '%1' is damaged: reading it stopped the workbook reader").arg(path));
    return reader.readAllStandardOutput();
}

} // namespace

bool parseCellReference(const QString &cell, unsigned &row, unsigned &column)
{
    static const QRegularExpression pattern(QStringLiteral("^\\$?([A-Za-z]{1,3})\\$?([0-9]{1,7})$"));
    const QRegularExpressionMatch match = pattern.match(cell.trimmed());
    if (!match.hasMatch())
        return false;
    unsigned letters = 0;
    // Letters are digits from 1 to 26: "AB" is 1 * 26 + 2 = 28, which makes the zero-based column
    // 27.
    for (QChar c : match.captured(1).toUpper())
        letters = letters * 26 + unsigned(c.unicode() - 'A' + 1);
    const unsigned number = match.captured(2).toUInt();
    // Rows count from 1, so "A0" is refused. The outputs are set only on success.
    if (number == 0)
        return false;
    row = number - 1;
    column = letters - 1;
    return true;
}

QString workbookReaderPath()
{
    const QString name = QFileInfo(QStringLiteral(LEXARA_WORKBOOK_READER_BUILT)).fileName();
    QStringList places;
    // The application's directory is known only once a QCoreApplication exists. The places are
    // tried in order: beside the application, the build path, the installed path.
    if (QCoreApplication::instance())
        places.append(QCoreApplication::applicationDirPath() + QLatin1Char('/') + name);
    places.append(QStringLiteral(LEXARA_WORKBOOK_READER_BUILT));
    places.append(QStringLiteral(LEXARA_WORKBOOK_READER_INSTALLED));
    for (const QString &place : places) {
        const QFileInfo program(place);
        if (program.isFile() && program.isExecutable())
            return place;
    }
    // No place holds the program: the first is returned all the same, so that the failure to start
    // it can name a path.
    return places.first();
}

Workbook::Workbook(const QString &path)
{
    if (!QFile::exists(path))
        fail(QStringLiteral("The workbook '%1' does not exist").arg(path));
    try {
        parse(runReader(path));
    } catch (const BrokenStream &) {
        fail(QStringLiteral("The workbook '%1' is damaged: the workbook reader's answer is incomplete").arg(path));
    }
}

void Workbook::parse(const QByteArray &bytes)
{
    StreamParser stream(bytes);
    // An output shorter than the mark fails here too, as left() then returns fewer bytes.
    if (bytes.left(ws::magicLength) != QByteArray(ws::magic, ws::magicLength))
        throw BrokenStream();
    stream.skip(ws::magicLength);
    const auto count = stream.get<quint32>();
    for (quint32 i = 0; i < count; ++i) {
        Sheet sheet;
        sheet.name = stream.text();
        sheet.readable = stream.get<quint8>() != 0;
        // An unreadable sheet has no size or cells in the stream. It is kept, so that readSheet
        // can tell it from a name that does not exist.
        if (sheet.readable) {
            const auto rows = stream.get<quint32>();
            const auto columns = stream.get<quint32>();
            // Cells follow until the end mark. A stream cut short throws in get, so the loop
            // cannot run on.
            for (quint8 kind; (kind = stream.get<quint8>()) != ws::End;) {
                Cell cell;
                cell.row = stream.get<quint32>();
                cell.column = stream.get<quint32>();
                cell.value = cellValue(stream, kind);
                if (cell.row >= rows || cell.column >= columns)
                    throw BrokenStream();
                // The size comes from the cells present, not from the declared one: 65536 declared
                // rows with the last cell in row index 3 give 4.
                sheet.rows = std::max(sheet.rows, cell.row + 1);
                sheet.columns = std::max(sheet.columns, cell.column + 1);
                sheet.cells.push_back(std::move(cell));
            }
        }
        m_sheets.push_back(std::move(sheet));
    }
    // Bytes left over mean the layout was misread, so the whole result is refused.
    if (!stream.atEnd())
        throw BrokenStream();
}

QStringList Workbook::sheetNames() const
{
    QStringList names;
    for (const Sheet &sheet : m_sheets) {
        if (!sheet.name.isEmpty())
            names.append(sheet.name);
    }
    return names;
}

RecordSetPtr Workbook::readSheet(const QString &name, const QString &firstCell, const QString &lastCell) const
{
    const auto found =
        std::find_if(m_sheets.cbegin(), m_sheets.cend(), [&](const Sheet &sheet) { return sheet.name == name; });
    if (name.isEmpty() || found == m_sheets.cend())
        fail(QStringLiteral("The workbook has no worksheet named '%1'").arg(name));
    const Sheet &sheet = *found;
    if (!sheet.readable)
        fail(QStringLiteral("Cannot read the worksheet '%1'").arg(name));
    // Bottom and right are one past the end. With either corner missing, the whole sheet is read.
    unsigned top = 0, left = 0, bottom = sheet.rows, right = sheet.columns;
    if (!firstCell.isEmpty() && !lastCell.isEmpty()) {
        if (!parseCellReference(firstCell, top, left) || !parseCellReference(lastCell, bottom, right))
            fail(QStringLiteral("'%1:%2' is not a range of cells").arg(firstCell, lastCell));
        // The corners may come in any order, and both are inclusive, so they are swapped before
        // the ends are moved one on. B5:A2 becomes rows 1 to 4 and columns 0 to 1, ending at 5 and
        // 2.
        if (bottom < top)
            std::swap(top, bottom);
        if (right < left)
            std::swap(left, right);
        ++bottom;
        ++right;
    }
    // A range reaches no further than the cells the sheet holds: A1:IV65536 on a sheet of four
    // rows reads four rows.
    bottom = std::min<unsigned>(bottom, sheet.rows);
    right = std::min<unsigned>(right, sheet.columns);
    QStringList names;
    std::vector<std::vector<QVariant>> data;
    // A range wholly outside the cells leaves no names and no data, and so a record set without
    // fields or rows.
    if (top < bottom && left < right) {
        const unsigned width = right - left;
        // The sheet lists only some cells; places without one stay null in the grid.
        std::vector<std::vector<QVariant>> grid(bottom - top, std::vector<QVariant>(width));
        for (const Cell &cell : sheet.cells) {
            if (cell.row >= top && cell.row < bottom && cell.column >= left && cell.column < right)
                grid[cell.row - top][cell.column - left] = cell.value;
        }
        for (unsigned c = 0; c < width; ++c)
            names.append(headerText(grid.front()[c], c));
        // The header row is left behind; a range of one row gives fields but no records.
        data.assign(std::make_move_iterator(grid.begin() + 1), std::make_move_iterator(grid.end()));
    }
    return recordSetWithGuessedTypes(names, std::move(data));
}

} // namespace db
