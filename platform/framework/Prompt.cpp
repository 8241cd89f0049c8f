#include "platform/framework/Prompt.h"

#include "platform/framework/StringTable.h"

#include <QApplication>
#include <QMessageBox>

namespace fw {

namespace {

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
    default: return Prompt::Answer::Cancel;
    }
}

Prompt::Answer showMessageBox(const Prompt::Request &request)
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
        qWarning("%s", qUtf8Printable(request.text));
        return Prompt::safeAnswer(request.buttons);
    }
    // Without a visible window the box has no parent; closing it must not end the program.
    QMessageBox box(messageIcon(request.icon), QApplication::applicationDisplayName(), request.text,
                    standardButtons(request.buttons), QApplication::activeWindow());
    if (request.buttons == Prompt::Buttons::Ok)
        box.setEscapeButton(QMessageBox::Ok);
    return answerOf(box.exec());
}

} // namespace

Prompt::Icon Prompt::effectiveIcon(Buttons buttons, Icon icon)
{
    if (icon != Icon::Default)
        return icon;
    const bool question = buttons == Buttons::YesNo || buttons == Buttons::YesNoCancel;
    return question ? Icon::Question : Icon::Warning;
}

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
    const Request request{text, buttons, effectiveIcon(buttons, icon)};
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
    return std::exchange(handler(), std::move(newHandler));
}

} // namespace fw
