/*
 * Takes the place of the message box from construction to destruction and then gives the earlier
 * handler back, so nested scripts must end in reverse order.
 */
#include "platform/framework/PromptScript.h"

namespace fw {

PromptScript::PromptScript(QList<Prompt::Answer> answers) : m_answers(std::move(answers))
{
    m_previous = Prompt::setHandler([this](const Prompt::Request &request) { return answer(request); });
}

PromptScript::~PromptScript()
{
    Prompt::setHandler(std::move(m_previous));
}

QStringList PromptScript::texts() const
{
    QStringList result;
    for (const Prompt::Request &request : m_requests)
        result.append(request.text);
    return result;
}

Prompt::Answer PromptScript::answer(const Prompt::Request &request)
{
    m_requests.append(request);
    // Answers are used up from the front, one for each request.
    return m_answers.isEmpty() ? Prompt::safeAnswer(request.buttons) : m_answers.takeFirst();
}

} // namespace fw
