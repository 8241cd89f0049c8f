#include "PromptScript.h"

namespace fw {

PromptScript::PromptScript(QList<Prompt::Answer> answers)
    : m_answers(std::move(answers))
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
    if (!m_answers.isEmpty())
        return m_answers.takeFirst();
    switch (request.buttons) {
    case Prompt::Buttons::OkCancel:
    case Prompt::Buttons::YesNoCancel:
        return Prompt::Answer::Cancel;
    case Prompt::Buttons::YesNo:
        return Prompt::Answer::No;
    case Prompt::Buttons::Ok:
        break;
    }
    return Prompt::Answer::Ok;
}

} // namespace fw
