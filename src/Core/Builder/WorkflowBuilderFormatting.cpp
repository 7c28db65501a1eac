/*
 * Turns step kinds, draft steps and stored commands into the groups, icon names, colours and short
 * texts that the builder displays. One fixed table of groups feeds both the flat list of kinds and
 * the insertable subset, so a kind is added or moved in one place. The two summary functions lean
 * on the small helpers here for application names and seconds, and on the shortcut recorder for
 * key combinations. Nothing is kept between calls except two constants built on first use: the
 * group table and the file-name pattern.
 */
#include "Core/Builder/WorkflowBuilderFormatting.h"
#include "Core/Builder/WaitSeconds.h"

#include "Core/Builder/BuilderText.h"
#include "Core/Workflow/WorkflowShortcutRecorder.h"
#include "Models/InterfaceText.h"

#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace WorkflowBuilderFormatting {

using Kind = WorkflowStep::Kind;

const QList<WorkflowBuilderKindGroup>& kindGroups()
{
    // Built once and returned by reference, so a caller may hold on to the reference without
    // copying the table.
    static const QList<WorkflowBuilderKindGroup> groups{
        {QStringLiteral("よく使う操作"),
         {Kind::googleSearch, Kind::saveAppleNote, Kind::saveToNotion, Kind::createReminder,
          Kind::createCalendarEvent}},
        {QStringLiteral("キーと入力"), {Kind::keyboardShortcut, Kind::wait, Kind::pasteText, Kind::copyText}},
        {QStringLiteral("開く"), {Kind::openApplication, Kind::openURL}},
    };
    return groups;
}

QList<Kind> builderCases()
{
    QList<Kind> kinds;
    for (const WorkflowBuilderKindGroup& group : kindGroups()) {
        // Appends in table order, so the flat list runs from googleSearch to openURL just as the
        // groups do.
        kinds += group.kinds;
    }
    return kinds;
}

QList<Kind> insertableKinds(const WorkflowBuilderKindGroup& group)
{
    QList<Kind> kinds = group.kinds;
    // Works on a copy, so the shared table keeps the kind. The first group shrinks from five kinds
    // to four; a group without it comes back unchanged.
    kinds.removeAll(Kind::saveToNotion);
    return kinds;
}

QString symbol(Kind kind)
{
    // There is no default label, so a compiler that warns about unhandled enum values can point
    // out a newly added kind. The return after the switch gives an empty name for a value outside
    // the listed cases.
    switch (kind) {
    case Kind::openURL:
        return QStringLiteral("globe");
    case Kind::openApplication:
        return QStringLiteral("app.badge");
    case Kind::copyText:
        return QStringLiteral("doc.on.doc");
    case Kind::keyboardShortcut:
        return QStringLiteral("keyboard");
    case Kind::wait:
        return QStringLiteral("timer");
    case Kind::pasteText:
        return QStringLiteral("doc.on.clipboard");
    case Kind::googleSearch:
        return QStringLiteral("magnifyingglass");
    case Kind::saveAppleNote:
        return QStringLiteral("note.text.badge.plus");
    case Kind::saveToNotion:
        return QStringLiteral("square.grid.2x2");
    case Kind::createReminder:
        return QStringLiteral("checklist");
    case Kind::createCalendarEvent:
        return QStringLiteral("calendar.badge.plus");
    case Kind::runApprovedScript:
        return QStringLiteral("terminal");
    }
    return {};
}

QString tintName(Kind kind)
{
    switch (kind) {
    case Kind::openURL:
        return QStringLiteral("cyan");
    case Kind::openApplication:
        return QStringLiteral("green");
    case Kind::copyText:
        return QStringLiteral("indigo");
    // Two kinds share this tint, so a tint alone does not identify a kind.
    case Kind::keyboardShortcut:
    case Kind::googleSearch:
        return QStringLiteral("blue");
    case Kind::wait:
        return QStringLiteral("orange");
    case Kind::pasteText:
        return QStringLiteral("purple");
    case Kind::saveAppleNote:
        return QStringLiteral("yellow");
    case Kind::saveToNotion:
        return QStringLiteral("gray");
    case Kind::createReminder:
        return QStringLiteral("mint");
    case Kind::createCalendarEvent:
        return QStringLiteral("red");
    case Kind::runApprovedScript:
        return QStringLiteral("pink");
    }
    return {};
}

QString safeFileName(const QString& name)
{
    static const QRegularExpression reserved(QStringLiteral("[/:\\\\?%*|\"<>]"));
    QString result = name;
    result.replace(reserved, QStringLiteral("-"));
    // Trimmed before the emptiness test, so a name made only of spaces gets the fallback, while
    // "?" has already become "-" and is kept.
    result = result.trimmed();
    return result.isEmpty() ? QStringLiteral("Quorlinコマンド") : result;
}

QString seconds(const QString& value)
{
    return QString::number(WaitSeconds::read(value), 'f', 1);
}

QString delay(double seconds)
{
    // Display only: the user's number format. Stored wait values never go through here.
    const double tenths = std::round(seconds * 10.0) / 10.0;
    // Tests the rounded value, since that is what gets printed: 1.96 rounds to 2.0 and shows as
    // "2", while 2.34 rounds to 2.3 and keeps its decimal.
    const bool whole = std::fabs(tenths - std::round(tenths)) < 1e-9;
    return QLocale().toString(tenths, 'f', whole ? 0 : 1);
}

QString applicationName(const QString& path)
{
    // Only the last extension is cut, so "org.example.App.desktop" gives "org.example.App". A path
    // ending in a slash has no last component and gives an empty name.
    return QFileInfo(path).completeBaseName();
}

WorkflowEntryPointSummary entryPointSummary(const WorkflowDefinition& workflow, AppLanguage language)
{
    QStringList words;
    if (workflow.acceptsAnyInput) {
        words.append(language.text(UiText::anyInput));
    }
    // The ellipsis sets keywords apart from trigger phrases, which are added unchanged after them:
    // keyword "memo" and phrase "start" read "memo … ・ start".
    for (const QString& keyword : workflow.keywords) {
        words.append(keyword + QStringLiteral(" …"));
    }
    words += workflow.triggerPhrases;

    WorkflowEntryPointSummary summary;
    summary.triggerText =
        words.isEmpty() ? language.text(UiText::noWords) : words.join(QStringLiteral(" ・ "));
    // An absent shortcut and an empty one both show as not set. The presence test has to come
    // first because the optional is dereferenced next.
    summary.shortcutText = workflow.globalShortcut && !workflow.globalShortcut->isEmpty()
                               ? WorkflowShortcutRecorder::displayText(*workflow.globalShortcut)
                               : language.text(UiText::notSet);
    // Only the first step counts. If the command opens something later on, openingText stays
    // absent rather than empty.
    if (!workflow.steps.isEmpty()) {
        const WorkflowStep& first = workflow.steps.first();
        if (first.kind == Kind::openURL) {
            summary.openingText = first.value;
        } else if (first.kind == Kind::openApplication) {
            summary.openingText = applicationName(first.value);
        }
    }
    return summary;
}

QString stepSummary(const WorkflowBuilderStepDraft& step, AppLanguage language)
{
    // The match is exact: a value of just the placeholder is replaced by a fixed phrase, while
    // "Buy {query}" is shown as written.
    const bool isQuery = step.value == QLatin1String("{query}");
    const auto fixedOr = [&](BuilderText fixed) {
        return isQuery ? builderText(fixed, language) : step.value;
    };
    switch (step.kind) {
    case Kind::openURL:
    case Kind::runApprovedScript:
        return step.value;
    case Kind::openApplication:
        return applicationName(step.value);
    case Kind::copyText:
    case Kind::pasteText:
        return fixedOr(BuilderText::summaryPastedInput);
    case Kind::keyboardShortcut:
        return WorkflowShortcutRecorder::displayText(step.value);
    case Kind::wait:
        return builderText(BuilderText::secondsSuffix, language, {seconds(step.value)});
    case Kind::googleSearch:
        return fixedOr(BuilderText::summaryBrowserSearch);
    case Kind::saveAppleNote:
        return fixedOr(BuilderText::summaryAppleNote);
    case Kind::saveToNotion:
        return fixedOr(BuilderText::summaryNotion);
    case Kind::createReminder:
        return fixedOr(BuilderText::summaryReminder);
    case Kind::createCalendarEvent:
        return fixedOr(BuilderText::summaryEvent);
    }
    // Reached only by a kind outside the listed cases, which then shows its raw value.
    return step.value;
}

} // namespace WorkflowBuilderFormatting
