/*
 * Picks a destination title by falling through three choices: the request, the default, then the
 * first writable title. The result carries a notice when a request was not met or the default
 * could not be used, and the only error is an empty list of writable titles.
 */
#include "Core/SchedulingTargetResolver.h"

#include "Core/CanonicalText.h"

namespace {
FailureReason notFoundNotice(const FailureReason& targetName, const QString& requested, const QString& chosen)
{
    return FailureTexts::reason(FailureText::schedulingSavedElsewhere, {targetName, requested, chosen});
}
} // namespace

namespace SchedulingTargetResolver {

std::variant<SchedulingTargetResolution, SchedulingTargetError>
resolve(const QString& requested, const QStringList& writableTitles,
        const std::optional<QString>& defaultTitle, const FailureReason& targetName)
{
    const QString wanted = requested.trimmed();
    // The title is handed back as the calendar spells it, so the caller finds that calendar.
    if (const std::optional<QString> found = CanonicalText::find(writableTitles, wanted);
        found && !wanted.isEmpty()) {
        return SchedulingTargetResolution{*found, std::nullopt};
    }
    // The default counts only if it is itself writable; otherwise the first writable title is
    // tried.
    if (defaultTitle && CanonicalText::find(writableTitles, *defaultTitle)) {
        if (wanted.isEmpty()) {
            // Nothing was requested, so using the default needs no notice.
            return SchedulingTargetResolution{*defaultTitle, std::nullopt};
        }
        return SchedulingTargetResolution{*defaultTitle, notFoundNotice(targetName, wanted, *defaultTitle)};
    }
    if (writableTitles.isEmpty()) {
        return SchedulingTargetError::noWritableTarget;
    }
    // The list is known to be non-empty here, which first() requires.
    const QString& first = writableTitles.first();
    if (!wanted.isEmpty()) {
        return SchedulingTargetResolution{first, notFoundNotice(targetName, wanted, first)};
    }
    return SchedulingTargetResolution{
        first, FailureTexts::reason(FailureText::schedulingDefaultNotWritable, {targetName, first})};
}

} // namespace SchedulingTargetResolver
