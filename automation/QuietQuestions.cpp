/*
 * Swaps the prompt handler for one that answers by itself while the step runs, and puts the former
 * one back even if the step throws.
 */
#include "automation/QuietQuestions.h"

#include "platform/framework/Prompt.h"

QString withQuestionsAnswered(const std::function<void()> &step)
{
    QString asked;
    struct Restore
    {
        fw::Prompt::Handler shown;
        ~Restore() { fw::Prompt::setHandler(std::move(shown)); }
    } restore{fw::Prompt::setHandler([&asked](const fw::Prompt::Request &request) {
        asked = request.text;
        return fw::Prompt::safeAnswer(request.buttons);
    })};
    step();
    return asked;
}
