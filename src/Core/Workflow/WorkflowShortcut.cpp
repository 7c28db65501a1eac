/*
 * Reads a typed key combination into modifiers, a key name and a key code, and writes it back in
 * one fixed spelling. parse rewrites glyphs and abbreviations to full words, splits at the plus
 * signs, checks the last piece against keyCodes and the others against the modifier names, then
 * sorts the modifiers. canonicalValue relies on that sort, so "shift+cmd+k" and "⌘⇧K" both come
 * out as "command+shift+k".
 */
#include "Core/Workflow/WorkflowShortcut.h"

#include <QHash>

#include <algorithm>

std::array<WorkflowShortcut::Modifier, 4> WorkflowShortcut::allModifiers()
{
    return allCasesIn(kWorkflowShortcutModifierRaw);
}

const QHash<QString, quint16>& WorkflowShortcut::keyCodes()
{
    // US ANSI virtual key codes; "enter" is the main Return key and "delete" the backward delete.
    static const QHash<QString, quint16> table{
        {"a", 0},          {"s", 1},          {"d", 2},
        {"f", 3},          {"h", 4},          {"g", 5},
        {"z", 6},          {"x", 7},          {"c", 8},
        {"v", 9},          {"b", 11},         {"q", 12},
        {"w", 13},         {"e", 14},         {"r", 15},
        {"y", 16},         {"t", 17},         {"1", 18},
        {"2", 19},         {"3", 20},         {"4", 21},
        {"6", 22},         {"5", 23},         {"equal", 24},
        {"9", 25},         {"7", 26},         {"minus", 27},
        {"8", 28},         {"0", 29},         {"right-bracket", 30},
        {"o", 31},         {"u", 32},         {"left-bracket", 33},
        {"i", 34},         {"p", 35},         {"return", 36},
        {"enter", 36},     {"l", 37},         {"j", 38},
        {"quote", 39},     {"k", 40},         {"semicolon", 41},
        {"backslash", 42}, {"comma", 43},     {"slash", 44},
        {"n", 45},         {"m", 46},         {"period", 47},
        {"tab", 48},       {"space", 49},     {"grave", 50},
        {"delete", 51},    {"backspace", 51}, {"escape", 53},
        {"esc", 53},       {"left", 123},     {"right", 124},
        {"down", 125},     {"up", 126},
    };
    return table;
}

const QSet<QString>& WorkflowShortcut::specialKeys()
{
    // Both spellings of a key are listed, since parse looks the key up as typed and does not turn
    // "esc" into "escape".
    static const QSet<QString> keys{"return", "enter",     "tab",  "space", "escape", "esc",
                                    "delete", "backspace", "left", "right", "up",     "down"};
    return keys;
}

std::optional<WorkflowShortcut> WorkflowShortcut::parse(const QString& text, bool allowUnmodified)
{
    QString spelled = text.toLower();
    // Glyphs first, so "⌘⇧k" becomes "command+shift+k"; only these abbreviations are understood.
    static const std::pair<const char*, const char*> replacements[] = {
        {"⌘", "command+"},  {"⌃", "control+"},   {"⌥", "option+"},  {"⇧", "shift+"},
        {"cmd", "command"}, {"ctrl", "control"}, {"alt", "option"}, {" ", ""},
    };
    for (const auto& [from, to] : replacements) {
        spelled.replace(QString::fromUtf8(from), QString::fromUtf8(to));
    }
    // Dropping empty pieces lets "⌘+k", which has become "command++k", give the same two pieces as
    // "⌘k".
    const QStringList pieces = spelled.split(QLatin1Char('+'), Qt::SkipEmptyParts);
    if (pieces.isEmpty()) {
        return std::nullopt;
    }
    WorkflowShortcut shortcut;
    shortcut.key = pieces.last();
    // The key must come last: "k+command" fails here because "command" is not in the key table.
    const auto code = keyCodes().constFind(shortcut.key);
    if (code == keyCodes().constEnd()) {
        return std::nullopt;
    }
    shortcut.keyCode = *code;
    // The bound leaves out the last piece, so a lone key such as "tab" passes through with no
    // modifiers.
    for (qsizetype i = 0; i + 1 < pieces.size(); ++i) {
        const auto modifier = fromRaw<Modifier>(pieces[i]);
        if (!modifier || shortcut.modifiers.contains(*modifier)) {
            return std::nullopt;
        }
        shortcut.modifiers.append(*modifier);
    }
    // Sorting by enum value makes equal combinations compare equal whatever order was typed.
    std::sort(shortcut.modifiers.begin(), shortcut.modifiers.end());
    // "k" is refused here unless allowUnmodified is set, while "shift+k" and "tab" pass.
    if (shortcut.modifiers.isEmpty() && !specialKeys().contains(shortcut.key) && !allowUnmodified) {
        return std::nullopt;
    }
    return shortcut;
}

QString WorkflowShortcut::canonicalValue() const
{
    QStringList parts;
    for (Modifier modifier : modifiers) {
        parts.append(toRaw(modifier));
    }
    parts.append(key);
    return parts.join(QLatin1Char('+'));
}
