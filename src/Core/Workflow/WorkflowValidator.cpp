/*
 * Checks a command definition against fixed limits and returns the first broken rule, or nothing
 * when it passes. The definition's own fields are checked first, then its steps in order, then the
 * sum of its waits. While going through the steps it tracks the time waited since something last
 * came to the front, because a bare key is accepted only after a pause. Reading a wait is shared:
 * waitNumber parses, and waitSeconds adds the range. The checks for credentials in addresses stand
 * apart from validate and pass an address to WebAddressRule.
 */
#include "Core/Workflow/WorkflowValidator.h"

#include "Core/GlobalShortcutPolicy.h"
#include "Core/Graphemes.h"
#include "Core/WebAddressRule.h"
#include "Core/Workflow/WorkflowShortcut.h"

#include <QLocale>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace WorkflowValidator {

namespace {

const QString placeholder = QStringLiteral("{query}");
constexpr qsizetype maximumPhraseLength = 40;

bool isLowerAlnum(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

// "^[a-z0-9][a-z0-9._-]{2,80}$"
bool isValidIdentifier(const QString& id)
{
    // One leading letter or digit plus 2 to 80 more characters gives the 3 to 81 here. The size is
    // tested first, so id[0] exists when it is read.
    if (id.size() < 3 || id.size() > 81 || !isLowerAlnum(id[0])) {
        return false;
    }
    for (QChar c : id) {
        if (!isLowerAlnum(c) && c != QLatin1Char('.') && c != QLatin1Char('_') && c != QLatin1Char('-')) {
            return false;
        }
    }
    return true;
}

// "^[a-zA-Z0-9_-]{1,24}$", untrimmed.
bool isValidKeyword(const QString& keyword)
{
    if (keyword.isEmpty() || keyword.size() > 24) {
        return false;
    }
    for (QChar c : keyword) {
        const bool ok = isLowerAlnum(c) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                        c == QLatin1Char('_') || c == QLatin1Char('-');
        if (!ok) {
            return false;
        }
    }
    return true;
}

bool isValidPhrase(const QString& phrase)
{
    // Blanks around the phrase do not count towards the 40, and a phrase of blanks has length 0
    // and is refused.
    const qsizetype length = Graphemes::count(phrase.trimmed());
    return length >= 1 && length <= maximumPhraseLength;
}

bool isWebAddress(const QString& value)
{
    // The placeholder is read as a plain word, so an address is judged roughly as it will look
    // once filled in. A value of just "{query}" becomes "test", which has no scheme and is
    // refused.
    QString tested = value;
    tested.replace(placeholder, QStringLiteral("test"));
    const QUrl url(tested, QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

bool isSafeScriptPath(const QString& value)
{
    if (value.startsWith(QLatin1Char('/')) || value.contains(placeholder)) {
        return false;
    }
    // Whole components are compared: "a/../b" is refused, while "a..b" is an ordinary name and
    // passes.
    const QStringList components = value.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return !components.contains(QStringLiteral(".."));
}

} // namespace

std::optional<double> waitNumber(const QString& value)
{
    // Digits are needed on at least one side of the point: "5", "5.", ".5" and "1e1" fit, "." and
    // "nan" do not.
    static const QRegularExpression number(
        QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    QString text = value;
    const QString separator = QLocale().decimalPoint();
    // The locale's separator is replaced only if it occurs once and there is no point. Under a
    // comma locale "0,5" becomes "0.5", while "1,000.5" and "1,2,3" stay as they are and fail the
    // pattern.
    if (separator != QStringLiteral(".") && !text.contains(QLatin1Char('.')) && text.count(separator) == 1) {
        text.replace(separator, QStringLiteral("."));
    }
    if (!number.match(text).hasMatch()) {
        return std::nullopt;
    }
    bool ok = false;
    // The text now uses a point whatever the user's locale, so it is read with the C locale. A
    // number too large for a double, such as "1e999", fits the pattern but is turned away below.
    const double seconds = QLocale::c().toDouble(text, &ok);
    if (!ok || !std::isfinite(seconds)) {
        return std::nullopt;
    }
    return seconds;
}

std::optional<double> waitSeconds(const QString& value)
{
    const auto seconds = waitNumber(value);
    // Both ends are allowed: 0 and 10 pass, 10.5 does not.
    if (!seconds || *seconds < 0 || *seconds > maximumWaitSeconds) {
        return std::nullopt;
    }
    return seconds;
}

std::optional<WorkflowValidationError> validate(const WorkflowDefinition& definition,
                                                const ApplicationPredicate& isApplication)
{
    using Error = WorkflowValidationError;
    using Kind = WorkflowStep::Kind;

    if (definition.schemaVersion < 1 || definition.schemaVersion > WorkflowDefinition::currentSchemaVersion) {
        return Error::unsupportedSchemaVersion(definition.schemaVersion);
    }
    if (!isValidIdentifier(definition.id)) {
        return Error::invalidIdentifier;
    }
    if (definition.name.trimmed().isEmpty()) {
        return Error::emptyName;
    }
    if (definition.steps.isEmpty()) {
        return Error::noSteps;
    }
    if (definition.steps.size() > maximumSteps) {
        return Error::tooManySteps;
    }
    for (const QString& keyword : definition.keywords) {
        if (!isValidKeyword(keyword)) {
            return Error::invalidKeyword;
        }
    }
    // Both phrase lists follow the same rule and report the same error.
    for (const QStringList* phrases : {&definition.triggerPhrases, &definition.removablePhrases}) {
        for (const QString& phrase : *phrases) {
            if (!isValidPhrase(phrase)) {
                return Error::invalidTriggerPhrase;
            }
        }
    }
    if (definition.globalShortcut && !GlobalShortcutPolicy::parseUsable(definition.globalShortcut)) {
        return Error::invalidShortcut;
    }

    // anchorSeen tells that an address, an application or a key step has come before. Without it,
    // waits at the start of a command would count as a pause after something that was never
    // opened.
    bool anchorSeen = false;
    double waitedSinceAnchor = 0;
    double totalWait = 0;
    for (const WorkflowStep& step : definition.steps) {
        // There is no default case: a kind without a case of its own would pass unchecked, so a
        // new kind needs its rule added here.
        switch (step.kind) {
        case Kind::openURL:
            if (!isWebAddress(step.value)) {
                return Error::unsafeURL;
            }
            anchorSeen = true;
            waitedSinceAnchor = 0;
            break;
        case Kind::openApplication:
            // The predicate is tested for being set before it is called, since calling an empty
            // std::function throws. Without a predicate, a command that opens an application is
            // refused.
            if (step.value.contains(placeholder) || !isApplication || !isApplication(step.value)) {
                return Error::unsafeApplicationPath;
            }
            anchorSeen = true;
            waitedSinceAnchor = 0;
            break;
        case Kind::keyboardShortcut: {
            const auto shortcut = WorkflowShortcut::parse(step.value, true);
            if (!shortcut) {
                return Error::invalidShortcut;
            }
            const bool bareKey =
                shortcut->modifiers.isEmpty() && !WorkflowShortcut::specialKeys().contains(shortcut->key);
            // After an application is opened, a bare key passes with a wait of 0.3 and is refused
            // with 0.2. As the first step it is refused however long the waits before it.
            // Shortcuts with a modifier and special keys skip this test.
            if (bareKey && !(anchorSeen && waitedSinceAnchor >= bareKeySettleSeconds)) {
                return Error::invalidShortcut;
            }
            // A key step restarts the pause, so a second bare key right after the first is refused
            // until another 0.3 seconds are waited.
            anchorSeen = true;
            waitedSinceAnchor = 0;
            break;
        }
        case Kind::wait: {
            const auto seconds = waitSeconds(step.value);
            if (!seconds) {
                return Error::invalidDelay;
            }
            totalWait += *seconds;
            waitedSinceAnchor += *seconds;
            break;
        }
        case Kind::copyText:
        case Kind::pasteText:
        case Kind::googleSearch:
        case Kind::saveAppleNote:
        case Kind::saveToNotion:
        case Kind::createReminder:
        case Kind::createCalendarEvent:
            // The template is measured as written, with its placeholder, not with the text that
            // later replaces it.
            if (Graphemes::count(step.value) > maximumTemplateLength) {
                return Error::invalidTextTemplate;
            }
            break;
        case Kind::runApprovedScript:
            if (!isSafeScriptPath(step.value)) {
                return Error::unsafeScriptPath;
            }
            break;
        }
    }
    // Three waits of 10 reach exactly 30 and pass; a fourth exceeds it. Being tested after the
    // loop, this is reported only when no step has broken a rule of its own.
    if (totalWait > maximumTotalWaitSeconds) {
        return Error::excessiveTotalDelay;
    }
    return std::nullopt;
}

bool opensAddressWithCredentials(const WorkflowDefinition& definition)
{
    return std::any_of(definition.steps.cbegin(), definition.steps.cend(),
                       [](const WorkflowStep& step) { return opensAddressWithCredentials(step); });
}

namespace {

// Whether an "open URL" step's address, its placeholder read as a word, passes `judge`.
bool validatorStepAddressJudged(const WorkflowStep& step, bool (*judge)(const QString&))
{
    // Other kinds of step answer false without their value being looked at.
    if (step.kind != WorkflowStep::Kind::openURL) {
        return false;
    }
    QString tested = step.value;
    tested.replace(placeholder, QStringLiteral("test"));
    return judge(tested);
}

} // namespace

bool opensAddressWithCredentials(const WorkflowStep& step)
{
    return validatorStepAddressJudged(step, WebAddressRule::carriesCredentials);
}

bool mayOpenAddressWithCredentials(const WorkflowStep& step)
{
    return validatorStepAddressJudged(step, WebAddressRule::mayCarryCredentials);
}

bool mayOpenAddressWithCredentialsBeingTyped(const WorkflowStep& step)
{
    return validatorStepAddressJudged(step, WebAddressRule::mayCarryCredentialsBeingTyped);
}

} // namespace WorkflowValidator
