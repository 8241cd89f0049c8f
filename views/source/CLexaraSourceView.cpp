/*
 * Holds the text editing of an XML text view: moving text between the buffer and the DOM, and help
 * while typing. DOM to text goes through ShowNodeText or UpdateTextFromNode into loadText; text to
 * DOM goes through CheckWellFormed into parseText, which jumps to the error line on failure. In an
 * editable view a typed character reaches the base editor first, then closeTyped, which remembers
 * an open tag between keys, then offerCompletion, whose names come from the virtual
 * ShowCompletionList and whose chosen entry the constructor's handler inserts.
 */
#include "views/source/CLexaraSourceView.h"

#include "documents/CLexaraDoc.h"
#include "platform/dom/Serializer.h"
#include "platform/framework/CommandState.h"
#include "platform/framework/StringTable.h"
#include "preferences/CurrentPreferences.h"
#include "preferences/LexaraPreferences.h"
#include "views/source/SourceCommandIds.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPrintPreviewDialog>
#include <Qsci/qscilexerxml.h>
#include <Qsci/qsciprinter.h>

namespace {

constexpr int IDS_DISABLE_AUTOCOMPLETE = 143;
constexpr int IDS_ENABLE_AUTOCOMPLETE = 144;
constexpr int kCompletionListId = 1;

// The value is laid out as 0x00BBGGRR, red in the lowest byte: 0x00FF8000 gives red 0, green 128
// and blue 255. Bits above the third byte are ignored.
QColor fromColorRef(quint32 colorRef)
{
    return QColor(int(colorRef & 0xFF), int((colorRef >> 8) & 0xFF), int((colorRef >> 16) & 0xFF));
}

// Characters from..to of a line, both clamped to it: a "<" typed on another line leaves a tag
// column that need not fit the caret's line.
QString slice(const QString &text, int from, int to)
{
    from = std::clamp(from, 0, int(text.size()));
    to = std::clamp(to, 0, int(text.size()));
    return to > from ? text.mid(from, to - from) : QString();
}

QString lineWithoutEnd(const QString &line)
{
    qsizetype end = line.size();
    while (end > 0 && (line[end - 1] == QLatin1Char('\n') || line[end - 1] == QLatin1Char('\r')))
        --end;
    return line.left(end);
}

// The colon counts as part of a name so that currentWord returns a typed "xsl:" whole, prefix and
// colon, as the completion lookup compares it.
bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('-') || c == QLatin1Char('.')
           || c == QLatin1Char(':');
}

bool clipboardHasText()
{
    const QMimeData *data = QApplication::clipboard()->mimeData();
    return data && data->hasText();
}

} // namespace

CLexaraSourceView::CLexaraSourceView(QWidget *parent) : tc::SyntaxView(parent)
{
    setFoldingShown(true);
    registerSourceCommands();
    connect(this, &QsciScintilla::userListActivated, this, [this](int id, const QString &chosen) {
        if (id != kCompletionListId)
            return;
        int line = 0;
        int index = 0;
        getCursorPosition(&line, &index);
        // The chosen entry holds the whole word, prefix included, so the word already typed is
        // selected and replaced, not added to: with "xsl:" before a caret at index 5, columns 1 to
        // 5 are replaced.
        const int start = index - int(currentWord().size());
        setSelection(line, start, line, index);
        replaceSelectedText(chosen);
    });
}

CLexaraDoc *CLexaraSourceView::GetDocument() const
{
    return qobject_cast<CLexaraDoc *>(fw::View::document());
}

void CLexaraSourceView::onInitialUpdate()
{
    tc::SyntaxView::onInitialUpdate();
    refreshSettings();
}

void CLexaraSourceView::refreshSettings()
{
    // Starts from the editor's general settings and sets the font before they are applied; colours
    // and the other preferences follow, so that applySettings cannot undo them.
    tc::ViewSettings settings = tc::EditorKit::instance().viewSettings();
    currentPreferences().GetSourceViewFont(settings.font);
    applySettings(settings);
    applyPreferredColours();
    applyPreferredSettings();
}

void CLexaraSourceView::applyPreferredColours()
{
    QsciLexer *xml = lexer();
    // The style numbers below belong to the HTML lexer, from which the XML lexer derives; under
    // another lexer they could stand for other things, so nothing is coloured then.
    if (!xml || qstrcmp(xml->language(), "XML") != 0)
        return;
    const CLexaraPreferences &preferences = currentPreferences();
    const std::pair<quint32, QList<int>> colours[] = {
        {preferences.GetCommentColor(), {QsciLexerHTML::HTMLComment}},
        {preferences.GetPIColor(), {QsciLexerHTML::XMLStart, QsciLexerHTML::XMLEnd}},
        {preferences.GetElementColor(), {QsciLexerHTML::Tag, QsciLexerHTML::UnknownTag, QsciLexerHTML::XMLTagEnd}},
        {preferences.GetAttrValueColor(),
         {QsciLexerHTML::HTMLDoubleQuotedString, QsciLexerHTML::HTMLSingleQuotedString}},
        {preferences.GetCDATASectionColor(), {QsciLexerHTML::CDATA}},
    };
    for (const auto &[colour, styles] : colours)
        for (int style : styles)
            xml->setColor(fromColorRef(colour), style);
}

void CLexaraSourceView::applyPreferredSettings()
{
    const CLexaraPreferences &preferences = currentPreferences();
    setTabSize(preferences.m_nTabSize);
    setWhiteSpaceShown(preferences.m_bShowWhiteSpace);
    setLineNumbersShown(preferences.m_bShowLineNumbers);
}

void CLexaraSourceView::UpdateTextFromNode(tc::TextBuffer &buffer, const dom::NodePtr &node)
{
    // The old line lists go first: with a null node they stay empty and the buffer keeps its text.
    m_blockStarts.clear();
    m_blockEnds.clear();
    if (!node)
        return;
    // The lists are filled inside the callback, which runs on the writing thread during the load;
    // they must not be read before loadText returns.
    loadText(buffer, [&](const tc::TextBuffer::Sink &sink) {
        dom::Serializer::Layout layout = dom::Serializer::layout(node->rawNode(), sink);
        m_blockStarts = std::move(layout.blockStarts);
        m_blockEnds = std::move(layout.blockEnds);
    });
}

void CLexaraSourceView::ShowNodeText(tc::TextBuffer &buffer, const dom::NodePtr &node)
{
    // A document read with a layout of its own shows that layout, so that an edit of the text
    // changes only what the user changes; Format lays out the others.
    const dom::DocumentPtr document(node);
    const bool ownLayout = document && document->keepsLayout();
    // A null node takes this branch too, where UpdateTextFromNode handles it; the other branch
    // dereferences the node unchecked.
    if (!node || (currentPreferences().m_bFormatSource && !ownLayout))
        UpdateTextFromNode(buffer, node);
    else
        loadText(buffer, [&](const tc::TextBuffer::Sink &sink) { dom::Serializer::write(node->rawNode(), sink); });
}

void CLexaraSourceView::loadText(tc::TextBuffer &buffer, const std::function<void(const tc::TextBuffer::Sink &)> &write)
{
    // A view that shows the text while it is replaced lays out every line of it: the view
    // lets go of the text and takes it back once, when the text is in.
    const bool shown = this->buffer() == &buffer;
    if (shown)
        setDocument(QsciDocument());
    // The document's own text keeps the document's modified state, another its own.
    CLexaraDoc *doc = GetDocument();
    const bool wasModified = doc && &buffer == &doc->buffer() ? doc->IsOwnContentModified() : buffer.isModified();
    // The text replaced, else the file read, is about the size of the new text.
    const qsizetype replaced = buffer.utf8View().size();
    // The DOM is written on a thread of its own while the buffer takes the text in; nothing
    // here changes the DOM meanwhile.
    buffer.loadConcurrently(write, replaced > 0 || !doc ? replaced : QFileInfo(doc->pathName()).size());
    // Puts back the modified state read before the load, so that unsaved changes still count as
    // unsaved once the text is replaced.
    if (wasModified)
        buffer.setUnsavedBase();
    if (shown)
        attachBuffer(&buffer);
    recolor();
    applyPreferredSettings();
}

bool CLexaraSourceView::UpdateDOMFromText()
{
    return CheckWellFormed(currentPreferences().m_bValidateOnLoad);
}

bool CLexaraSourceView::CheckWellFormed(bool validate)
{
    CLexaraDoc *doc = GetDocument();
    // Nothing to parse counts as success: no document, no buffer, an empty text, or a content the
    // document does not report as changed. The DOM is not touched in these cases.
    if (!doc || !buffer() || buffer()->isEmpty() || !doc->IsContentChanged())
        return true;
    return parseText(validate);
}

bool CLexaraSourceView::parseText(bool validate)
{
    CLexaraDoc *doc = GetDocument();
    // No valid line: if the parse fails without setting a position, GoToErrorLine leaves the view
    // alone.
    int line = -1;
    int linePos = -1;
    if (!doc || doc->ParseSourceText(line, linePos, validate))
        return true;
    GoToErrorLine(line, linePos);
    return false;
}

void CLexaraSourceView::GoToErrorLine(int line, int)
{
    if (line > 0)
        highlightLine(line);
}

// The last end tag of the line: the root's, also when the whole document stands on one line.
QString CLexaraSourceView::GetRootNameFromText() const
{
    QString last;
    for (int line = lines() - 1; line >= 0 && last.isEmpty(); --line)
        last = lineWithoutEnd(text(line)).trimmed();
    const qsizetype open = last.lastIndexOf(QLatin1String("</"));
    const qsizetype close = open < 0 ? -1 : last.indexOf(QLatin1Char('>'), open);
    if (close < 0)
        return {};
    // For "<a><b>x</b></a>" open is 11 and close is 14, so one character is taken from 13: "a".
    // Only the last line with content is searched.
    return last.mid(open + 2, close - open - 2).trimmed();
}

void CLexaraSourceView::PasteText(const QString &text)
{
    // Stops before the clipboard is touched, so an empty text does not wipe its content.
    if (text.isEmpty())
        return;
    QApplication::clipboard()->setText(text);
    paste();
    update();
}

int CLexaraSourceView::ShowCompletionList(const QString &, QStringList &)
{
    // Reports success without adding entries, so offerCompletion opens nothing unless a subclass
    // supplies names.
    return 1;
}

void CLexaraSourceView::keyPressEvent(QKeyEvent *event)
{
    const QString typed = event->text();
    // One printable character: control codes and keys held with Ctrl or Alt are left out. A blank
    // counts; Tab and Enter do not, though both start an undo step.
    const bool character = typed.size() == 1 && typed[0].unicode() > 31 && typed[0].unicode() != 127
                           && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    // Typed characters are undone together up to a blank or a line break, which starts the next
    // step.
    if (!isReadOnly() && startsUndoStep(*event))
        separateUndoStep();
    if (!character || isReadOnly()) {
        tc::SyntaxView::keyPressEvent(event);
        return;
    }
    // The base class puts the character in first; closeTyped and offerCompletion look at the line
    // with it already there.
    tc::SyntaxView::keyPressEvent(event);
    int line = 0;
    int index = 0;
    int toLine = 0;
    int toIndex = 0;
    getSelection(&line, &index, &toLine, &toIndex);
    // getSelection gives -1 when nothing is selected; the caret's place is used then.
    if (line < 0)
        getCursorPosition(&line, &index);
    if (m_autoClose)
        closeTyped(typed[0], line, index);
    offerCompletion();
}

bool CLexaraSourceView::startsUndoStep(const QKeyEvent &event)
{
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    switch (event.key()) {
    case Qt::Key_Space:
    case Qt::Key_Tab:
    case Qt::Key_Return:
    case Qt::Key_Enter: return true;
    default: return false;
    }
}

void CLexaraSourceView::separateUndoStep()
{
    // An empty undo action: what follows does not join what came before.
    beginUndoAction();
    endUndoAction();
}

void CLexaraSourceView::closeTyped(QChar typed, int line, int index)
{
    const char c = typed.toLatin1();
    if (c == '<') {
        m_inTag = true;
        // The column just after "<", where the tag's name begins. It is kept from key to key
        // together with m_inTag.
        m_tagColumn = index;
        return;
    }
    if (!m_inTag)
        return;
    const QString text = lineWithoutEnd(this->text(line));
    const QString tag = slice(text, m_tagColumn, index);
    switch (c) {
    case '>':
        // Only a start tag that is not self-closing gets an end tag. For "<item>" typed at column
        // 0, m_tagColumn is 1, index is 6 and tag is "item>", so "</item>" is inserted. In "<br/>"
        // a slash stands before the ">", in "</a>" right after the "<"; both get nothing.
        if (slice(text, index - 2, index - 1) != u"/" && slice(text, m_tagColumn, m_tagColumn + 1) != u"/")
            insertTyping(QStringLiteral("</") + tag, line, index);
        m_inTag = false;
        break;
    case ' ':
        // Undone on its own, before the blank.
        separateUndoStep();
        // After "<item " the slice leaves out the blank, so "</item>" goes in behind the caret at
        // once. m_inTag then goes off, and the ">" typed after the attributes adds no second end
        // tag.
        insertTyping(QStringLiteral("</") + slice(text, m_tagColumn, index - 1) + QLatin1Char('>'), line, index);
        m_inTag = false;
        break;
    case '?':
        if (tag == u"?") {
            insertTyping(QStringLiteral("?>"), line, index);
            m_inTag = false;
        }
        break;
    case '-':
        // True at the second dash of "<!--"; at the first one tag is "!-" and m_inTag stays on.
        if (tag == u"!--") {
            insertTyping(QStringLiteral("-->"), line, index);
            m_inTag = false;
        }
        break;
    default: break;
    }
}

// The caret stays in front of the inserted text.
void CLexaraSourceView::insertTyping(const QString &text, int line, int index)
{
    // Straight into the text, not as an undo action of its own (insertAt makes one): it joins
    // the step of the character typed.
    SendScintilla(SCI_INSERTTEXT, positionFromLineIndex(line, index), text.toUtf8().constData());
}

QString CLexaraSourceView::currentWord() const
{
    int line = 0;
    int index = 0;
    getCursorPosition(&line, &index);
    // Only text before the caret counts: with the caret after "<xsl:te" the result is "xsl:te",
    // and after a blank it is empty.
    const QString before = lineWithoutEnd(text(line)).left(index);
    qsizetype start = before.size();
    while (start > 0 && isNameChar(before[start - 1]))
        --start;
    return before.mid(start);
}

void CLexaraSourceView::offerCompletion()
{
    if (isListActive())
        return;
    const QString word = currentWord();
    const std::shared_ptr<tc::SyntaxOptions> options = syntax();
    if (word.isEmpty() || !options || options->keywords().groups.isEmpty())
        return;
    QStringList entries;
    if (ShowCompletionList(word, entries) <= 0 || entries.isEmpty())
        return;
    // Case is set to be ignored before the list opens; an entry can be selected only once it is
    // open. A user list inserts nothing itself but reports the choice to the handler in the
    // constructor.
    SendScintilla(SCI_AUTOCSETIGNORECASE, 1UL);
    showUserList(kCompletionListId, entries);
    SendScintilla(SCI_AUTOCSELECT, 0UL, word.toUtf8().constData());
}

void CLexaraSourceView::commentSelection(bool comment)
{
    if (!hasSelectedText())
        return;
    const QString selected = selectedText();
    if (comment) {
        replaceSelectedText(QStringLiteral("<!--") + selected + QStringLiteral("-->"));
        return;
    }
    const QString trimmed = selected.trimmed();
    // Seven is the length of "<!--" plus "-->"; without the test "<!-->" would pass, its dashes
    // counted for both markers. "<!--a-->" has 8 characters, so mid(4, 1) gives "a". Blanks around
    // the markers go too, as the trimmed text replaces the whole selection.
    if (trimmed.startsWith(u"<!--") && trimmed.endsWith(u"-->") && trimmed.size() >= 7)
        replaceSelectedText(trimmed.mid(4, trimmed.size() - 7));
}

void CLexaraSourceView::showPrintPreview()
{
    QsciPrinter printer;
    QPrintPreviewDialog preview(&printer, this);
    // The preview hands back the printer it was given, so the cast to QsciPrinter holds.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter *target) { static_cast<QsciPrinter *>(target)->printRange(this); });
    preview.exec();
}

void CLexaraSourceView::registerSourceCommands()
{
    using namespace source::cmd;
    const std::pair<fw::CommandId, const char *> entities[] = {
        {EntityLt, "&lt;"}, {EntityGt, "&gt;"}, {EntityAmp, "&amp;"}, {EntityApos, "&apos;"}, {EntityQuot, "&quot;"},
    };
    for (const auto &[id, entity] : entities) {
        // C++17 cannot capture a structured binding directly, hence the named copy. It points at a
        // string literal, which outlives the array.
        addCommand(id, [this, entity = entity] {
            PasteText(QString::fromLatin1(entity));
            if (CLexaraDoc *doc = GetDocument())
                doc->setModifiedFlag(true);
        });
        addUpdate(id, [this](fw::CommandState &state) { state.enable(!isReadOnly()); });
    }
    addCommand(ExpandAll, [this] { foldAll(false); });
    addCommand(CollapseAll, [this] { foldAll(true); });
    addCommand(Autocomplete, [this] { m_autoClose = !m_autoClose; });
    addCommand(LineNumbers, [this] { setLineNumbersShown(!lineNumbersShown()); });
    addUpdate(LineNumbers, [this](fw::CommandState &state) {
        state.enable(true);
        state.setChecked(lineNumbersShown());
    });
    addCommand(FilePrintDirect, [this] { printText(); });
    addCommand(FilePrintPreview, [this] { showPrintPreview(); });
    addCommand(EditDelete, [this] { removeSelectedText(); });
    addUpdate(EditDelete, [this](fw::CommandState &state) { state.enable(!isReadOnly() && hasSelectedText()); });
    addCommand(CommentSelection, [this] { commentSelection(true); });
    addCommand(UncommentSelection, [this] { commentSelection(false); });
    for (fw::CommandId id : {CommentSelection, UncommentSelection})
        addUpdate(id, [this](fw::CommandState &state) { state.enable(!isReadOnly() && hasSelectedText()); });
    for (fw::CommandId id : TreeInserts) {
        addCommand(id, [] {});
        addUpdate(id, [](fw::CommandState &state) { state.enable(false); });
    }
}

void CLexaraSourceView::adjustContextMenu(QMenu &menu) const
{
    const bool selected = hasSelectedText();
    // The search reaches submenus too. Items are told apart by the command id in their data, so
    // whoever builds the menu must set it.
    for (QAction *action : menu.findChildren<QAction *>()) {
        switch (action->data().toInt()) {
        case fw::cmd::EditCut:
        case fw::cmd::EditCopy: action->setEnabled(selected); break;
        case fw::cmd::EditPaste: action->setEnabled(clipboardHasText()); break;
        case source::cmd::Autocomplete:
            action->setText(fw::StringTable::text(m_autoClose ? IDS_DISABLE_AUTOCOMPLETE : IDS_ENABLE_AUTOCOMPLETE));
            break;
        default: break;
        }
    }
}
