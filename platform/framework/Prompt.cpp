/*
 * Puts a message or question to the user and returns the answer. A request is prepared first, with
 * its text shortened and its icon settled; then a handler, if one is set, answers it, else a
 * message box does. Without a QApplication the text goes to the log and the most cautious answer
 * is returned.
 */
#include "platform/framework/Prompt.h"

#include "platform/framework/DialogParent.h"
#include "platform/framework/StringTable.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QMessageBox>

namespace fw {

namespace {

Q_LOGGING_CATEGORY(promptLog, "lexara.prompt")

// Laying out a text takes time in proportion to its length (a path of a million characters:
// tens of seconds), so a box shows at most this much; the middle gives way to an ellipsis.
constexpr qsizetype MaxShownLines = 30;
constexpr qsizetype MaxShownCharacters = 1000;
// The log keeps more of it, but not a text of any length (a client can send a path of 100 MB).
constexpr qsizetype MaxLoggedCharacters = 10000;
const QString Ellipsis = QStringLiteral("\u2026");

// Never between the halves of a surrogate pair.
qsizetype cutBefore(const QString &text, qsizetype position)
{
    // Stepping back one position puts the whole pair after the cut.
    return position > 0 && position < text.size() && text[position].isLowSurrogate() ? position - 1 : position;
}

// The text must be longer than keep. With 5000 characters and keep 1000, the first 500 and the
// last 500 remain; the ellipsis comes on top, so the result is a little longer than keep.
QString middleElided(const QString &text, qsizetype keep, const QString &ellipsis)
{
    const qsizetype head = cutBefore(text, keep / 2);
    const qsizetype tail = cutBefore(text, text.size() - (keep - keep / 2));
    return text.left(head) + ellipsis + text.mid(tail);
}

QString shownText(const QString &text)
{
    QString shown = text;
    const QStringList lines = shown.split(u'\n');
    if (lines.size() > MaxShownLines) {
        const qsizetype head = MaxShownLines / 2;
        // Of 40 lines the first 15 and the last 14 remain, which with the ellipsis line makes 30.
        shown = (lines.first(head) + QStringList{Ellipsis} + lines.last(MaxShownLines - head - 1)).join(u'\n');
    }
    // After the cut by lines, since even a few lines can be too long.
    if (shown.size() > MaxShownCharacters)
        shown = middleElided(shown, MaxShownCharacters, QStringLiteral(" %1 ").arg(Ellipsis));
    return shown;
}

QString loggedText(const QString &text)
{
    if (text.size() <= MaxLoggedCharacters)
        return text;
    return middleElided(text, MaxLoggedCharacters,
                        QStringLiteral(" %1 [%2 characters in all] %1 ").arg(Ellipsis).arg(text.size()));
}

Prompt::Handler &handler()
{
    static Prompt::Handler current;
    return current;
}

QMessageBox::StandardButtons standardButtons(Prompt::Buttons buttons)
{
    switch (buttons) {
    case Prompt::Buttons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case Prompt::Buttons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case Prompt::Buttons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case Prompt::Buttons::Ok: break;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon messageIcon(Prompt::Icon icon)
{
    switch (icon) {
    case Prompt::Icon::Information: return QMessageBox::Information;
    case Prompt::Icon::Warning: return QMessageBox::Warning;
    case Prompt::Icon::Error: return QMessageBox::Critical;
    case Prompt::Icon::Question: return QMessageBox::Question;
    case Prompt::Icon::Default:
    case Prompt::Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

Prompt::Answer answerOf(int button)
{
    switch (button) {
    case QMessageBox::Yes: return Prompt::Answer::Yes;
    case QMessageBox::No: return Prompt::Answer::No;
    case QMessageBox::Ok: return Prompt::Answer::Ok;
    // Anything but the three buttons above counts as Cancel, the answer that goes ahead with
    // nothing.
    default: return Prompt::Answer::Cancel;
    }
}

Prompt::Answer showMessageBox(const Prompt::Request &request)
{
    // A message box needs a QApplication; a console or GUI-only application object is not enough.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
        qWarning("%s", qUtf8Printable(request.text));
        return Prompt::safeAnswer(request.buttons);
    }
    // The parent outlives the box; without one, closing the box must not end the program.
    QMessageBox box(messageIcon(request.icon), QApplication::applicationDisplayName(), request.text,
                    standardButtons(request.buttons), dialogParent());
    // Escape and the window's close button then count as OK, the one answer this box has.
    if (request.buttons == Prompt::Buttons::Ok)
        box.setEscapeButton(QMessageBox::Ok);
    return answerOf(box.exec());
}

} // namespace

// An icon the caller chose stands, None included. By default the Yes/No boxes get the question
// mark, and OkCancel and Ok the warning sign.
Prompt::Icon Prompt::effectiveIcon(Buttons buttons, Icon icon)
{
    if (icon != Icon::Default)
        return icon;
    const bool question = buttons == Buttons::YesNo || buttons == Buttons::YesNoCancel;
    return question ? Icon::Question : Icon::Warning;
}

// Cancel where it is offered, else No; a plain Ok box leaves no choice.
Prompt::Answer Prompt::safeAnswer(Buttons buttons)
{
    switch (buttons) {
    case Buttons::OkCancel:
    case Buttons::YesNoCancel: return Answer::Cancel;
    case Buttons::YesNo: return Answer::No;
    case Buttons::Ok: break;
    }
    return Answer::Ok;
}

Prompt::Answer Prompt::show(const QString &text, Buttons buttons, Icon icon)
{
    const Request request{shownText(text), buttons, effectiveIcon(buttons, icon)};
    // A shortened text is logged at greater length, so that what the box leaves out can still be
    // found.
    if (request.text != text)
        qCInfo(promptLog, "%s", qUtf8Printable(loggedText(text)));
    // The handler gets the shortened text and the settled icon, just as the box would.
    if (handler())
        return handler()(request);
    return showMessageBox(request);
}

Prompt::Answer Prompt::show(int stringId, Buttons buttons, Icon icon)
{
    return show(StringTable::text(stringId), buttons, icon);
}

Prompt::Handler Prompt::setHandler(Handler newHandler)
{
    // Handing back the previous handler lets a caller restore it afterwards.
    return std::exchange(handler(), std::move(newHandler));
}

} // namespace fw
