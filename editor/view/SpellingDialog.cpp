/*
 * Walks through a view's text from the selection or cursor to the end, then from the top back to
 * where it began, and stops at each misspelt word. nextCandidate yields one word after another and
 * moves m_line and m_index past it; findNext drops those that need no question and fills the
 * fields for the first that does. The button handlers act on that word and call goOn, which
 * searches on or ends the dialog. Replacements go through replaceCurrent, which keeps the saved
 * positions in step with the changed text.
 */
#include "editor/view/SpellingDialog.h"

#include "editor/kit/EditorKit.h"
#include "editor/view/SyntaxView.h"
#include "platform/framework/Prompt.h"
#include "platform/framework/WaitCursor.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tc {

namespace {

QString lineWithoutEnd(const QString &line)
{
    qsizetype end = line.size();
    while (end > 0 && (line[end - 1] == QLatin1Char('\n') || line[end - 1] == QLatin1Char('\r')))
        --end;
    return line.left(end);
}

void sayComplete()
{
    fw::Prompt::show(SpellingDialog::tr("The spelling check is complete."), fw::Prompt::Buttons::Ok,
                     fw::Prompt::Icon::Information);
}

} // namespace

// The view and the checker are held by reference and must outlive the dialog. The constructor only
// sets the starting point; findNext must be called to fill the fields.
SpellingDialog::SpellingDialog(SyntaxView &view, SpellChecker &checker)
    : QDialog(&view)
    , m_view(view)
    , m_checker(checker)
    , m_wordField(new QLineEdit(this))
    , m_changeTo(new QLineEdit(this))
    , m_suggestions(new QListWidget(this))
{
    setObjectName(QStringLiteral("SpellingDialog"));
    setWindowTitle(tr("Spelling"));
    m_wordField->setObjectName(QStringLiteral("NotInDictionary"));
    m_wordField->setReadOnly(true);
    m_changeTo->setObjectName(QStringLiteral("ChangeTo"));
    m_suggestions->setObjectName(QStringLiteral("Suggestions"));
    connect(m_suggestions, &QListWidget::currentTextChanged, m_changeTo, &QLineEdit::setText);
    // The first click has already made the item current and so copied it to the field, where
    // change() picks it up.
    connect(m_suggestions, &QListWidget::itemDoubleClicked, this, &SpellingDialog::change);

    auto *fields = new QFormLayout;
    fields->addRow(tr("Not in Dictionary:"), m_wordField);
    fields->addRow(tr("Change To:"), m_changeTo);
    fields->addRow(tr("Suggestions:"), m_suggestions);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(addButton(tr("&Ignore"), "Ignore", &SpellingDialog::ignore));
    buttons->addWidget(addButton(tr("I&gnore All"), "IgnoreAll", &SpellingDialog::ignoreAll));
    // A text that cannot be edited is only looked through.
    for (QPushButton *button : {addButton(tr("&Change"), "Change", &SpellingDialog::change),
                                addButton(tr("Change A&ll"), "ChangeAll", &SpellingDialog::changeAll)}) {
        button->setEnabled(!m_view.isReadOnly());
        buttons->addWidget(button);
    }
    buttons->addWidget(addButton(tr("&Add"), "Add", &SpellingDialog::addWord));
    auto *close = new QPushButton(tr("Close"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(close);
    buttons->addStretch();
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addLayout(buttons);

    int line = 0;
    int index = 0;
    int toLine = 0;
    int toIndex = 0;
    m_view.getSelection(&line, &index, &toLine, &toIndex);
    // With nothing selected getSelection gives -1, and the walk starts at the cursor instead.
    if (line < 0)
        m_view.getCursorPosition(&line, &index);
    // The start is kept apart from the moving position, because it marks the end of the walk after
    // the wrap.
    m_line = m_startLine = line;
    m_index = m_startIndex = index;
}

QPushButton *SpellingDialog::addButton(const QString &text, const char *name, void (SpellingDialog::*action)())
{
    auto *button = new QPushButton(text, this);
    button->setObjectName(QString::fromLatin1(name));
    // Keeps Enter in a text field from pressing this button.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, action);
    return button;
}

QStringList SpellingDialog::suggestions() const
{
    QStringList items;
    for (int i = 0; i < m_suggestions->count(); ++i)
        items.append(m_suggestions->item(i)->text());
    return items;
}

QString SpellingDialog::replacement() const
{
    return m_changeTo->text();
}

void SpellingDialog::setReplacement(const QString &text)
{
    m_changeTo->setText(text);
}

// Keeps the words of one line, since the walk asks for the same line once per word. The returned
// reference is good until another line is asked for or the line is reread after a change.
const QList<SpellChecker::Word> &SpellingDialog::wordsOfLine(int line)
{
    if (line != m_cachedLine) {
        m_cachedLine = line;
        m_cachedText = lineWithoutEnd(m_view.text(line));
        m_cachedWords = SpellChecker::wordsOf(m_cachedText);
    }
    return m_cachedWords;
}

// Prose is what the lexer leaves in its default style; a view without one is all prose.
bool SpellingDialog::isProse(int line, qsizetype index) const
{
    if (!m_view.lexer())
        return true;
    const long position = m_view.positionFromLineIndex(line, int(index));
    // Scintilla styles text lazily, so the line is coloured up to the word before its style is
    // read. The end is exclusive: for a word at 40 in a line starting at 30, the range is 30 to
    // 41.
    m_view.SendScintilla(QsciScintillaBase::SCI_COLOURISE,
                         m_view.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line), position + 1);
    return m_view.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, position) == 0;
}

// The next word of the walk, misspelt or not; none once the walk is back where it began.
std::optional<SpellingDialog::Found> SpellingDialog::nextCandidate()
{
    for (;;) {
        // The first time past the last line the walk wraps to the top; the second time it is over.
        if (m_line >= m_view.lines()) {
            if (m_wrapped)
                return std::nullopt;
            m_wrapped = true;
            m_line = 0;
            m_index = 0;
            continue;
        }
        if (m_wrapped && m_line > m_startLine)
            return std::nullopt;
        const QList<SpellChecker::Word> &words = wordsOfLine(m_line);
        const auto next = std::find_if(words.cbegin(), words.cend(),
                                       [this](const SpellChecker::Word &word) { return word.start >= m_index; });
        // Take "foo bar baz" as the only line, with the start at 5. The first pass gives baz at 8;
        // after the wrap come foo at 0 and bar at 4, and baz, at or past 5, ends the walk. The bar
        // that the start cut into is thus still checked.
        if (next == words.cend() || (m_wrapped && m_line == m_startLine && next->start >= m_startIndex)) {
            if (m_wrapped && m_line == m_startLine)
                return std::nullopt;
            ++m_line;
            m_index = 0;
            continue;
        }
        // Moved on before the word is judged, so findNext can skip a word by simply asking for the
        // next.
        m_index = next->start + next->length;
        return Found{m_line, next->start, m_cachedText.mid(next->start, next->length)};
    }
}

bool SpellingDialog::findNext()
{
    fw::WaitCursor wait;
    while (const std::optional<Found> found = nextCandidate()) {
        // isProse comes last because it can make the view colour text.
        if (m_ignored.contains(found->word) || m_checker.isCorrect(found->word) || !isProse(found->line, found->start))
            continue;
        m_current = *found;
        // Selected before the Change All lookup, because replaceCurrent replaces whatever is
        // selected.
        m_view.setSelection(found->line, int(found->start), found->line, int(found->start + found->word.size()));
        m_view.ensureLineVisible(found->line);
        // Change All makes no pass of its own: later occurrences are replaced as the walk meets
        // them, and those above the start after the wrap.
        if (const auto changed = m_changeAll.constFind(found->word); changed != m_changeAll.constEnd()) {
            replaceCurrent(*changed);
            continue;
        }
        m_word = found->word;
        m_wordField->setText(m_word);
        m_suggestions->clear();
        m_suggestions->addItems(m_checker.suggestions(m_word));
        // Must come after the list is refilled, as clearing it can change the current item and so
        // overwrite this field. Without suggestions the word itself is offered.
        m_changeTo->setText(m_suggestions->count() > 0 ? m_suggestions->item(0)->text() : m_word);
        return true;
    }
    // An empty word tells change() and changeAll() that there is nothing to replace.
    m_word.clear();
    return false;
}

// The current word is selected in the view.
void SpellingDialog::replaceCurrent(const QString &replacement)
{
    m_view.replaceSelectedText(replacement);
    // Changing wich to which gives a shift of 1, so m_index goes from 4 to 5 for a word at 0. The
    // walk resumes right after the new text and does not check it.
    const qsizetype shift = replacement.size() - m_current.word.size();
    m_index += shift;
    // Back on the line where the walk began, its end moves with the text before it.
    if (m_wrapped && m_current.line == m_startLine)
        m_startIndex += shift;
    // The line number is unchanged though the text is not, so the cache has to be dropped by hand.
    m_cachedLine = -1;
}

// Shared end of the button handlers. When no word is left, accept() ends the exec() in
// checkSpellingAsked.
void SpellingDialog::goOn()
{
    if (findNext())
        return;
    sayComplete();
    accept();
}

void SpellingDialog::ignore()
{
    goOn();
}

void SpellingDialog::ignoreAll()
{
    // Compared with case, so ignoring teh still stops at Teh.
    m_ignored.insert(m_word);
    goOn();
}

void SpellingDialog::change()
{
    // The read-only test is needed here too, since a double-click on a suggestion gets past the
    // disabled Change button.
    if (!m_word.isEmpty() && !m_view.isReadOnly())
        replaceCurrent(replacement());
    goOn();
}

void SpellingDialog::changeAll()
{
    if (!m_word.isEmpty() && !m_view.isReadOnly()) {
        // Stored under the misspelt word for findNext to look up, and then applied to the
        // occurrence now selected.
        m_changeAll.insert(m_word, replacement());
        replaceCurrent(replacement());
    }
    goOn();
}

void SpellingDialog::addWord()
{
    // The word counts as correct even if this fails, so the walk goes on after the warning.
    if (!m_checker.add(m_word))
        fw::Prompt::show(tr("The personal word list could not be written: \"%1\" counts as correct only until the "
                            "program ends.")
                             .arg(m_word),
                         fw::Prompt::Buttons::Ok, fw::Prompt::Icon::Warning);
    // The added word may stand elsewhere in the text, so the view has to check again.
    m_view.checkSpelling();
    goOn();
}

// Entry point for a check the user asked for. It turns the view's own spell checking on and leaves
// it on afterwards.
void checkSpellingAsked(SyntaxView &view)
{
    SpellChecker *checker = EditorKit::instance().spellChecker();
    if (!checker) {
        fw::Prompt::show(SpellingDialog::tr("No spelling dictionary is installed."), fw::Prompt::Buttons::Ok,
                         fw::Prompt::Icon::Warning);
        return;
    }
    view.setSpellChecking(true);
    SpellingDialog dialog(view, *checker);
    // Searching before the dialog is shown means a text without mistakes gets just the closing
    // message.
    if (!dialog.findNext()) {
        sayComplete();
        return;
    }
    dialog.exec();
    view.setFocus();
}

} // namespace tc
