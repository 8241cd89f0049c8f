/*
 * Ties a text buffer to the framework's document: opening, saving and clearing are passed to the
 * buffer, and failures are shown to the user in a prompt. The modified state runs both ways, from
 * the buffer's edits up to the document and, when the document is marked clean, back down to the
 * buffer.
 */
#include "editor/document/TextDocument.h"

#include "editor/view/SyntaxView.h"

#include "platform/framework/LongWork.h"
#include "platform/framework/Prompt.h"
#include "platform/framework/StringTable.h"

#include <limits>

namespace tc {

namespace {

// Passes each modified-state change of the text, every edit included, to its document.
class DocumentTextBuffer final : public TextBuffer
{
public:
    explicit DocumentTextBuffer(fw::Document &owner) : m_owner(owner) {}

    // The base runs first, so that when the document's setModifiedFlag asks isModified() it sees
    // the new state and does not call back.
    void setModified(bool modified) override
    {
        TextBuffer::setModified(modified);
        m_owner.setModifiedFlag(modified);
    }

private:
    fw::Document &m_owner;
};

void reportFailure(const QString &error)
{
    fw::Prompt::show(error, fw::Prompt::Buttons::Ok, fw::Prompt::Icon::Error);
}

} // namespace

TextDocument::TextDocument(QObject *parent)
    : fw::Document(parent)
    , m_buffer(std::make_unique<DocumentTextBuffer>(*this))
{}

TextDocument::~TextDocument() = default;

bool TextDocument::onNewDocument()
{
    if (!fw::Document::onNewDocument())
        return false;
    m_buffer->initNew();
    return true;
}

bool TextDocument::onOpenDocument(const QString &path)
{
    QString error;
    {
        // The inner block ends the LongWork before the prompt about cut lines is shown.
        fw::LongWork work(fw::StringTable::text(fw::str::LoadingDocument));
        if (!m_buffer->loadFromFile(path, &error, work.callback())) {
            reportFailure(error);
            return false;
        }
    }
    if (m_buffer->isShownCut()) {
        const longLines::Longest longest = m_buffer->cutLine();
        fw::Prompt::show(tr("Line %1 of %2 is %3 bytes long, too long to show whole. The file is shown read-only, "
                            "each line longer than %4 bytes cut, and it cannot be saved from this window.")
                             .arg(longest.line)
                             .arg(path)
                             .arg(longest.length)
                             .arg(longLines::MaxLength),
                         fw::Prompt::Buttons::Ok, fw::Prompt::Icon::Warning);
    }
    return true;
}

qint64 TextDocument::largestFile() const
{
    // The component addresses its text with int positions.
    return std::numeric_limits<int>::max();
}

bool TextDocument::onSaveDocument(const QString &path)
{
    return writeText(path, true);
}

bool TextDocument::writeCopy(const QString &path)
{
    return writeText(path, false);
}

// Without an eol the buffer's own line ends are written. With asSaved false the modified state
// stays, so writing a copy does not pass for a save.
bool TextDocument::writeText(const QString &path, bool asSaved)
{
    QString error;
    if (!m_buffer->saveToFile(path, std::nullopt, asSaved, &error)) {
        reportFailure(error);
        return false;
    }
    return true;
}

void TextDocument::deleteContents()
{
    m_buffer->freeAll();
    fw::Document::deleteContents();
}

void TextDocument::setModifiedFlag(bool modified)
{
    fw::Document::setModifiedFlag(modified);
    // Only a change to unmodified is handed down. The isModified() test ends the mutual calls
    // between document and buffer.
    if (!modified && m_buffer && m_buffer->isModified())
        m_buffer->setModified(false);
}

void TextDocument::setPathName(const QString &path, bool addToRecent)
{
    fw::Document::setPathName(path, addToRecent);
    // Runs after the base has taken the path, as pathName() is read back here; views of other
    // kinds are passed over.
    for (fw::View *view : views())
        if (auto *syntaxView = dynamic_cast<SyntaxView *>(view))
            syntaxView->UpdateSyntaxInfo(pathName(), -1);
}

} // namespace tc
