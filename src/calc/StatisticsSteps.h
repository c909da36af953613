// What the statistics steps share inside the engine.
#pragma once

#include <QString>
#include <functional>

class Prompter;

namespace statsteps {
// Runs one step; an overflow inside it shows the overflow message and gives false.
bool guarded(Prompter &prompter, const std::function<void()> &step);
} // namespace statsteps

// The message shown when the grade has more slots than the score sheet holds.
QString GradeTooLargeMessage();
