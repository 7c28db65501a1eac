/*
 * Describes a user's quick command and the text forms of the enumerations it uses. A rule combines
 * where its keyword stands, what it does with the text, and the optional details some actions
 * need, such as a URL template, an application target or a workflow. The tables pair each case
 * with its stored spelling, and the toRaw and fromRaw overloads below read them in either
 * direction. Changing a spelling makes text saved under the old one read as absent.
 */
#pragma once

#include "Models/AppPromptTarget.h"
#include "Models/RawEnum.h"

#include <QString>
#include <QUuid>

#include <optional>

// A keyword typed before or after a text (or, for fallback rules, no keyword at all) that does
// something with the text: search, open an address, save a note, run a command, relay it.
struct QuickCommandRule {
    enum class Placement { prefix, suffix, fallback };
    enum class ActionKind {
        memo,
        google,
        localAI, // retired; the store drops such rules while loading
        web,
        copy,
        reminder,
        calendar,
        workflow,
        openApplication,
        sendToApplication,
        aiSearch,
    };

    // Null in a default-constructed rule, so whoever creates a rule has to assign an id.
    QUuid id;
    QString name;
    QString keyword;
    // The defaults describe an enabled fallback rule: it needs no keyword and hands the text to a
    // Google search.
    Placement placement = Placement::fallback;
    ActionKind action = ActionKind::google;
    QString urlTemplate;
    std::optional<AppPromptTarget> appTarget;
    std::optional<QString> workflowID;
    bool isEnabled = true;
    qint64 order = 0;

    // Compares every field, so two rules that differ just in order or isEnabled count as
    // different.
    bool operator==(const QuickCommandRule&) const = default;
};

// The size must equal the number of rows. Extra rows fail to compile, but missing ones leave
// zeroed pairs holding the first case and a null text, and an empty string would then read as that
// first case.
inline constexpr RawTable<AppPromptTarget::Preset, 7> kAppPromptPresetRaw{{
    {AppPromptTarget::Preset::chatGPT, "chatGPT"},
    {AppPromptTarget::Preset::codex, "codex"},
    {AppPromptTarget::Preset::codexNewTask, "codexNewTask"},
    {AppPromptTarget::Preset::chatGPTWeb, "chatGPTWeb"},
    {AppPromptTarget::Preset::notionAI, "notionAI"},
    {AppPromptTarget::Preset::notionSearch, "notionSearch"},
    {AppPromptTarget::Preset::custom, "custom"},
}};

inline constexpr RawTable<AppPromptTarget::SubmissionPolicy, 3> kSubmissionPolicyRaw{{
    {AppPromptTarget::SubmissionPolicy::askEveryTime, "askEveryTime"},
    {AppPromptTarget::SubmissionPolicy::pasteOnly, "pasteOnly"},
    {AppPromptTarget::SubmissionPolicy::sendAutomatically, "sendAutomatically"},
}};

inline constexpr RawTable<QuickCommandRule::Placement, 3> kQuickCommandPlacementRaw{{
    {QuickCommandRule::Placement::prefix, "prefix"},
    {QuickCommandRule::Placement::suffix, "suffix"},
    {QuickCommandRule::Placement::fallback, "fallback"},
}};

// The retired localAI keeps its row so that stored text naming it still reads as a case and such a
// rule can be recognised, rather than looking like an unknown action.
inline constexpr RawTable<QuickCommandRule::ActionKind, 11> kQuickCommandActionRaw{{
    {QuickCommandRule::ActionKind::memo, "memo"},
    {QuickCommandRule::ActionKind::google, "google"},
    {QuickCommandRule::ActionKind::localAI, "localAI"},
    {QuickCommandRule::ActionKind::web, "web"},
    {QuickCommandRule::ActionKind::copy, "copy"},
    {QuickCommandRule::ActionKind::reminder, "reminder"},
    {QuickCommandRule::ActionKind::calendar, "calendar"},
    {QuickCommandRule::ActionKind::workflow, "workflow"},
    {QuickCommandRule::ActionKind::openApplication, "openApplication"},
    {QuickCommandRule::ActionKind::sendToApplication, "sendToApplication"},
    {QuickCommandRule::ActionKind::aiSearch, "aiSearch"},
}};

inline QString toRaw(AppPromptTarget::Preset value)
{
    return rawValueIn(kAppPromptPresetRaw, value);
}
inline QString toRaw(AppPromptTarget::SubmissionPolicy value)
{
    return rawValueIn(kSubmissionPolicyRaw, value);
}
inline QString toRaw(QuickCommandRule::Placement value)
{
    return rawValueIn(kQuickCommandPlacementRaw, value);
}
inline QString toRaw(QuickCommandRule::ActionKind value)
{
    return rawValueIn(kQuickCommandActionRaw, value);
}

// The general fromRaw template is declared without a body, so an enumeration that lacks its own
// specialisation fails at link time instead of returning a wrong value.
template <> inline std::optional<AppPromptTarget::Preset> fromRaw<AppPromptTarget::Preset>(const QString& raw)
{
    return caseForRaw(kAppPromptPresetRaw, raw);
}
template <>
inline std::optional<AppPromptTarget::SubmissionPolicy>
fromRaw<AppPromptTarget::SubmissionPolicy>(const QString& raw)
{
    return caseForRaw(kSubmissionPolicyRaw, raw);
}
template <>
inline std::optional<QuickCommandRule::Placement> fromRaw<QuickCommandRule::Placement>(const QString& raw)
{
    return caseForRaw(kQuickCommandPlacementRaw, raw);
}
template <>
inline std::optional<QuickCommandRule::ActionKind> fromRaw<QuickCommandRule::ActionKind>(const QString& raw)
{
    return caseForRaw(kQuickCommandActionRaw, raw);
}
