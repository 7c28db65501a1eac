#pragma once

#include "Models/AppLanguage.h"

#include <QString>

#include <initializer_list>

// Why something failed, in both interface languages. The text shown follows the interface
// language; what the activity history keeps is the Japanese form, as it always has been. A reason
// made from text that arrives from elsewhere (a file system's or the network's own error) is the
// same in both.
class FailureReason {
public:
    FailureReason() = default;
    FailureReason(QString same) : m_japanese(same), m_english(std::move(same)) {}
    FailureReason(const char* same) : FailureReason(QString::fromUtf8(same)) {}
    FailureReason(QString japanese, QString english)
        : m_japanese(std::move(japanese)), m_english(std::move(english))
    {}

    QString text(AppLanguage language) const
    {
        return language == AppLanguage::english ? m_english : m_japanese;
    }
    const QString& japanese() const { return m_japanese; }
    const QString& english() const { return m_english; }
    bool isEmpty() const { return m_japanese.isEmpty() && m_english.isEmpty(); }

    // This sentence, then `next`: run together in Japanese, a space apart in English.
    FailureReason then(const FailureReason& next) const;

    bool operator==(const FailureReason&) const = default;

private:
    QString m_japanese;
    QString m_english;
};

// The fixed reasons, each with a Japanese and an English form.
enum class FailureText {
    stepFileMissing,
    stepNotOpened,
    stepNotWritten,
    stepKeysUnsupported,
    stepScriptFailed,
    stepScriptTimedOut,
    stepScriptNotStarted,
    stepKeyNotOnLayout,
    stepOwnWindowFocused,
    stepBuiltInFailed,
    stepPressKeys,
    stepWaitSeconds,
    stepCopyForPaste,
    runStoppedAtStep,
    runNeedsKeyPermission,
    runAlreadyRunning,
    runCancelled,
    restartBundleUnconfirmed,
    restartRelaunchFailed,
    restartHelperNotStarted,
    notesSaveFailed,
    notesAccountNameUnusable,
    notesFolderNameUnusable,
    notesFolderNotCreated,
    notesFolderOutside,
    notesNotWritten,
    notesTooManySameTitle,
    notionTokenMissing,
    notionInvalidIdentifier,
    notionRejected,
    notionCheckSharing,
    notionTimedOut,
    notionUnreachable,
    relayApplicationMissing,
    relayDefaultBrowser,
    relayInvalidDestination,
    callWordTakenByTarget,
    callWordUsedBy,
    callWordOwnerCommand,
    callWordOwnerWebsite,
    callWordOwnerApplication,
    callWordOwnerQuickCommand,
    callWordTargetReminders,
    callWordTargetCalendar,
    callWordTargetNote,
    schedulingTargetList,
    schedulingTargetCalendar,
    schedulingAccessDenied,
    schedulingNoWritableList,
    schedulingNoWritableCalendar,
    schedulingSaveFailed,
    schedulingCreateWritableList,
    schedulingCreateWritableCalendar,
    schedulingStoreRefused,
    schedulingTargetMissing,
    schedulingDateRefused,
    schedulingTargetReadOnly,
    schedulingCheckStartEnd,
    schedulingSavedElsewhere,
    schedulingDefaultNotWritable,
    schedulingAddOnlyDefault,
};

namespace FailureTexts {
// The reason in both languages; an argument may itself differ by language (a step's title).
FailureReason reason(FailureText key, std::initializer_list<FailureReason> arguments = {});
bool isInKeyOrder();
} // namespace FailureTexts
