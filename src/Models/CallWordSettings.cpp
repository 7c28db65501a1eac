/*
 * Maps each call word target to its word list and display name, supplies the built-in words, and
 * turns validation errors into messages. The error factories fill only the fields their kind uses,
 * and description() reads only those fields, so a new kind needs both sides extended together.
 */
#include "Models/CallWordSettings.h"

#include "Models/InterfaceText.h"

namespace CallWordTargets {

std::array<CallWordTarget, 3> allCases()
{
    return allCasesIn(kCallWordTargetRaw);
}

QString displayName(CallWordTarget target)
{
    switch (target) {
    case CallWordTarget::reminder:
        return QStringLiteral("リマインダー");
    case CallWordTarget::calendar:
        return QStringLiteral("カレンダー");
    case CallWordTarget::note:
        return QStringLiteral("メモ");
    }
    return {};
}

} // namespace CallWordTargets

CallWordSettings CallWordSettings::defaults()
{
    // No word appears under two targets, so the built-in lists do not clash with each other.
    // skippedDefaults starts empty.
    CallWordSettings settings;
    settings.reminder = {QStringLiteral("r"), QStringLiteral("t"), QStringLiteral("todo")};
    settings.calendar = {QStringLiteral("c")};
    settings.note = {QStringLiteral("m"), QStringLiteral("n")};
    return settings;
}

QStringList CallWordSettings::words(CallWordTarget target) const
{
    switch (target) {
    case CallWordTarget::reminder:
        return reminder;
    case CallWordTarget::calendar:
        return calendar;
    case CallWordTarget::note:
        return note;
    }
    return {};
}

// Replaces the whole list as given, without normalizing it or looking for the word under the other
// targets; a caller has to validate first.
void CallWordSettings::setWords(CallWordTarget target, const QStringList& words)
{
    switch (target) {
    case CallWordTarget::reminder:
        reminder = words;
        break;
    case CallWordTarget::calendar:
        calendar = words;
        break;
    case CallWordTarget::note:
        note = words;
        break;
    }
}

// `owner` keeps its empty default, as description() does not use it for this kind.
CallWordValidationError CallWordValidationError::duplicate(const QString& word, CallWordTarget target)
{
    CallWordValidationError error;
    error.kind = Kind::duplicate;
    error.word = word;
    error.target = target;
    return error;
}

CallWordValidationError CallWordValidationError::reserved(const QString& word, const FailureReason& owner)
{
    CallWordValidationError error;
    error.kind = Kind::reserved;
    error.word = word;
    error.owner = owner;
    return error;
}

// Meant for the four kinds that carry no details. Passing duplicate or reserved would give a
// message with an empty word.
CallWordValidationError CallWordValidationError::simple(Kind kind)
{
    CallWordValidationError error;
    error.kind = kind;
    return error;
}

QString description(const CallWordValidationError& error, AppLanguage language)
{
    switch (error.kind) {
    case CallWordValidationError::Kind::duplicate: {
        // Message texts are used instead of CallWordTargets::displayName(), which returns Japanese
        // whatever `language` is.
        const FailureText target =
            error.target == CallWordTarget::reminder   ? FailureText::callWordTargetReminders
            : error.target == CallWordTarget::calendar ? FailureText::callWordTargetCalendar
                                                       : FailureText::callWordTargetNote;
        // The target goes in as a nested reason rather than finished text, so the language is
        // chosen once, in the outer text() call.
        return FailureTexts::reason(FailureText::callWordTakenByTarget,
                                    {error.word, FailureTexts::reason(target)})
            .text(language);
    }
    case CallWordValidationError::Kind::reserved:
        // The owner is already a reason and is nested the same way.
        return FailureTexts::reason(FailureText::callWordUsedBy, {error.word, error.owner}).text(language);
    case CallWordValidationError::Kind::empty:
        return language.text(UiText::callWordMissing);
    case CallWordValidationError::Kind::containsWhitespace:
        return language.text(UiText::callWordHasSpace);
    case CallWordValidationError::Kind::tooLong:
        return language.text(UiText::callWordTooLong);
    case CallWordValidationError::Kind::invalidCharacters:
        return language.text(UiText::callWordBadCharacters);
    }
    return {};
}
