#pragma once

#include "platform/framework/Prompt.h"

#include <QList>
#include <QStringList>

namespace fw {

// Test mode for Prompt while it lives: records every message and answers from a script.
// When the script runs out it gives Prompt::safeAnswer.
class PromptScript
{
public:
    explicit PromptScript(QList<Prompt::Answer> answers = {});
    ~PromptScript();
    PromptScript(const PromptScript &) = delete;
    PromptScript &operator=(const PromptScript &) = delete;

    void add(Prompt::Answer answer) { m_answers.append(answer); }
    QList<Prompt::Request> requests() const { return m_requests; }
    QStringList texts() const;
    int unusedAnswers() const { return m_answers.size(); }

private:
    Prompt::Answer answer(const Prompt::Request &request);

    QList<Prompt::Answer> m_answers;
    QList<Prompt::Request> m_requests;
    Prompt::Handler m_previous;
};

} // namespace fw
