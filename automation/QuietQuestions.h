#pragma once

#include <QString>

#include <functional>

// Runs the step with each question it would show answered safely (nothing changes) instead of
// shown: a script's call then fails with the text rather than wait for the user's click.
// Gives the text of the last question; empty when none was asked.
QString withQuestionsAnswered(const std::function<void()> &step);
