#pragma once

#include "Models/AppLanguage.h"

#include <QString>

#include <array>

// The seven steps of the first-run tutorial, in the order they are shown. A step's number for the
// user is its value + 1.
enum class FirstRunTutorialStep { launch, find, filter, files, websites, commands, permissions };

namespace FirstRunTutorialSteps {
constexpr int count = 7;
std::array<FirstRunTutorialStep, count> allCases();
// The step `offset` places away, kept within the first and the last.
FirstRunTutorialStep moved(FirstRunTutorialStep step, int offset);
QString title(FirstRunTutorialStep step, AppLanguage language);
QString headline(FirstRunTutorialStep step, AppLanguage language);
QString body(FirstRunTutorialStep step, AppLanguage language);
QString symbol(FirstRunTutorialStep step);
} // namespace FirstRunTutorialSteps
