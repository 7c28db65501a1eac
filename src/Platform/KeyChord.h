#pragma once

#include <QFlags>
#include <QString>
#include <QStringList>

#include <optional>

// A key combination as the program stores it: a macOS virtual key code (Space = 49, V = 9) and the
// macOS modifier names. The Linux backends translate it at the edge, so stored shortcuts stay portable
// and the logic above them keeps the given tables.
enum class MacModifier : unsigned {
    command = 0x1,
    option = 0x2,
    control = 0x4,
    shift = 0x8,
};
Q_DECLARE_FLAGS(MacModifiers, MacModifier)
Q_DECLARE_OPERATORS_FOR_FLAGS(MacModifiers)

struct KeyChord {
    int keyCode = 0; // macOS virtual key code
    MacModifiers modifiers;

    friend bool operator==(const KeyChord&, const KeyChord&) = default;
};

// "command", "option", "control", "shift" (exact, lower-case); anything else is no modifier.
inline std::optional<MacModifier> macModifierNamed(const QString& name)
{
    if (name == QLatin1String("command")) {
        return MacModifier::command;
    }
    if (name == QLatin1String("option")) {
        return MacModifier::option;
    }
    if (name == QLatin1String("control")) {
        return MacModifier::control;
    }
    if (name == QLatin1String("shift")) {
        return MacModifier::shift;
    }
    return std::nullopt;
}

// All names must be known; an unknown one gives no value rather than a silently weaker chord.
inline std::optional<MacModifiers> macModifiersNamed(const QStringList& names)
{
    MacModifiers result;
    for (const QString& name : names) {
        const std::optional<MacModifier> modifier = macModifierNamed(name);
        if (!modifier) {
            return std::nullopt;
        }
        result |= *modifier;
    }
    return result;
}

// The few key codes the program itself sends or grabs.
namespace MacKeyCode {
inline constexpr int v = 9;
inline constexpr int returnKey = 36;
inline constexpr int space = 49;
} // namespace MacKeyCode
