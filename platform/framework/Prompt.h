#pragma once

#include <QString>
#include <functional>

namespace fw {

// Message boxes with the classic button sets. Without a GUI application (command-line
// registration) the text goes to standard error and the safe answer is returned. The default icon is a warning for OK
// and OK/Cancel and a question for Yes/No and Yes/No/Cancel. A very long text is shown with
// its middle elided (handlers receive it so); the text goes to the log (category
// "lexara.prompt"), whole up to 10,000 characters, else with its middle elided too.
class Prompt
{
public:
    enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
    enum class Icon { Default, None, Information, Warning, Error, Question };
    enum class Answer { Ok, Cancel, Yes, No };

    struct Request
    {
        QString text;
        Buttons buttons = Buttons::Ok;
        Icon icon = Icon::Default;
    };
    using Handler = std::function<Answer(const Request &)>;

    static Answer show(const QString &text, Buttons buttons = Buttons::Ok, Icon icon = Icon::Default);
    // The text of a string-table id.
    static Answer show(int stringId, Buttons buttons = Buttons::Ok, Icon icon = Icon::Default);

    // Replaces the message box (PromptScript does so in tests); returns the previous handler.
    // An empty handler restores the message box.
    static Handler setHandler(Handler handler);

    static Icon effectiveIcon(Buttons buttons, Icon icon);
    // The answer that changes nothing: Cancel when offered, else No, else OK.
    static Answer safeAnswer(Buttons buttons);
};

} // namespace fw
