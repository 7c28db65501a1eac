#pragma once

#include "Models/AppLanguage.h"
#include "Models/RawEnum.h"

#include <QString>
#include <QUrl>

#include <optional>

// The three permissions the scheduling features speak about.
enum class SchedulingPermissionKind { calendar, reminders, notes };

inline constexpr RawTable<SchedulingPermissionKind, 3> kSchedulingPermissionKindRaw{{
    {SchedulingPermissionKind::calendar, "calendar"},
    {SchedulingPermissionKind::reminders, "reminders"},
    {SchedulingPermissionKind::notes, "notes"},
}};

inline QString toRaw(SchedulingPermissionKind kind)
{
    return rawValueIn(kSchedulingPermissionKindRaw, kind);
}
template <>
inline std::optional<SchedulingPermissionKind> fromRaw<SchedulingPermissionKind>(const QString& raw)
{
    return caseForRaw(kSchedulingPermissionKindRaw, raw);
}

enum class SchedulingPermissionState { notDetermined, granted, writeOnly, denied, restricted, unknown };

namespace SchedulingPermissionStates {
// The case name, as diagnostics print it.
QString name(SchedulingPermissionState state);
} // namespace SchedulingPermissionStates

namespace SchedulingPermissionKinds {
// The address of the kind's privacy pane in the system settings the texts name.
QUrl systemSettingsURL(SchedulingPermissionKind kind);
// "カレンダー", "リマインダー", "メモ".
QString label(SchedulingPermissionKind kind, AppLanguage language = AppLanguage::japanese);
} // namespace SchedulingPermissionKinds

// A ready-made piece of guidance about one permission in one state.
struct SchedulingPermissionGuidance {
    struct Action {
        enum class Kind { openSystemSettings, none, request };
        Kind kind = Kind::none;
        QUrl url; // only for openSystemSettings
        bool operator==(const Action&) const = default;
    };

    SchedulingPermissionKind kind = SchedulingPermissionKind::calendar;
    SchedulingPermissionState state = SchedulingPermissionState::unknown;
    QString statusLabel;
    std::optional<QString> message;
    Action action;
    std::optional<QString> actionTitle;
    bool canAttemptSave = true;

    bool operator==(const SchedulingPermissionGuidance&) const = default;
};

namespace SchedulingPermissionPolicy {
// Texts in the interface language (Japanese unless told).
SchedulingPermissionGuidance guidance(SchedulingPermissionKind kind, SchedulingPermissionState state,
                                      AppLanguage language = AppLanguage::japanese);
} // namespace SchedulingPermissionPolicy
