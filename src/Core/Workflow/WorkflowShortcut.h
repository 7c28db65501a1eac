#pragma once

#include "Models/RawEnum.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <array>
#include <optional>

// A key combination in the program's one notation: modifier words and a key name joined by plus
// signs ("command+shift+k"). Modifier names and key codes are the macOS ones; the platform layer
// translates them where keys are grabbed or sent.
struct WorkflowShortcut {
    // Case order is the canonical order of modifiers in every text form.
    enum class Modifier { command, control, option, shift };

    QList<Modifier> modifiers; // each at most once, in canonical order
    QString key;               // lower case, exactly as in the key table ("esc" stays "esc")
    quint16 keyCode = 0;       // macOS virtual key code

    // Every malformed text (empty, unknown key, repeated or unknown modifier word, a bare ordinary
    // key while bare keys are refused) gives absent; callers report it as `invalidShortcut`.
    static std::optional<WorkflowShortcut> parse(const QString& text, bool allowUnmodified);

    QString canonicalValue() const;

    static std::array<Modifier, 4> allModifiers();
    // The 59 key names and their codes.
    static const QHash<QString, quint16>& keyCodes();
    // Keys that may stand without a modifier.
    static const QSet<QString>& specialKeys();

    bool operator==(const WorkflowShortcut&) const = default;
};

inline constexpr RawTable<WorkflowShortcut::Modifier, 4> kWorkflowShortcutModifierRaw{{
    {WorkflowShortcut::Modifier::command, "command"},
    {WorkflowShortcut::Modifier::control, "control"},
    {WorkflowShortcut::Modifier::option, "option"},
    {WorkflowShortcut::Modifier::shift, "shift"},
}};

inline QString toRaw(WorkflowShortcut::Modifier modifier)
{
    return rawValueIn(kWorkflowShortcutModifierRaw, modifier);
}
template <>
inline std::optional<WorkflowShortcut::Modifier> fromRaw<WorkflowShortcut::Modifier>(const QString& raw)
{
    return caseForRaw(kWorkflowShortcutModifierRaw, raw);
}
