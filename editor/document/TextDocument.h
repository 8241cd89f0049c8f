#pragma once

#include "editor/buffer/TextBuffer.h"

#include "platform/framework/Document.h"

namespace tc {

// A document whose content is one text buffer: loads and saves it keeping the file's
// encoding and line ends; every edit of the buffer reaches the document's modified flag.
class TextDocument : public fw::Document
{
    Q_OBJECT
public:
    explicit TextDocument(QObject *parent = nullptr);
    ~TextDocument() override;

    TextBuffer &buffer() const { return *m_buffer; }

    bool onNewDocument() override;
    // A file that cannot be read is reported; the document is not opened. One with lines too
    // long to show whole opens read-only with them cut, and says so.
    bool onOpenDocument(const QString &path) override;
    qint64 largestFile() const override;
    // Through files::FileSave; a failed save is reported and leaves the document modified.
    bool onSaveDocument(const QString &path) override;
    void deleteContents() override;
    void setModifiedFlag(bool modified = true) override;
    // The views pick their syntax again by the new name (Save As).
    void setPathName(const QString &path, bool addToRecent = true) override;

protected:
    // A copy is no save: the text keeps its save point, so undoing back to the copy's state
    // does not make the unsaved document look saved.
    bool writeCopy(const QString &path) override;

private:
    // Reports a failure; asSaved moves the text's save point.
    bool writeText(const QString &path, bool asSaved);

    std::unique_ptr<TextBuffer> m_buffer;
};

} // namespace tc
