#pragma once

#include "editor/buffer/TextBuffer.h"
#include "editor/kit/EditorKit.h"
#include "editor/syntax/LineParser.h"
#include "editor/view/FindDialog.h"
#include "editor/view/TextSearch.h"

#include "platform/framework/Document.h"
#include "platform/framework/View.h"
#include <QPointer>
#include <QTimer>
#include <Qsci/qsciscintilla.h>

#include <memory>

namespace tc {

// A colouring text view of a TextBuffer (several views may show one buffer); as the view of
// a TextDocument it shows the document's buffer. It takes the edit commands (undo, redo, the
// clipboard, select all, find, replace, find next, go to) and print through the command
// routing while it is the active view.
class SyntaxView : public QsciScintilla, public fw::View
{
    Q_OBJECT
public:
    static constexpr int kSpellingIndicator = INDIC_CONTAINER;

    explicit SyntaxView(QWidget *parent = nullptr);
    ~SyntaxView() override;

    // Shows the document's buffer (unless another was attached first) and picks the syntax by
    // the document's path.
    void onInitialUpdate() override;
    void attachBuffer(TextBuffer *buffer);
    TextBuffer *buffer() const { return m_buffer; }

    // Picks the syntax: the registered entry at `index` when there is one, else by the
    // extension of fileName (or of the document's path), else the XML entry; then installs
    // the syntax's lexer, or the view's own line colouring when it has one.
    void UpdateSyntaxInfo(const QString &fileName, int index);
    std::shared_ptr<SyntaxOptions> syntax() const { return m_syntax; }

    void applySettings(const ViewSettings &settings);
    void setTabSize(int columns);
    void setLineNumbersShown(bool shown);
    bool lineNumbersShown() const { return m_lineNumbers; }
    void setWhiteSpaceShown(bool shown);
    void setFoldingShown(bool shown);
    void foldAll(bool contract) override;
    // Lines count from 1; a line beyond the text goes to the last one.
    void goToLine(int line);
    // Selects the whole line (from 1; beyond the text the last one) with the caret at its start.
    void highlightLine(int line);

    // Select the next match; false when there is none.
    using QsciScintilla::findNext;
    bool findNext(const FindOptions &options);
    // Replaces the selection when it is a match, then selects the next match.
    bool replaceNext(const FindOptions &options, const QString &replacement);
    int replaceAll(const FindOptions &options, const QString &replacement);

    void recolor(int start = 0, int end = -1) override;

    // Through the kit's printer setup; false when cancelled or nothing was printed.
    bool printText();

    // The view's Find or Replace dialog, made on first use; one at a time.
    FindDialog *showFindDialog(FindDialog::Mode mode);
    // Asks for a line number; on OK selects that line (the last one when it lies beyond the
    // text) with the caret at its start. A number below 1 does nothing.
    void goToLineAsked();

    // False when no dictionary is installed (spelling stays off).
    bool setSpellChecking(bool on);
    bool spellChecking() const { return m_spellChecking; }
    // Marks the misspelled words of the lines on screen.
    void checkSpelling();

protected:
    // A view that colours its own lines returns its parser; it wins over the syntax's lexer.
    virtual std::shared_ptr<const LineParser> lineParser() const { return nullptr; }

private:
    void registerEditCommands();
    void installLexer(std::unique_ptr<QsciLexer> lexer);
    void applyLexerSettings(const ViewSettings &settings);
    void scheduleSpelling();
    void styleAhead();
    void markMisspelledWords(int line);

    QPointer<TextBuffer> m_buffer;
    std::shared_ptr<SyntaxOptions> m_syntax;
    std::unique_ptr<QsciLexer> m_lexer;
    bool m_lineNumbers = false;
    bool m_spellChecking = false;
    QTimer m_spellingTimer;
    QTimer m_styleAheadTimer;
    QPointer<FindDialog> m_findDialog;
};

} // namespace tc
