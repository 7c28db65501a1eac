/*
 * Turns a verification into its Japanese label and back. The way back tries both values through
 * toRaw, so each label is written once, and a text that matches neither exactly gives nullopt.
 */
#include "Models/WorkflowShortcutProfile.h"

QString WorkflowShortcutSuggestion::toRaw(Verification verification)
{
    return verification == Verification::official ? QStringLiteral("公式確認済み")
                                                  : QStringLiteral("端末向け候補");
}

std::optional<WorkflowShortcutSuggestion::Verification>
WorkflowShortcutSuggestion::verificationFromRaw(const QString& raw)
{
    for (Verification candidate : {Verification::official, Verification::localPreset}) {
        if (toRaw(candidate) == raw) {
            return candidate;
        }
    }
    return std::nullopt;
}
