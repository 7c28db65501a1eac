#include "Core/SchedulingTargetResolver.h"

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
    if (!wanted.isEmpty() && writableTitles.contains(wanted)) {
        return SchedulingTargetResolution{wanted, std::nullopt};
    }
    if (defaultTitle && writableTitles.contains(*defaultTitle)) {
        if (wanted.isEmpty()) {
            return SchedulingTargetResolution{*defaultTitle, std::nullopt};
        }
        return SchedulingTargetResolution{*defaultTitle, notFoundNotice(targetName, wanted, *defaultTitle)};
    }
    if (writableTitles.isEmpty()) {
        return SchedulingTargetError::noWritableTarget;
    }
    const QString& first = writableTitles.first();
    if (!wanted.isEmpty()) {
        return SchedulingTargetResolution{first, notFoundNotice(targetName, wanted, first)};
    }
    return SchedulingTargetResolution{
        first, FailureTexts::reason(FailureText::schedulingDefaultNotWritable, {targetName, first})};
}

} // namespace SchedulingTargetResolver
