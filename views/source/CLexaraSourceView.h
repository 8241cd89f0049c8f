#pragma once

#include "documents/XmlTabViews.h"
#include "editor/view/SyntaxView.h"
#include "platform/dom/Dom.h"

#include <QList>

class CLexaraDoc;
class QMenu;

// The base of an XML document's text tabs: the syntax colours of the preferences, tags,
// processing instructions and comments closed as they are typed, completion of stylesheet
// and schema element names, the entity inserts, outlining, and the indented layout of a DOM
// node written into the text.
class CLexaraSourceView : public tc::SyntaxView, public XmlSourceTextView
{
    Q_OBJECT
public:
    explicit CLexaraSourceView(QWidget *parent = nullptr);

    CLexaraDoc *GetDocument() const;

    void onInitialUpdate() override;
    // The font, colours, tab size, white space and line numbers of the preferences.
    void refreshSettings() override;
    // The text is the view's own business: the document's news changes nothing here.
    void onUpdate(fw::View *, long, QObject *) override {}

    // Replaces the buffer's whole text with the node's indented layout (not a user edit) and
    // records the lines of its blocks.
    void UpdateTextFromNode(tc::TextBuffer &buffer, const dom::NodePtr &node);
    // The node's text as the Format preference asks: indented, or as the node serialises.
    void ShowNodeText(tc::TextBuffer &buffer, const dom::NodePtr &node);
    const QList<int> &blockStartLines() const { return m_blockStarts; }
    const QList<int> &blockEndLines() const { return m_blockEnds; }

    // Leaving the tab: the text parsed back when it changed, validated per the preferences.
    bool UpdateDOMFromText() override;
    // Parses a changed text into the DOM; false, with the error shown and its line selected,
    // when it does not parse.
    bool CheckWellFormed(bool validate);
    // Lines count from 1; 0 and below leave the caret where it is.
    void GoToErrorLine(int line, int linePos) override;
    // The name in the last end tag of the last line that is not empty; empty when there is none.
    QString GetRootNameFromText() const;

    // Inserts the text at the caret through the clipboard, which keeps it.
    void PasteText(const QString &text);
    // Fills the completion list for the word; a positive number when there is one to show.
    virtual int ShowCompletionList(const QString &word, QStringList &entries);

    bool isAutoClose() const { return m_autoClose; }
    void setAutoClose(bool on) { m_autoClose = on; }

    // The context menu's edit items greyed by the selection and the clipboard, the
    // Autocomplete item named by its state.
    void adjustContextMenu(QMenu &menu) const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    // Tab size, visible white space and line numbers from the preferences.
    void applyPreferredSettings();
    // Runs the parse of the text into the DOM; false after the error was shown.
    bool parseText(bool validate);
    // Replaces the buffer's text as a load does (no undo step, the modified state kept), then
    // applies the preferred settings.
    void loadText(tc::TextBuffer &buffer, const std::function<void(const tc::TextBuffer::Sink &)> &write);

private:
    void registerSourceCommands();
    void applyPreferredColours();
    static bool startsUndoStep(const QKeyEvent &event);
    void separateUndoStep();
    void closeTyped(QChar typed, int line, int index);
    void insertTyping(const QString &text, int line, int index);
    void offerCompletion();
    QString currentWord() const;
    void commentSelection(bool comment);
    void showPrintPreview();

    bool m_autoClose = true;
    bool m_inTag = false;
    int m_tagColumn = 0;
    QList<int> m_blockStarts;
    QList<int> m_blockEnds;
};
