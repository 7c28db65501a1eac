#pragma once

#include "Models/FailureReason.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

struct SchedulingTargetResolution {
    QString title;
    std::optional<FailureReason> notice; // said when the item lands somewhere the user did not ask for
    bool operator==(const SchedulingTargetResolution&) const = default;
};

enum class SchedulingTargetError { noWritableTarget };

// Chooses the calendar or list that receives a saved item, from titles alone: the requested one
// when it can be written to, else the default, else the first writable one.
namespace SchedulingTargetResolver {
std::variant<SchedulingTargetResolution, SchedulingTargetError>
resolve(const QString& requested, const QStringList& writableTitles,
        const std::optional<QString>& defaultTitle, const FailureReason& targetName);
} // namespace SchedulingTargetResolver
