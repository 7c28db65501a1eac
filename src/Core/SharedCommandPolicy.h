#pragma once

#include "Models/AppLanguage.h"
#include "Models/WorkflowDefinition.h"
#include "Models/WorkflowTransferError.h"

#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

// The stricter rules for commands that came from somebody else's shared file: no scripts, no keys
// or text typed into a terminal or a developer tool with a built-in terminal, nothing typed before
// the receiving application or page is opened, and only a short list of keys. Also writes every
// text the user sees about those rules. Stateless.
namespace SharedCommandPolicy {

struct Violation {
    enum Kind { script, commandCapableDestination, untargetedInput, shortcutNotAllowed };
    Kind kind = script;
    int step = 0;     // 1-based
    QString shortcut; // for shortcutNotAllowed: the step's value as written

    bool operator==(const Violation&) const = default;
};

struct Review {
    QString summary;
    QString fullText;
};

// Answers whether the desktop entry at a path says it is a terminal (its Categories name
// TerminalEmulator). Handed in so that this policy reads no files; absent means only the name
// tables below decide.
using TerminalEntryTest = std::function<bool(const QString& path)>;

// Lower-case application names, as taken from a path by `applicationName`.
const QSet<QString>& terminalApplicationNames();
const QSet<QString>& integratedTerminalApplicationNames();
// Canonical key texts a shared command may press.
const QSet<QString>& sharedAllowedShortcuts();

// The last path component without its extension, lower-cased ("org.gnome.Terminal.desktop" gives
// "org.gnome.terminal").
QString applicationName(const QString& path);
bool isCommandCapableApplication(const QString& path, const TerminalEntryTest& isTerminalEntry = {});

QList<Violation> violations(const WorkflowDefinition& definition,
                            const TerminalEntryTest& isTerminalEntry = {});
std::optional<WorkflowTransferError> importRejection(const WorkflowDefinition& definition,
                                                     const TerminalEntryTest& isTerminalEntry = {});
QString blockedRunDetail(const Violation& violation, AppLanguage language);

// SHA-256 of the steps alone, as compact JSON with sorted keys and escaped slashes; 64 lower-case
// hexadecimal digits. Renaming a command keeps its digest; changing any step changes it.
QString approvalDigest(const WorkflowDefinition& definition);
// The exact bytes the digest is taken over.
QByteArray approvalDigestInput(const WorkflowDefinition& definition);

Review review(const WorkflowDefinition& definition, AppLanguage language);
QStringList reviewLines(const WorkflowDefinition& definition, AppLanguage language);
// Invisible and direction-changing characters written as ⟨U+XXXX⟩, so a review cannot hide them.
QString visible(const QString& text);
QString stoppedBeforeInputMessage(int step, bool copiedText, AppLanguage language);
bool sendsInputToTerminal(const WorkflowDefinition& definition,
                          const TerminalEntryTest& isTerminalEntry = {});

} // namespace SharedCommandPolicy
