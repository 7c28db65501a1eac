/*
 * Turns a command and the user's input into concrete operations. plan validates the definition
 * first, then maps the steps in order, putting the input in place of "{query}" where the kind
 * allows it, and returns at the first error so that a partial list never leaves it. Its finished
 * list can go to sharedCommandPlan, which cuts it at the first key press or paste, and to
 * requiresAccessibility, which only inspects it.
 */
#include "Core/Workflow/WorkflowExecutionPlanner.h"

#include "Core/Graphemes.h"

#include <QDir>

namespace WorkflowExecutionPlanner {

namespace {

using Kind = WorkflowStep::Kind;
namespace Op = WorkflowExecutionOperation;

const QString placeholder = QStringLiteral("{query}");

QString substituted(const QString& value, const QString& input)
{
    // replace works in place, hence the copy. It fills every placeholder and does not scan
    // inserted text again: "{query}-{query}" with "a" gives "a-a", and an input that itself
    // contains "{query}" stays as typed.
    QString result = value;
    return result.replace(placeholder, input);
}

std::optional<QString> boundedText(const QString& value, const QString& input)
{
    QString text = substituted(value, input);
    // The limit applies to the text after substitution, counted in graphemes; exactly
    // maximumSubstitutedLength still passes.
    if (Graphemes::count(text) > maximumSubstitutedLength) {
        return std::nullopt;
    }
    return text;
}

} // namespace

QString encodeForAddress(const QString& input)
{
    // The input is encoded as UTF-8 bytes, so letters outside ASCII are escaped too: "é b&c"
    // becomes "%C3%A9%20b%26c". The result is plain ASCII, which makes fromLatin1 lossless.
    return QString::fromLatin1(QUrl::toPercentEncoding(input, QByteArrayLiteral("!$'()*,;:@/")));
}

PlanResult plan(const WorkflowDefinition& definition, const QString& query,
                const WorkflowValidator::ApplicationPredicate& isApplication)
{
    if (const auto invalid = WorkflowValidator::validate(definition, isApplication)) {
        return *invalid;
    }
    QList<WorkflowExecutionCommand> commands;
    for (const WorkflowStep& step : definition.steps) {
        switch (step.kind) {
        case Kind::openURL: {
            const QUrl url(substituted(step.value, encodeForAddress(query)), QUrl::TolerantMode);
            const QString scheme = url.scheme().toLower();
            // The scheme is tested on the finished address, because substitution can change what
            // the template looked like to the validator.
            if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
                return WorkflowValidationError::unsafeURL;
            }
            commands.append(Op::OpenURL{url});
            break;
        }
        case Kind::openApplication: {
            QString path = substituted(step.value, query);
            // Only "~" alone or a leading "~/" stands for the home folder: "~/x" becomes the home
            // path plus "/x", while "~name" is left as it is.
            if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/"))) {
                path = QDir::homePath() + path.mid(1);
            }
            commands.append(Op::OpenApplication{QUrl::fromLocalFile(path)});
            break;
        }
        case Kind::keyboardShortcut: {
            // Key and wait steps use their value as written; the input is not substituted into
            // them.
            const auto shortcut = WorkflowShortcut::parse(step.value, true);
            if (!shortcut) {
                return WorkflowValidationError::invalidShortcut;
            }
            commands.append(Op::SendShortcut{*shortcut});
            break;
        }
        case Kind::wait: {
            const auto seconds = WorkflowValidator::waitSeconds(step.value);
            if (!seconds) {
                return WorkflowValidationError::invalidDelay;
            }
            commands.append(Op::Wait{*seconds});
            break;
        }
        case Kind::copyText:
        case Kind::pasteText:
        case Kind::googleSearch:
        case Kind::saveAppleNote:
        case Kind::saveToNotion:
        case Kind::createReminder:
        case Kind::createCalendarEvent: {
            auto text = boundedText(step.value, query);
            if (!text) {
                return WorkflowValidationError::invalidTextTemplate;
            }
            if (step.kind == Kind::copyText) {
                commands.append(Op::CopyText{*text});
            } else if (step.kind == Kind::pasteText) {
                commands.append(Op::PasteText{*text});
            } else {
                // The five remaining kinds share one operation, which carries the kind so that the
                // launcher can tell them apart.
                commands.append(Op::BuiltIn{step.kind, *text});
            }
            break;
        }
        case Kind::runApprovedScript:
            // The input travels beside the path and is not substituted into it, so it cannot
            // change which script is named.
            commands.append(Op::RunApprovedScript{step.value, query});
            break;
        }
    }
    return commands;
}

// Copies operations until one would send keys. For open, wait, paste, copy the result is open,
// wait and a manual-paste copy, with stop {3, true}; the last copy is dropped.
SharedPlan sharedCommandPlan(const QList<WorkflowExecutionCommand>& commands)
{
    SharedPlan result;
    for (qsizetype i = 0; i < commands.size(); ++i) {
        const WorkflowExecutionCommand& command = commands[i];
        if (std::holds_alternative<Op::SendShortcut>(command)) {
            // i + 1 is the step number because plan makes exactly one operation per step. The key
            // press itself is not added, so the list ends with the operation before it.
            result.stop = SharedStop{int(i + 1), false};
            return result;
        }
        if (const auto* paste = std::get_if<Op::PasteText>(&command)) {
            result.commands.append(Op::CopyForManualPaste{paste->text});
            result.stop = SharedStop{int(i + 1), true};
            return result;
        }
        result.commands.append(command);
    }
    return result;
}

bool requiresAccessibility(const QList<WorkflowExecutionCommand>& commands)
{
    // CopyForManualPaste does not count, so a list cut by sharedCommandPlan gives false, as does
    // an empty one.
    return std::any_of(commands.begin(), commands.end(), [](const WorkflowExecutionCommand& command) {
        return std::holds_alternative<Op::SendShortcut>(command) ||
               std::holds_alternative<Op::PasteText>(command);
    });
}

} // namespace WorkflowExecutionPlanner
