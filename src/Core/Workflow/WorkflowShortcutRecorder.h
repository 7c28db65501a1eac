#pragma once

#include "Core/Workflow/WorkflowShortcut.h"

#include <QHash>
#include <QString>

#include <optional>

// Turns a captured key event into the canonical text, and any canonical text into the symbol form
// shown to the user ("⌘⇧K").
namespace WorkflowShortcutRecorder {

// Key codes recorded by name whatever the characters say.
const QHash<quint16, QString>& specialKeyNames();
// Key names shown as a sign rather than upper-cased.
const QHash<QString, QString>& displayKeyNames();
QString modifierSign(WorkflowShortcut::Modifier modifier);

// The symbol form; a text that does not parse comes back unchanged.
QString displayText(const QString& text);

// The canonical text of a captured combination, or absent when it cannot be recorded: a bare
// letter or digit, punctuation (typed by name instead), or a key without a usable character.
std::optional<QString> canonicalValue(quint16 keyCode,
                                      const std::optional<QString>& charactersIgnoringModifiers,
                                      const QList<WorkflowShortcut::Modifier>& modifiers);

} // namespace WorkflowShortcutRecorder
