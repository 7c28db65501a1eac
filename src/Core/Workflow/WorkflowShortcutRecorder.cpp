/*
 * Both conversions here pass through `WorkflowShortcut::parse`, so a combination is recorded, or
 * drawn in symbols, only if it parses. Recording picks a key name by key code first and by
 * character second, then joins it to the modifiers. Display goes the other way, from parsed
 * modifiers and key to signs. The two lookup tables are constant, so no call depends on an earlier
 * one.
 */
#include "Core/Workflow/WorkflowShortcutRecorder.h"

namespace WorkflowShortcutRecorder {

const QHash<quint16, QString>& specialKeyNames()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QHash<quint16, QString> table{
        {36, "return"}, {48, "tab"},    {49, "space"}, {51, "delete"}, {53, "escape"},
        {123, "left"},  {124, "right"}, {125, "down"}, {126, "up"},
    };
    return table;
}

const QHash<QString, QString>& displayKeyNames()
{
    // A key missing here is shown upper-cased, so without its entry "minus" would read "MINUS".
    static const QHash<QString, QString> table{
        {"return", "↩"},    {"enter", "↩"},     {"tab", "⇥"},          {"space", "Space"},
        {"delete", "⌫"},    {"backspace", "⌫"}, {"escape", "Esc"},     {"esc", "Esc"},
        {"left", "←"},      {"right", "→"},     {"up", "↑"},           {"down", "↓"},
        {"minus", "-"},     {"equal", "="},     {"left-bracket", "["}, {"right-bracket", "]"},
        {"semicolon", ";"}, {"quote", "'"},     {"backslash", "\\"},   {"comma", ","},
        {"slash", "/"},     {"period", "."},    {"grave", "`"},
    };
    return table;
}

QString modifierSign(WorkflowShortcut::Modifier modifier)
{
    switch (modifier) {
    case WorkflowShortcut::Modifier::command:
        return QStringLiteral("⌘");
    case WorkflowShortcut::Modifier::control:
        return QStringLiteral("⌃");
    case WorkflowShortcut::Modifier::option:
        return QStringLiteral("⌥");
    case WorkflowShortcut::Modifier::shift:
        return QStringLiteral("⇧");
    }
    return {};
}

QString displayText(const QString& text)
{
    const auto shortcut = WorkflowShortcut::parse(text, true);
    if (!shortcut) {
        return text;
    }
    QString shown;
    for (WorkflowShortcut::Modifier modifier : shortcut->modifiers) {
        shown += modifierSign(modifier);
    }
    // The signs keep the order of the parsed modifiers; a key "k" has no entry and becomes "K",
    // while "left" becomes "←".
    return shown + displayKeyNames().value(shortcut->key, shortcut->key.toUpper());
}

std::optional<QString> canonicalValue(quint16 keyCode,
                                      const std::optional<QString>& charactersIgnoringModifiers,
                                      const QList<WorkflowShortcut::Modifier>& modifiers)
{
    // No name in the table is empty, so an empty result means the code is not listed.
    QString key = specialKeyNames().value(keyCode);
    if (key.isEmpty()) {
        // Absent characters become an empty string, which the length test below refuses.
        key = charactersIgnoringModifiers.value_or(QString()).toLower().trimmed();
        // The size is tested first because `key[0]` needs a character; only ASCII passes, so "é"
        // is refused.
        const bool letterOrDigit =
            key.size() == 1 && ((key[0] >= QLatin1Char('a') && key[0] <= QLatin1Char('z')) ||
                                (key[0] >= QLatin1Char('0') && key[0] <= QLatin1Char('9')));
        if (!letterOrDigit) {
            return std::nullopt;
        }
    }
    QStringList parts;
    for (WorkflowShortcut::Modifier modifier : modifiers) {
        parts.append(toRaw(modifier));
    }
    parts.append(key);
    // The key comes last, after the modifiers in the caller's order.
    const auto parsed = WorkflowShortcut::parse(parts.join(QLatin1Char('+')), false);
    if (!parsed) {
        return std::nullopt;
    }
    return parsed->canonicalValue();
}

} // namespace WorkflowShortcutRecorder
