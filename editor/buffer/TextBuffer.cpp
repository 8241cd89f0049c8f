/*
 * Keeps a text as UTF-8 inside a QsciScintilla object and moves it to and from files in their own
 * encoding and line ends. Loading decodes the file, records its format, cuts overlong lines and
 * inserts the result in bulk with undo and notifications off. Saving writes the stored bytes
 * directly when it can and a converted copy otherwise. Edits come back through Scintilla's
 * modification signal, which updates the changed-line marks and the modified state. The format
 * must be set before a bulk insert, which takes the editor's line end mode from it.
 */
#include "editor/buffer/TextBuffer.h"

#include "editor/buffer/LongLines.h"
#include "editor/buffer/PieceQueue.h"
#include "editor/kit/EditorKit.h"
#include "platform/files/FileSave.h"

#include <QFile>
#include <QScopeGuard>
#include <Qsci/qsciscintilla.h>

#include <algorithm>
#include <bit>
#include <sys/mman.h>
#include <thread>

namespace tc {

namespace {

int scintillaEolMode(Eol eol)
{
    switch (eol) {
    case Eol::CrLf: return QsciScintillaBase::SC_EOL_CRLF;
    case Eol::Cr: return QsciScintillaBase::SC_EOL_CR;
    // Scintilla has no mode for mixed line ends, so Mixed ends up here as LF.
    default: return QsciScintillaBase::SC_EOL_LF;
    }
}

QString fileError(const QString &path, const QString &reason)
{
    return QStringLiteral("%1: %2").arg(path, reason);
}

} // namespace

TextBuffer::TextBuffer(QObject *parent) : QObject(parent), m_worker(std::make_unique<QsciScintilla>())
{
    m_worker->setUtf8(true);
    // Scintilla notifies each editor attached to a document, so edits made in a view that shares
    // document() arrive here too.
    connect(m_worker.get(), &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char *, int, int linesAdded, int, int, int, int, int) {
                onModified(position, type, linesAdded);
            });
}

TextBuffer::~TextBuffer() = default;

QsciDocument TextBuffer::document() const
{
    return m_worker->document();
}

void TextBuffer::initNew(Eol eol)
{
    TextFormat format;
    format.eol = eol;
    // New lines need one definite line end, so a mixed text gets LF for them.
    format.newLineEol = eol == Eol::Mixed ? Eol::Lf : eol;
    m_format = format;
    replaceAll({});
}

void TextBuffer::freeAll()
{
    replaceAll({});
    // Cleared last, because the bulk insert in replaceAll() sets it to true.
    m_initialized = false;
}

bool TextBuffer::loadFromFile(const QString &path, QString *error, const Progress &progress)
{
    QFile file(path);
    if (!openForReading(file, error))
        return false;
    const qint64 size = file.size();
    const auto report = [&](qint64 done) {
        if (progress)
            progress(done, size);
    };
    DecodedText decoded = decodeText(readWhole(file, report), progress);
    m_format = decoded.format;
    // The file is fully read by now; the repeated reports let the callback run between the long
    // passes over the text.
    report(size);
    const longLines::Longest longest = longLines::longestLine(decoded.utf8);
    report(size);
    if (longest.length <= longLines::MaxLength) {
        replaceAll(decoded.utf8);
        return true;
    }
    const QByteArray shown = longLines::cut(decoded.utf8);
    report(size);
    replaceAll(shown);
    // Both this and the read-only state must follow replaceAll(), because load() resets them for
    // each new text.
    m_cutLine = longest;
    m_worker->SendScintilla(QsciScintillaBase::SCI_SETREADONLY, 1UL);
    return true;
}

bool TextBuffer::loadFormatFromFile(const QString &path, QString *error, const Progress &progress)
{
    QFile file(path);
    if (!openForReading(file, error))
        return false;
    // Mapped, not read: the pages leave the process's memory with the mapping.
    const qint64 size = file.size();
    // An empty file is not mapped, and map() returns null when it fails; both cases fall back to
    // readAll().
    uchar *mapped = size > 0 ? file.map(0, size) : nullptr;
    const QByteArray bytes =
        mapped ? QByteArray::fromRawData(reinterpret_cast<const char *>(mapped), size) : file.readAll();
    if (mapped && progress)
        bringIn(bytes, progress);
    m_format = formatOf(bytes, progress);
    if (progress)
        progress(size, size);
    // The byte array points into the mapping without a copy, so nothing may read it after this.
    if (mapped)
        file.unmap(mapped);
    // Only the format is kept from the file: the text becomes empty, and the editor takes its line
    // end mode from the new format.
    replaceAll({});
    return true;
}

void TextBuffer::bringIn(QByteArrayView mapped, const Progress &progress)
{
    // A 20 MiB file is reported at 8, 16 and 20 MiB. The step also keeps each start page-aligned,
    // which madvise requires.
    constexpr qsizetype PieceBytes = 8 << 20;
    for (qsizetype piece = 0; piece < mapped.size(); piece += PieceBytes) {
        const qsizetype length = std::min(PieceBytes, mapped.size() - piece);
        // Where the system cannot, the scan that follows brings the pages in itself.
        madvise(const_cast<char *>(mapped.data() + piece), size_t(length), MADV_POPULATE_READ);
        progress(piece + length, mapped.size());
    }
}

QByteArray TextBuffer::readWhole(QFile &file, const std::function<void(qint64)> &report)
{
    constexpr qint64 PieceBytes = 8 << 20;
    QByteArray bytes;
    bytes.reserve(file.size());
    while (!file.atEnd()) {
        const qsizetype before = bytes.size();
        // Within the room reserved for the file's size, unless it grew meanwhile.
        const qint64 piece =
            bytes.capacity() > before ? std::min<qint64>(PieceBytes, bytes.capacity() - before) : PieceBytes;
        // Makes room before the read. With a capacity of 20 MiB the pieces are 8, 8 and 4 MiB, so
        // the array is not reallocated.
        bytes.resize(before + piece);
        const qint64 got = file.read(bytes.data() + before, piece);
        // Cuts off the part the read did not fill; max() keeps a result of -1 from removing a byte
        // read earlier.
        bytes.resize(before + std::max<qint64>(got, 0));
        if (got <= 0)
            break;
        report(bytes.size());
    }
    return bytes;
}

bool TextBuffer::openForReading(QFile &file, QString *error)
{
    if (file.open(QIODevice::ReadOnly))
        return true;
    if (error)
        *error = fileError(file.fileName(), file.errorString());
    return false;
}

bool TextBuffer::saveToFile(const QString &path, std::optional<Eol> eol, bool clearModified, QString *error)
{
    if (isShownCut()) {
        if (error)
            *error = fileError(path, QStringLiteral("the text is shown with its longest lines cut, and a cut text is "
                                                    "never saved"));
        return false;
    }
    const QByteArrayView stored = utf8View();
    // No conversion is needed when no line end is asked for, when Mixed is asked for, or when the
    // text already uses the requested one.
    const bool keepLineEnds = !eol || *eol == Eol::Mixed || eolStyleOf(countLineEnds(stored)) == *eol;
    const TextFormat target = formatForSaving(stored, m_format);
    bool written = false;
    // Here the editor's own bytes go to the file through a view, without a copy of a possibly huge
    // text; the byte order mark is written ahead of them.
    if (keepLineEnds && isUtf8(target)) {
        written = write(path, target.bom ? byteOrderMark(target) : QByteArrayView(), stored, error);
    } else {
        const auto bytes = encodeText(convertLineEnds(stored.toByteArray(), eol.value_or(Eol::Mixed)), target);
        // Encoding is finished before write() opens the file, so a text that does not fit the
        // encoding leaves the file as it was.
        if (!bytes) {
            if (error)
                *error = fileError(path, QStringLiteral("the text cannot be written in the encoding %1")
                                             .arg(QString::fromLatin1(target.encoding)));
            return false;
        }
        written = write(path, {}, *bytes, error);
    }
    if (!written)
        return false;
    // Taken over only after a successful write, so a failed save keeps the earlier format.
    m_format = target;
    if (clearModified)
        setModified(false);
    return true;
}

bool TextBuffer::write(const QString &path, QByteArrayView head, QByteArrayView body, QString *error)
{
    files::FileSave file(path);
    // The chain stops at the first failure, so commit() is reached only when head and body were
    // both written.
    if (!file.open() || !file.write(head) || !file.write(body) || !file.commit()) {
        if (error)
            *error = fileError(path, file.errorString());
        return false;
    }
    return true;
}

void TextBuffer::setText(const QString &text)
{
    replaceAll(text.toUtf8());
}

// Makes the save point stop counting as unchanged: undoing each edit still leaves the text
// modified until setModified(false) clears the flag.
void TextBuffer::setUnsavedBase()
{
    setModified(true);
    m_unsavedBase = true;
}

// Unlike load(), this is an ordinary edit: it can be undone, and onModified() sees it.
void TextBuffer::appendText(const QString &text)
{
    const QByteArray utf8 = convertLineEnds(text.toUtf8(), m_format.newLineEol);
    m_worker->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<uintptr_t>(utf8.size()), utf8.constData());
}

bool TextBuffer::isEmpty() const
{
    return m_worker->SendScintilla(QsciScintillaBase::SCI_GETLENGTH) == 0;
}

QString TextBuffer::text() const
{
    return QString::fromUtf8(utf8());
}

QByteArray TextBuffer::utf8() const
{
    return utf8View().toByteArray();
}

// Points into Scintilla's own memory, so the view holds only until the text next changes; utf8()
// gives a copy that lasts.
QByteArrayView TextBuffer::utf8View() const
{
    const auto *text =
        static_cast<const char *>(m_worker->SendScintillaPtrResult(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
    return QByteArrayView(text, m_worker->SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
}

void TextBuffer::setFormat(const TextFormat &format)
{
    m_format = format;
    // Affects line ends typed from now on; those already in the text stay as they are.
    m_worker->SendScintilla(QsciScintillaBase::SCI_SETEOLMODE, scintillaEolMode(format.newLineEol));
}

void TextBuffer::setModified(bool modified)
{
    // The save point moves and m_unsavedBase is cleared even when the state is already unmodified;
    // the signal below goes out only on a real change.
    if (!modified) {
        m_worker->SendScintilla(QsciScintillaBase::SCI_SETSAVEPOINT);
        m_unsavedBase = false;
    }
    if (m_modified == modified)
        return;
    m_modified = modified;
    emit modifiedChanged(modified);
}

bool TextBuffer::canUndo() const
{
    return m_worker->isUndoAvailable();
}

bool TextBuffer::canRedo() const
{
    return m_worker->isRedoAvailable();
}

void TextBuffer::undo()
{
    m_worker->undo();
}

void TextBuffer::redo()
{
    m_worker->redo();
}

int TextBuffer::lineCount() const
{
    return m_worker->lines();
}

QString TextBuffer::lineText(int line) const
{
    QString text = m_worker->text(line);
    // QsciScintilla returns the line with its line end, and CR LF takes two rounds to remove.
    while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
        text.chop(1);
    return text;
}

quint32 TextBuffer::lineFlags(int line) const
{
    // Scintilla's marker mask serves as the flags: marker n is bit n.
    return static_cast<quint32>(m_worker->SendScintilla(QsciScintillaBase::SCI_MARKERGET, line));
}

void TextBuffer::setLineFlag(int line, quint32 flags, bool on)
{
    // Each round handles the lowest set bit and then clears it: flags of binary 1010 give marker
    // 1, then marker 3.
    for (quint32 rest = flags; rest != 0; rest &= rest - 1) {
        const int marker = std::countr_zero(rest);
        m_worker->SendScintilla(on ? QsciScintillaBase::SCI_MARKERADD : QsciScintillaBase::SCI_MARKERDELETE, line,
                                static_cast<long>(marker));
    }
}

void TextBuffer::clearChangedLineMarks()
{
    // The message takes a marker number, not a mask, so this works only while kChangedLineFlag is
    // a single bit.
    m_worker->SendScintilla(QsciScintillaBase::SCI_MARKERDELETEALL, std::countr_zero(kChangedLineFlag));
}

void TextBuffer::onModified(int position, int modificationType, int linesAdded)
{
    // Marker and style changes are notified too, including those setLineFlag() causes below; only
    // inserted or deleted text counts as an edit.
    if (m_loading
        || !(modificationType & (QsciScintillaBase::SC_MOD_INSERTTEXT | QsciScintillaBase::SC_MOD_DELETETEXT)))
        return;
    if ((modificationType & QsciScintillaBase::SC_MOD_INSERTTEXT)
        && EditorKit::instance().hasOptions(EditorKit::OptionMarkChangedLines)) {
        const int first = static_cast<int>(m_worker->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, position));
        for (int line = first; line <= first + linesAdded; ++line)
            setLineFlag(line, kChangedLineFlag, true);
    }
    // SCI_GETMODIFY is 0 at the save point, so undoing back to it clears the state unless
    // m_unsavedBase holds it.
    setModified(m_unsavedBase || m_worker->SendScintilla(QsciScintillaBase::SCI_GETMODIFY) != 0);
    emit edited();
}

// The bytes are read after load() has cleared the editor, so they must not be a view of this same
// buffer.
void TextBuffer::replaceAll(QByteArrayView utf8)
{
    load([utf8](const Sink &sink) { sink(utf8); }, utf8.size());
}

// The writer runs ahead of the buffer's own copying and line indexing, a few pieces at most.
void TextBuffer::loadConcurrently(const std::function<void(const Sink &)> &write, qsizetype expectedBytes)
{
    load(
        [&write](const Sink &append) {
            PieceQueue queue;
            // The caller's write runs on this second thread, while the editor is touched only by
            // the loop below. An exception leaving a thread function would end the program, so it
            // travels through the queue and take() rethrows it.
            std::thread writer([&] {
                try {
                    write([&queue](QByteArrayView piece) { queue.put(piece); });
                    queue.close();
                } catch (...) {
                    queue.close(std::current_exception());
                }
            });
            const auto joined = qScopeGuard([&] {
                // Comes before join(): when the loop ends by an exception, a writer waiting for a
                // free buffer would otherwise never finish.
                queue.abandon();
                writer.join();
            });
            for (QByteArray piece; queue.take(piece);) {
                append(piece);
                queue.giveBack(std::move(piece));
            }
        },
        expectedBytes);
}

// Bulk inserts of the whole text: no per-line appends, no undo step, clean afterwards.
void TextBuffer::load(const std::function<void(const Sink &)> &write, qsizetype expectedBytes)
{
    // A new text is whole until a file's load cuts it.
    m_cutLine = {};
    // Scintilla ignores clearing and appending on a read-only document, which a text shown cut
    // leaves behind.
    m_worker->SendScintilla(QsciScintillaBase::SCI_SETREADONLY, 0UL);
    m_loading = true;
    // Change notifications of a bulk insert cost many times the insert itself.
    const long eventMask = m_worker->SendScintilla(QsciScintillaBase::SCI_GETMODEVENTMASK);
    m_worker->SendScintilla(QsciScintillaBase::SCI_SETMODEVENTMASK, 0UL);
    m_worker->SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0UL);
    m_worker->SendScintilla(QsciScintillaBase::SCI_CLEARALL);
    // The argument -1 removes markers of every number; clearing the text alone would leave some on
    // the remaining line.
    m_worker->SendScintilla(QsciScintillaBase::SCI_MARKERDELETEALL, -1);
    // One more byte than the text: the buffer grows (and copies itself) once its gap is full.
    if (expectedBytes > 0)
        m_worker->SendScintilla(QsciScintillaBase::SCI_ALLOCATE, static_cast<unsigned long>(expectedBytes + 1));
    {
        // The buffer's settings come back also when write throws.
        const auto loaded = qScopeGuard([&] {
            m_worker->SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 1UL);
            // Older undo steps describe positions in the previous text, so they are dropped before
            // new edits are recorded.
            m_worker->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
            m_worker->SendScintilla(QsciScintillaBase::SCI_SETEOLMODE, scintillaEolMode(m_format.newLineEol));
            m_worker->SendScintilla(QsciScintillaBase::SCI_SETMODEVENTMASK, static_cast<unsigned long>(eventMask));
            m_loading = false;
        });
        write([this](QByteArrayView piece) {
            m_worker->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<uintptr_t>(piece.size()),
                                    piece.data());
        });
    }
    // Skipped when write throws: the exception passes on after the guard has run, and the pieces
    // appended so far stay in the editor.
    m_initialized = true;
    setModified(false);
}

} // namespace tc
