#pragma once

#include "editor/buffer/LongLines.h"
#include "editor/buffer/TextFormat.h"

#include <QObject>
#include <QString>
#include <Qsci/qscidocument.h>

#include <functional>
#include <memory>
#include <optional>

class QFile;
class QsciScintilla;

namespace tc {

// The mark the kit puts on lines that received inserted text (a marker bit of the line).
constexpr quint32 kChangedLineFlag = 0x100000;

// A text shared by any number of syntax views. Scintilla has no free-standing document API,
// so a concealed editor serves as the buffer's worker; views attach to document().
class TextBuffer : public QObject
{
    Q_OBJECT
public:
    explicit TextBuffer(QObject *parent = nullptr);
    ~TextBuffer() override;

    QsciDocument document() const;
    // Direct Scintilla messages on the buffer's text.
    QsciScintilla &worker() const { return *m_worker; }

    void initNew(Eol eol = Eol::Lf);
    void freeAll();
    bool isInitialized() const { return m_initialized; }

    // Keeps the file's encoding, byte-order mark and line ends for the next save. A text with a
    // line too long for the component (longLines) is taken in with such lines cut, read-only,
    // and refuses every save until another text is loaded.
    // A big file reports its progress (bytes read of its size) while it is read.
    using Progress = std::function<void(qint64 done, qint64 total)>;
    bool loadFromFile(const QString &path, QString *error = nullptr, const Progress &progress = {});
    bool isShownCut() const { return m_cutLine.length > 0; }
    // The longest line of the file when its text is shown cut.
    longLines::Longest cutLine() const { return m_cutLine; }
    // The same format from the file, but the text left empty: for an owner that writes the
    // text from elsewhere when it is needed (a document's parsed tree), never from the file.
    bool loadFormatFromFile(const QString &path, QString *error = nullptr, const Progress &progress = {});
    // Writes through files::FileSave; without eol the buffer's own line ends are kept. A
    // failed save leaves the file and the modified state as they were. UTF-8 whose line ends need no
    // change is written straight from the buffer's own storage.
    bool saveToFile(const QString &path, std::optional<Eol> eol = std::nullopt, bool clearModified = true,
                    QString *error = nullptr);

    using Sink = std::function<void(QByteArrayView)>;
    // Replaces the whole text as a load does: no undo step, not a user edit.
    void setText(const QString &text);
    // The same, with the UTF-8 text handed to the sink in pieces by write, so that a big text
    // is never held twice; expectedBytes (a guess) spares the buffer growing step by step.
    void load(const std::function<void(const Sink &)> &write, qsizetype expectedBytes = 0);
    // The same with write run on a thread of its own while the buffer takes in what it has
    // written so far: write may touch nothing that this thread changes meanwhile.
    void loadConcurrently(const std::function<void(const Sink &)> &write, qsizetype expectedBytes = 0);
    // Appends at the end of the last line as an edit the user can undo; the text's line breaks
    // (CR, CR LF or LF) become the buffer's own line ends.
    void appendText(const QString &text);
    bool isEmpty() const;
    QString text() const;
    QByteArray utf8() const;
    // The buffer's own storage, valid until the text changes.
    QByteArrayView utf8View() const;

    const TextFormat &format() const { return m_format; }
    void setFormat(const TextFormat &format);

    // Every edit calls setModified(true) (undo back to the save point calls it with false);
    // an owner that overrides it sees each one, not only the first.
    bool isModified() const { return m_modified; }
    virtual void setModified(bool modified);
    // The text as it stands is no saved state (it was written anew from a changed source):
    // undoing back to it leaves the buffer modified, until the next save or load.
    void setUnsavedBase();

    bool canUndo() const;
    bool canRedo() const;
    void undo();
    void redo();

    int lineCount() const;
    QString lineText(int line) const; // without its line end
    quint32 lineFlags(int line) const;
    void setLineFlag(int line, quint32 flags, bool on);
    // Takes the changed-line mark off every line in one call (a big text has many).
    void clearChangedLineMarks();

    // The type value of the syntax the views chose for this text.
    int syntaxType() const { return m_syntaxType; }
    void setSyntaxType(int type) { m_syntaxType = type; }

signals:
    void modifiedChanged(bool modified);
    void edited();

private:
    void onModified(int position, int modificationType, int linesAdded);
    static bool openForReading(QFile &file, QString *error);
    // Brings a mapped file's pages in piece by piece, with a report after each.
    static void bringIn(QByteArrayView mapped, const Progress &progress);
    // The whole file, read in pieces with a report after each.
    static QByteArray readWhole(QFile &file, const std::function<void(qint64)> &report);
    void replaceAll(QByteArrayView utf8);
    bool write(const QString &path, QByteArrayView head, QByteArrayView body, QString *error);

    std::unique_ptr<QsciScintilla> m_worker;
    TextFormat m_format;
    bool m_initialized = false;
    bool m_modified = false;
    bool m_loading = false;
    bool m_unsavedBase = false;
    longLines::Longest m_cutLine;
    int m_syntaxType = 0;
};

} // namespace tc
