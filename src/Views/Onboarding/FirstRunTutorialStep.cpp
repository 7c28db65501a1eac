/*
 * Turns a tutorial step into its neighbour, its texts and its icon name. The work rests on the
 * enum's numeric values, which run from 0 to count - 1: they drive the listing, the clamping and
 * the position in the text table. Adding or reordering steps therefore means changing the enum,
 * count, the text table and the symbol switch together.
 */
#include "Views/Onboarding/FirstRunTutorialStep.h"

#include "Views/Onboarding/OnboardingText.h"

#include <algorithm>

namespace FirstRunTutorialSteps {

namespace {
// Each step's three texts follow one another in the text table.
OnboardingText textOf(FirstRunTutorialStep step, int which)
{
    // Three entries per step: title 0, headline 1, body 2. The headline of filter (value 2) is 2 *
    // 3 + 1 = 7 entries after launchTitle.
    return OnboardingText(int(OnboardingText::launchTitle) + int(step) * 3 + which);
}
} // namespace

std::array<FirstRunTutorialStep, count> allCases()
{
    std::array<FirstRunTutorialStep, count> steps{};
    for (int i = 0; i < count; ++i) {
        steps[std::size_t(i)] = FirstRunTutorialStep(i);
    }
    return steps;
}

FirstRunTutorialStep moved(FirstRunTutorialStep step, int offset)
{
    // Stepping past an end stays there: permissions (6) plus 1 gives 7, clamped back to 6.
    return FirstRunTutorialStep(std::clamp(int(step) + offset, 0, count - 1));
}

QString title(FirstRunTutorialStep step, AppLanguage language)
{
    return onboardingText(textOf(step, 0), language);
}

QString headline(FirstRunTutorialStep step, AppLanguage language)
{
    return onboardingText(textOf(step, 1), language);
}

QString body(FirstRunTutorialStep step, AppLanguage language)
{
    return onboardingText(textOf(step, 2), language);
}

QString symbol(FirstRunTutorialStep step)
{
    switch (step) {
    case FirstRunTutorialStep::launch:
        return QStringLiteral("command");
    case FirstRunTutorialStep::find:
        return QStringLiteral("magnifyingglass");
    case FirstRunTutorialStep::filter:
        return QStringLiteral("line.3.horizontal.decrease.circle");
    case FirstRunTutorialStep::files:
        return QStringLiteral("folder");
    case FirstRunTutorialStep::websites:
        return QStringLiteral("globe");
    case FirstRunTutorialStep::commands:
        return QStringLiteral("square.stack.3d.up.fill");
    case FirstRunTutorialStep::permissions:
        return QStringLiteral("checkmark.seal.fill");
    }
    return {};
}

} // namespace FirstRunTutorialSteps
