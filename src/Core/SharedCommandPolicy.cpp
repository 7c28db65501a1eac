#include "Core/SharedCommandPolicy.h"

#include "Models/InterfaceText.h"

#include "Core/QuorlinJson.h"
#include "Core/Workflow/WorkflowShortcut.h"
#include "Core/Workflow/WorkflowShortcutRecorder.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

namespace SharedCommandPolicy {

namespace {

using Kind = WorkflowStep::Kind;

const QString placeholder = QStringLiteral("{query}");

QSet<QString> setOf(std::initializer_list<const char*> names)
{
    QSet<QString> set;
    for (const char* name : names) {
        set.insert(QString::fromUtf8(name));
    }
    return set;
}

// Desktop-file ids of Linux terminals and of editors with a terminal inside, for entries that do
// not declare the TerminalEmulator category themselves.
const QSet<QString>& linuxCommandCapableNames()
{
    static const QSet<QString> names = setOf({
        "gnome-terminal",
        "org.gnome.terminal",
        "org.gnome.console",
        "kgx",
        "org.gnome.ptyxis",
        "ptyxis",
        "konsole",
        "org.kde.konsole",
        "yakuake",
        "org.kde.yakuake",
        "xterm",
        "uxterm",
        "lxterm",
        "debian-xterm",
        "debian-uxterm",
        "rxvt",
        "urxvt",
        "rxvt-unicode",
        "xfce4-terminal",
        "lxterminal",
        "mate-terminal",
        "qterminal",
        "terminator",
        "tilix",
        "com.gexperts.tilix",
        "guake",
        "tilda",
        "terminology",
        "foot",
        "footclient",
        "st",
        "sakura",
        "cool-retro-term",
        "deepin-terminal",
        "io.elementary.terminal",
        "org.wezfurlong.wezterm",
        "com.mitchellh.ghostty",
        "blackbox",
        "com.raggesilver.blackbox",
        "contour",
        "code-oss",
        "code-insiders",
        "codium",
        "com.visualstudio.code",
        "com.vscodium.codium",
        "dev.zed.zed",
        "emacs",
        "emacsclient",
        "gvim",
        "vim",
        "nvim",
        "kate",
        "org.kde.kate",
        "geany",
        "org.geany.geany",
        "android-studio",
        "org.gnome.builder",
    });
    return names;
}

bool isSubmitKey(const QString& value)
{
    const auto shortcut = WorkflowShortcut::parse(value, true);
    return shortcut && (shortcut->key == QLatin1String("return") || shortcut->key == QLatin1String("enter"));
}

bool isHiddenScalar(char32_t c)
{
    return (c <= 0x1F && c != 0x09 && c != 0x0A && c != 0x0D) || (c >= 0x7F && c <= 0x9F) ||
           (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x2064) ||
           (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF;
}

QString indented(const QString& text)
{
    QString result = visible(text);
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    result.replace(QLatin1Char('\n'), QStringLiteral("\n      "));
    return result;
}

QString describe(const WorkflowStep& step, AppLanguage language)
{
    switch (step.kind) {
    case Kind::copyText:
    case Kind::pasteText:
        if (step.value == placeholder) {
            return language.text(UiText::reviewTheTextYouType);
        }
        return QStringLiteral("「") + indented(step.value) + QStringLiteral("」");
    case Kind::keyboardShortcut:
        if (isSubmitKey(step.value)) {
            return step.value + language.text(UiText::reviewSubmitKeyMark);
        }
        return indented(step.value);
    case Kind::wait:
        return step.value + language.text(UiText::reviewSecondsSuffix);
    default:
        return indented(step.value);
    }
}

struct SubmitKey {
    int step;
    QString symbol;
};

QList<SubmitKey> submissionKeySteps(const WorkflowDefinition& definition)
{
    QList<SubmitKey> keys;
    for (qsizetype i = 0; i < definition.steps.size(); ++i) {
        const WorkflowStep& step = definition.steps[i];
        if (step.kind != Kind::keyboardShortcut || !isSubmitKey(step.value)) {
            continue;
        }
        const auto shortcut = WorkflowShortcut::parse(step.value, true);
        keys.append({int(i + 1), WorkflowShortcutRecorder::displayText(shortcut->canonicalValue())});
    }
    return keys;
}

} // namespace

const QSet<QString>& terminalApplicationNames()
{
    static const QSet<QString> names =
        setOf({"terminal", "iterm", "iterm2", "warp", "ghostty", "kitty", "alacritty", "wezterm", "hyper",
               "tabby", "rio", "termius", "script editor", "automator", "shortcuts"});
    return names;
}

const QSet<QString>& integratedTerminalApplicationNames()
{
    static const QSet<QString> names = setOf({
        "visual studio code",
        "visual studio code - insiders",
        "code",
        "vscodium",
        "cursor",
        "windsurf",
        "zed",
        "xcode",
        "nova",
        "fleet",
        "android studio",
        "intellij idea",
        "intellij idea ce",
        "intellij idea ultimate",
        "pycharm",
        "pycharm ce",
        "pycharm professional edition",
        "webstorm",
        "goland",
        "clion",
        "rider",
        "phpstorm",
        "rubymine",
        "datagrip",
        "rustrover",
        "aqua",
    });
    return names;
}

const QSet<QString>& sharedAllowedShortcuts()
{
    static const QSet<QString> shortcuts = [] {
        QSet<QString> set;
        for (const char* text : {"return",
                                 "enter",
                                 "tab",
                                 "escape",
                                 "esc",
                                 "delete",
                                 "backspace",
                                 "space",
                                 "left",
                                 "right",
                                 "up",
                                 "down",
                                 "shift+return",
                                 "shift+enter",
                                 "command+return",
                                 "command+enter",
                                 "option+return",
                                 "control+return",
                                 "shift+tab",
                                 "command+a",
                                 "command+c",
                                 "command+v",
                                 "command+x",
                                 "command+z",
                                 "command+shift+z",
                                 "command+n",
                                 "command+t"}) {
            if (const auto parsed = WorkflowShortcut::parse(QString::fromUtf8(text), true)) {
                set.insert(parsed->canonicalValue());
            }
        }
        return set;
    }();
    return shortcuts;
}

QString applicationName(const QString& path)
{
    return QFileInfo(path).completeBaseName().toLower();
}

bool isCommandCapableApplication(const QString& path, const TerminalEntryTest& isTerminalEntry)
{
    const QString name = applicationName(path);
    return terminalApplicationNames().contains(name) || integratedTerminalApplicationNames().contains(name) ||
           linuxCommandCapableNames().contains(name) || name.startsWith(QLatin1String("jetbrains-")) ||
           (isTerminalEntry && isTerminalEntry(path));
}

QList<Violation> violations(const WorkflowDefinition& definition, const TerminalEntryTest& isTerminalEntry)
{
    enum class Target { none, webPage, application };
    Target target = Target::none;
    QString applicationPath;
    QList<Violation> found;
    for (qsizetype i = 0; i < definition.steps.size(); ++i) {
        const WorkflowStep& step = definition.steps[i];
        const int number = int(i + 1);
        bool checkTarget = false;
        switch (step.kind) {
        case Kind::openURL:
            target = Target::webPage;
            break;
        case Kind::openApplication:
            target = Target::application;
            applicationPath = step.value;
            break;
        case Kind::copyText:
        case Kind::wait:
            break;
        case Kind::googleSearch:
        case Kind::saveAppleNote:
        case Kind::saveToNotion:
        case Kind::createReminder:
        case Kind::createCalendarEvent:
            target = Target::none;
            break;
        case Kind::runApprovedScript:
            found.append({Violation::script, number, {}});
            target = Target::none;
            break;
        case Kind::keyboardShortcut: {
            const auto shortcut = WorkflowShortcut::parse(step.value, true);
            if (!shortcut || !sharedAllowedShortcuts().contains(shortcut->canonicalValue())) {
                found.append({Violation::shortcutNotAllowed, number, step.value});
            } else {
                checkTarget = true;
            }
            break;
        }
        case Kind::pasteText:
            checkTarget = true;
            break;
        }
        if (!checkTarget) {
            continue;
        }
        if (target == Target::none) {
            found.append({Violation::untargetedInput, number, {}});
        } else if (target == Target::application &&
                   isCommandCapableApplication(applicationPath, isTerminalEntry)) {
            found.append({Violation::commandCapableDestination, number, {}});
        }
    }
    return found;
}

std::optional<WorkflowTransferError> importRejection(const WorkflowDefinition& definition,
                                                     const TerminalEntryTest& isTerminalEntry)
{
    const QList<Violation> found = violations(definition, isTerminalEntry);
    const auto has = [&](Violation::Kind kind) {
        return std::any_of(found.begin(), found.end(), [&](const Violation& v) { return v.kind == kind; });
    };
    if (has(Violation::script)) {
        return WorkflowTransferError::scriptImportNotAllowed;
    }
    if (has(Violation::commandCapableDestination)) {
        return WorkflowTransferError::terminalInputNotAllowed;
    }
    if (found.isEmpty()) {
        return std::nullopt;
    }
    if (found.first().kind == Violation::shortcutNotAllowed) {
        return WorkflowTransferError::shortcutNotAllowedFor(found.first().shortcut);
    }
    return WorkflowTransferError::untargetedInputNotAllowed;
}

QString blockedRunDetail(const Violation& violation, AppLanguage language)
{
    const QString n = QString::number(violation.step);
    QString sentence;
    switch (violation.kind) {
    case Violation::script:
        sentence = language.text(UiText::blockedScript, {n});
        break;
    case Violation::commandCapableDestination:
        sentence = language.text(UiText::blockedTerminal, {n});
        break;
    case Violation::untargetedInput:
        sentence = language.text(UiText::blockedUntargetedInput, {n});
        break;
    case Violation::shortcutNotAllowed:
        sentence = language.text(UiText::blockedShortcut, {n, violation.shortcut});
        break;
    }
    return sentence + language.text(UiText::blockedClosing);
}

QByteArray approvalDigestInput(const WorkflowDefinition& definition)
{
    QJsonArray steps;
    for (const WorkflowStep& step : definition.steps) {
        steps.append(
            QJsonObject{{QStringLiteral("kind"), toRaw(step.kind)}, {QStringLiteral("value"), step.value}});
    }
    return QuorlinJson::encode(steps, QuorlinJson::Layout::compact);
}

QString approvalDigest(const WorkflowDefinition& definition)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(approvalDigestInput(definition), QCryptographicHash::Sha256).toHex());
}

QString visible(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (const char32_t c : text.toUcs4()) {
        if (isHiddenScalar(c)) {
            result += QStringLiteral("⟨U+") +
                      QString::number(uint(c), 16).toUpper().rightJustified(4, QLatin1Char('0')) +
                      QStringLiteral("⟩");
        } else {
            result += QString::fromUcs4(&c, 1);
        }
    }
    return result;
}

QStringList reviewLines(const WorkflowDefinition& definition, AppLanguage language)
{
    QStringList lines;
    for (qsizetype i = 0; i < definition.steps.size(); ++i) {
        const WorkflowStep& step = definition.steps[i];
        lines.append(QString::number(i + 1) + QStringLiteral(". ") +
                     language.localized(WorkflowStep::title(step.kind)) + QStringLiteral(": ") +
                     describe(step, language));
    }
    return lines;
}

Review review(const WorkflowDefinition& definition, AppLanguage language)
{
    const QList<SubmitKey> keys = submissionKeySteps(definition);

    QStringList summary;
    summary.append(language.text(UiText::reviewStepCount, {QString::number(definition.steps.size())}));
    if (keys.isEmpty()) {
        summary.append(language.text(UiText::reviewSubmitKeysNone));
    } else {
        QStringList entries;
        for (const SubmitKey& key : keys) {
            entries.append(
                language.text(UiText::reviewSubmitKeyEntry, {QString::number(key.step), key.symbol}));
        }
        summary.append(language.text(UiText::reviewSubmitKeys,
                                     {entries.join(language.text(UiText::reviewSubmitKeySeparator))}));
    }
    summary.append(language.text(UiText::reviewNeverSendsInput));
    summary.append(language.text(UiText::reviewUnknownSender));

    QStringList full;
    full.append(language.text(UiText::reviewCommandName) + visible(definition.name));
    if (!definition.keywords.isEmpty()) {
        QStringList keywords;
        for (const QString& keyword : definition.keywords) {
            keywords.append(visible(keyword));
        }
        full.append(language.text(UiText::reviewKeywords) + keywords.join(QStringLiteral(", ")));
    }
    if (!definition.description.isEmpty()) {
        full.append(language.text(UiText::reviewDescription) + indented(definition.description));
    }
    full.append(QString());
    full.append(reviewLines(definition, language));
    const bool usesInput =
        std::any_of(definition.steps.begin(), definition.steps.end(),
                    [](const WorkflowStep& step) { return step.value.contains(placeholder); });
    if (usesInput) {
        full.append(QString());
        full.append(language.text(UiText::reviewQueryPlaceholder));
    }
    return {summary.join(QLatin1Char('\n')), full.join(QLatin1Char('\n'))};
}

QString stoppedBeforeInputMessage(int step, bool copiedText, AppLanguage language)
{
    return language.text(copiedText ? UiText::stoppedTextCopied : UiText::stoppedBeforeKeys,
                         {QString::number(step)});
}

bool sendsInputToTerminal(const WorkflowDefinition& definition, const TerminalEntryTest& isTerminalEntry)
{
    bool intoTerminal = false;
    for (const WorkflowStep& step : definition.steps) {
        switch (step.kind) {
        case Kind::openApplication:
            intoTerminal = isCommandCapableApplication(step.value, isTerminalEntry);
            break;
        case Kind::openURL:
        case Kind::googleSearch:
            intoTerminal = false;
            break;
        case Kind::keyboardShortcut:
        case Kind::pasteText:
            if (intoTerminal) {
                return true;
            }
            break;
        default:
            break;
        }
    }
    return false;
}

} // namespace SharedCommandPolicy
