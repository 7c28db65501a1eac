#pragma once

#include "Models/AppLanguage.h"

#include <QString>
#include <QStringList>

#include <array>

// The texts of the first-run tutorial, its demonstrations, the guide page and the questions.
enum class OnboardingText {
    // The tutorial's seven steps: sidebar title, headline and body, step by step.
    launchTitle,
    launchHeadline,
    launchBody,
    findTitle,
    findHeadline,
    findBody,
    filterTitle,
    filterHeadline,
    filterBody,
    filesTitle,
    filesHeadline,
    filesBody,
    websitesTitle,
    websitesHeadline,
    websitesBody,
    commandsTitle,
    commandsHeadline,
    commandsBody,
    permissionsTitle,
    permissionsHeadline,
    permissionsBody,
    // The sheet.
    quickStart,
    privacyFooter,
    stepCounter,
    skip,
    back,
    next,
    setUpPermissions,
    tryIt,
    // The step previews.
    siteKeyCaption,
    commandStepOpen,
    commandStepPaste,
    commandStepStop,
    callWordReminder,
    callWordCalendar,
    callWordNotes,
    callWordExample,
    permissionSearch,
    permissionSearchStatus,
    permissionCalendar,
    permissionCalendarStatus,
    permissionKeys,
    permissionKeysStatus,
    sampleLatinMatch,
    sampleNewsPage,
    sampleThankYouDraft,
    sampleWeeklyReport,
    sampleProposalFolder,
    sampleProposalFile,
    sampleDailyReport,
    // The demonstrations.
    launcherPrompt,
    commandCaption,
    stepNumber,
    readyTitle,
    readyDetail,
    // The hot-key clash note and the questions' clash status.
    noteClash,
    noteExplanation,
    listSpotlight,
    listInputSources,
    openSystemSettings,
    checkAgain,
    useFreeKey,
    faqClash,
    faqNoClash,
    // The questions.
    faqTitle,
    faqHotKeyQuestion,
    faqHotKeyAnswer,
    faqQuitQuestion,
    faqQuitAnswer,
    faqPermissionsQuestion,
    faqPermissionsAnswer,
    faqSharedQuestion,
    faqSharedAnswer,
    faqUpdateQuestion,
    faqUpdateAnswer,
    // The guide page.
    guideFirstTime,
    guideTutorialTitle,
    guideTutorialDetail,
    guideShowTutorial,
    guideChangeHotKey,
    guideSetDestinations,
    guideBasics,
    guideMakeCommand,
    guideHistory,
    guideCurrentVersion,
    calendarBadge,
    reminderBadge,
    keysAllowed,
    keysNotAllowed,
};

QString onboardingText(OnboardingText key, AppLanguage language, const QStringList& arguments = {});

// A usage note or a version-history entry of the guide page. The version history has no English
// form and reads as written in both languages.
struct GuideEntry {
    const char* symbol; // empty for version entries
    const char* title;
    const char* detail;
    const char* englishTitle = nullptr;
    const char* englishDetail = nullptr;
};
const std::array<GuideEntry, 6>& guideUsageRows();
// The sixteen fixed entries below the running version's own.
const std::array<GuideEntry, 16>& guideReleaseNotes();
// The note shown under the running version.
QString guideCurrentReleaseNote();

namespace OnboardingTexts {
bool isInKeyOrder();
}
