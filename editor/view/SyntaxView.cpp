#include "editor/view/SyntaxView.h"

#include "editor/buffer/TextBuffer.h"
#include "editor/document/TextDocument.h"
#include "editor/syntax/LexerFactory.h"
#include "editor/syntax/LineLexer.h"
#include "editor/view/SpellChecker.h"

#include <QAccessibleWidget>
#include <QElapsedTimer>
#include <Qsci/qsciprinter.h>

#include <bit>

namespace tc {

namespace {

using Sci = QsciScintillaBase;

enum Margin { LineNumberMargin = 0, ChangeMargin = 1, FoldMargin = 2 };
// Styling ahead runs in slices of this many bytes for about this long each time the program is
// idle: the program stays responsive, and a view repaints once a turn, not once a slice.
constexpr long kStyleAheadBytes = 1 << 18;
constexpr qint64 kStyleAheadMs = 30;
const int kChangedLineMarker = std::countr_zero(kChangedLineFlag);

// QScintilla's accessible text counts the characters from the start of the text to the caret
// whenever the caret moves (half a second at the end of 100 MB, on every keystroke there): the
// views are offered to assistive technology as plain editable widgets.
QAccessibleInterface *plainAccessible(const QString &, QObject *object)
{
    auto *view = qobject_cast<SyntaxView *>(object);
    return view ? new QAccessibleWidget(view, QAccessible::EditableText) : nullptr;
}

// QScintilla sizes its styles' fonts in points only, so a font sized in pixels would reach it as
// -1 points (glyphs a few pixels high): the same height in points on the view's screen.
QFont pointSized(const QFont &font, const QPaintDevice &device)
{
    if (font.pointSizeF() > 0 || font.pixelSize() <= 0)
        return font;
    QFont sized = font;
    sized.setPointSizeF(font.pixelSize() * 72.0 / device.logicalDpiY());
    return sized;
}

int utf8Length(QChar c)
{
    if (c.unicode() < 0x80)
        return 1;
    if (c.unicode() < 0x800)
        return 2;
    return c.isSurrogate() ? 2 : 3; // each half of a pair: 4 bytes for the two
}

} // namespace

SyntaxView::SyntaxView(QWidget *parent) : QsciScintilla(parent)
{
    // After QScintilla's own factory, which this one overrides.
    static const bool accessibleInstalled = (QAccessible::installFactory(plainAccessible), true);
    Q_UNUSED(accessibleInstalled);
    setUtf8(true);
    // Big texts: style in the background, never the whole text before showing it.
    SendScintilla(SCI_SETIDLESTYLING, static_cast<unsigned long>(SC_IDLESTYLING_ALL));
    SendScintilla(SCI_SETLAYOUTCACHE, static_cast<unsigned long>(SC_CACHE_PAGE));

    setMarginType(ChangeMargin, SymbolMargin);
    setMarginWidth(ChangeMargin, 4);
    setMarginMarkerMask(ChangeMargin, 1 << kChangedLineMarker);
    markerDefine(LeftRectangle, kChangedLineMarker);
    setMarkerBackgroundColor(QColor(255, 200, 0), kChangedLineMarker);

    SendScintilla(SCI_INDICSETSTYLE, kSpellingIndicator, static_cast<long>(INDIC_SQUIGGLE));
    SendScintilla(SCI_INDICSETFORE, static_cast<unsigned long>(kSpellingIndicator), QColor(Qt::red));
    m_spellingTimer.setSingleShot(true);
    m_spellingTimer.setInterval(250);
    connect(&m_spellingTimer, &QTimer::timeout, this, &SyntaxView::checkSpelling);
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int updated) {
        if (updated & (SC_UPDATE_CONTENT | SC_UPDATE_V_SCROLL))
            scheduleSpelling();
    });
    connect(this, &QsciScintilla::linesChanged, this, [this] { setLineNumbersShown(m_lineNumbers); });
    // Big texts: the text beyond the view is styled in slices while the program is idle, so that
    // a jump far into it finds it styled.
    m_styleAheadTimer.setInterval(0);
    connect(&m_styleAheadTimer, &QTimer::timeout, this, &SyntaxView::styleAhead);
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this, [this](int, int type) {
        if (type & (SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT))
            m_styleAheadTimer.start();
    });

    EditorKit::instance().addView(this);
    applySettings(EditorKit::instance().viewSettings());
    registerEditCommands();
}

SyntaxView::~SyntaxView()
{
    EditorKit::instance().removeView(this);
    setLexer(nullptr);
}

void SyntaxView::onInitialUpdate()
{
    auto *textDocument = qobject_cast<TextDocument *>(fw::View::document());
    if (textDocument && !m_buffer)
        attachBuffer(&textDocument->buffer());
    UpdateSyntaxInfo(QString(), -1);
    fw::View::onInitialUpdate();
}

void SyntaxView::attachBuffer(TextBuffer *buffer)
{
    m_buffer = buffer;
    // Attaching hands the view's own line-end mode to the shared text: keep the buffer's.
    const long eolMode = buffer->worker().SendScintilla(SCI_GETEOLMODE);
    setDocument(buffer->document());
    SendScintilla(SCI_SETEOLMODE, eolMode);
    setLineNumbersShown(m_lineNumbers);
    m_styleAheadTimer.start();
}

void SyntaxView::UpdateSyntaxInfo(const QString &fileName, int index)
{
    EditorKit &kit = EditorKit::instance();
    std::shared_ptr<SyntaxOptions> entry = kit.syntaxAt(index);
    if (!entry)
        entry =
            kit.syntaxForFile(fileName.isEmpty() && fw::View::document() ? fw::View::document()->pathName() : fileName);
    m_syntax = entry;
    if (m_buffer && entry)
        m_buffer->setSyntaxType(entry->type());

    const KeywordList noKeywords;
    const KeywordList &keywords = entry ? entry->keywords() : noKeywords;
    if (auto parser = lineParser())
        installLexer(std::make_unique<LineLexer>(std::move(parser), keywords.colours));
    else
        installLexer(entry ? createLexer(entry->index(), keywords) : nullptr);
}

void SyntaxView::installLexer(std::unique_ptr<QsciLexer> lexer)
{
    setLexer(lexer.get());
    m_lexer = std::move(lexer); // the previous lexer goes only once the view has let go of it
    applyLexerSettings(EditorKit::instance().viewSettings());
    update();
    m_styleAheadTimer.start();
}

// QScintilla restyles the whole text here (new lexer, new fonts): on a big text that takes
// seconds. Marking the text unstyled instead lets it be styled as it is shown.
void SyntaxView::recolor(int start, int)
{
    SendScintilla(SCI_STARTSTYLING, static_cast<unsigned long>(std::max(start, 0)));
    m_styleAheadTimer.start();
}

void SyntaxView::styleAhead()
{
    QElapsedTimer turn;
    turn.start();
    const long length = SendScintilla(SCI_GETLENGTH);
    while (turn.elapsed() < kStyleAheadMs) {
        const long styled = SendScintilla(SCI_GETENDSTYLED);
        if (!lexer() || styled >= length) {
            m_styleAheadTimer.stop();
            return;
        }
        const long line = SendScintilla(SCI_LINEFROMPOSITION, std::min(styled + kStyleAheadBytes, length));
        SendScintilla(SCI_COLOURISE, styled, SendScintilla(SCI_GETLINEENDPOSITION, line));
    }
}

void SyntaxView::applySettings(const ViewSettings &settings)
{
    applyLexerSettings(settings);
    setTabSize(settings.tabSize);
    setLineNumbersShown(settings.lineNumbers);
    setWhiteSpaceShown(settings.whiteSpace);
}

// With a lexer the font and colours are the lexer's styles.
void SyntaxView::applyLexerSettings(const ViewSettings &settings)
{
    const QFont font = pointSized(settings.font, *this);
    setFont(font);
    setMarginsFont(font);
    if (!m_lexer)
        return;
    m_lexer->setDefaultFont(font);
    m_lexer->setFont(font, -1);
    // The styles the lexer does not describe keep the font the view had when the lexer came,
    // and the line height counts them all: they take the font too.
    const QByteArray family = font.family().toUtf8();
    for (int style = 0; style <= STYLE_MAX; ++style) {
        if (!m_lexer->description(style).isEmpty())
            continue;
        SendScintilla(SCI_STYLESETFONT, static_cast<unsigned long>(style), family.constData());
        SendScintilla(SCI_STYLESETSIZEFRACTIONAL, static_cast<unsigned long>(style),
                      static_cast<long>(font.pointSizeF() * int(SC_FONT_SIZE_MULTIPLIER)));
    }
    const QHash<int, QColor> colours = settings.colours.value(m_lexer->language());
    for (auto colour = colours.cbegin(); colour != colours.cend(); ++colour)
        m_lexer->setColor(colour.value(), colour.key());
}

void SyntaxView::refreshSettings()
{
    applySettings(EditorKit::instance().viewSettings());
}

void SyntaxView::setTabSize(int columns)
{
    setTabWidth(columns);
}

void SyntaxView::setLineNumbersShown(bool shown)
{
    m_lineNumbers = shown;
    setMarginLineNumbers(LineNumberMargin, shown);
    const QString widest = QString(QString::number(std::max(lines(), 1)).size() + 1, QLatin1Char('9'));
    setMarginWidth(LineNumberMargin, shown ? widest : QString());
}

void SyntaxView::setWhiteSpaceShown(bool shown)
{
    setWhitespaceVisibility(shown ? WsVisible : WsInvisible);
}

void SyntaxView::setFoldingShown(bool shown)
{
    setFolding(shown ? BoxedTreeFoldStyle : NoFoldStyle, FoldMargin);
}

void SyntaxView::foldAll(bool contract)
{
    SendScintilla(SCI_FOLDALL, static_cast<unsigned long>(contract ? SC_FOLDACTION_CONTRACT : SC_FOLDACTION_EXPAND));
}

void SyntaxView::goToLine(int line)
{
    const int target = std::clamp(line, 1, std::max(lines(), 1)) - 1;
    setCursorPosition(target, 0);
    ensureLineVisible(target);
}

void SyntaxView::highlightLine(int line)
{
    const int target = std::clamp(line, 1, std::max(lines(), 1)) - 1;
    const long start = SendScintilla(SCI_POSITIONFROMLINE, target);
    SendScintilla(SCI_SETSEL, SendScintilla(SCI_GETLINEENDPOSITION, target), start);
    SendScintilla(SCI_SCROLLCARET);
}

bool SyntaxView::findNext(const FindOptions &options)
{
    const long from = SendScintilla(options.forward ? SCI_GETSELECTIONEND : SCI_GETSELECTIONSTART);
    const auto match = findText(*this, options, from);
    if (!match)
        return false;
    SendScintilla(SCI_SETSEL, match->start, match->end);
    SendScintilla(SCI_SCROLLCARET);
    return true;
}

bool SyntaxView::replaceNext(const FindOptions &options, const QString &replacement)
{
    const TextRange selection{SendScintilla(SCI_GETSELECTIONSTART), SendScintilla(SCI_GETSELECTIONEND)};
    FindOptions atSelection = options;
    atSelection.forward = true;
    atSelection.wrap = false;
    if (selection.start != selection.end && findText(*this, atSelection, selection.start) == selection) {
        const long end = replaceMatch(*this, options, selection, replacement);
        const long caret = options.forward ? end : selection.start;
        SendScintilla(SCI_SETSEL, caret, caret);
    }
    return findNext(options);
}

int SyntaxView::replaceAll(const FindOptions &options, const QString &replacement)
{
    return replaceAllText(*this, options, replacement);
}

bool SyntaxView::printText()
{
    QsciPrinter printer;
    if (!EditorKit::instance().setUpPrinter(printer))
        return false;
    return printer.printRange(this);
}

bool SyntaxView::setSpellChecking(bool on)
{
    m_spellChecking = on && EditorKit::instance().spellChecker() != nullptr;
    if (m_spellChecking)
        checkSpelling();
    else {
        SendScintilla(SCI_SETINDICATORCURRENT, kSpellingIndicator);
        SendScintilla(SCI_INDICATORCLEARRANGE, 0L, SendScintilla(SCI_GETLENGTH));
    }
    return m_spellChecking == on;
}

void SyntaxView::scheduleSpelling()
{
    if (m_spellChecking)
        m_spellingTimer.start();
}

void SyntaxView::checkSpelling()
{
    if (!m_spellChecking)
        return;
    const int first = static_cast<int>(SendScintilla(SCI_DOCLINEFROMVISIBLE, firstVisibleLine()));
    const int shown = static_cast<int>(SendScintilla(SCI_LINESONSCREEN)) + 1;
    const int last = std::min(lines() - 1, first + shown);
    SendScintilla(SCI_COLOURISE, SendScintilla(SCI_POSITIONFROMLINE, first),
                  SendScintilla(SCI_GETLINEENDPOSITION, last));
    for (int line = first; line <= last; ++line)
        markMisspelledWords(line);
}

// Words of letters (with inner apostrophes) in the lexer's default style: prose, not markup.
void SyntaxView::markMisspelledWords(int line)
{
    const SpellChecker *checker = EditorKit::instance().spellChecker();
    const long lineStart = SendScintilla(SCI_POSITIONFROMLINE, line);
    SendScintilla(SCI_SETINDICATORCURRENT, kSpellingIndicator);
    SendScintilla(SCI_INDICATORCLEARRANGE, lineStart, SendScintilla(SCI_LINELENGTH, line));
    const QString content = text(line);
    long bytes = lineStart;
    for (qsizetype i = 0; i < content.size();) {
        if (!content[i].isLetter()) {
            bytes += utf8Length(content[i++]);
            continue;
        }
        const qsizetype start = i;
        const long startBytes = bytes;
        while (i < content.size()
               && (content[i].isLetter()
                   || (content[i] == QLatin1Char('\'') && i + 1 < content.size() && content[i + 1].isLetter())))
            bytes += utf8Length(content[i++]);
        const bool prose = !m_lexer || SendScintilla(SCI_GETSTYLEAT, startBytes) == 0;
        if (prose && !checker->isCorrect(content.mid(start, i - start)))
            SendScintilla(SCI_INDICATORFILLRANGE, startBytes, bytes - startBytes);
    }
}

} // namespace tc
