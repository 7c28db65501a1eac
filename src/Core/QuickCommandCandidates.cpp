/*
 * Turns typed text into launcher rows by picking the quick command rules that fit it and building
 * one row for each that can act. candidates() filters the rules, then selects the keyword rules
 * that match, or the fallback rules when none does. QuickCommandMatcher gives each selected rule
 * its payload, row() turns rule and payload into title, subtitle and action, and the score is
 * added last. Rule identifiers and the start of the day are kept in thread-local storage between
 * calls, so each calling thread fills its own.
 */
#include "Core/QuickCommandCandidates.h"

#include "Core/CandidateIdentifier.h"
#include "Core/IntentCandidates.h"
#include "Core/QuickCommandMatcher.h"
#include "Core/WorkflowCandidates.h"
#include "Models/LauncherRowText.h"
#include "Models/SearchEngine.h"

#include <QHash>
#include <QUrl>
#include <QVarLengthArray>

#include <algorithm>
#include <optional>

namespace QuickCommandCandidates {

namespace {

using Action = QuickCommandRule::ActionKind;

bool isKeywordRule(const QuickCommandRule& rule)
{
    return rule.placement == QuickCommandRule::Placement::prefix ||
           rule.placement == QuickCommandRule::Placement::suffix;
}

// A rule's identifier, spelled once per rule rather than once per keystroke.
const QString& quickCommandIdentifier(const QUuid& ruleId)
{
    thread_local QHash<QUuid, QString> identifiers;
    auto found = identifiers.constFind(ruleId);
    if (found == identifiers.cend()) {
        // Entries are not removed one by one, so at 1024 the table is emptied and refills from the
        // rules in use. The reference returned below points into the table and holds only until a
        // later call inserts or clears; row() copies the text at once.
        if (identifiers.size() >= 1024) {
            identifiers.clear();
        }
        found = identifiers.insert(ruleId, CandidateIdentifier::quickCommand(ruleId));
    }
    return *found;
}

// The start of the day `now` falls on in `zone`, converted again only when `now` leaves that
// day. Only days of exactly 24 hours are kept: on a day a clock change shortens or lengthens,
// instants of it may belong to another date.
QDateTime quickCommandDayStart(const QDateTime& now, const QTimeZone& zone)
{
    constexpr qint64 kDayMs = 24 * 60 * 60 * 1000;
    thread_local QTimeZone keptZone;
    thread_local qint64 keptFrom = 0;
    thread_local qint64 keptTo = 0;
    thread_local QDateTime keptStart;
    const qint64 instant = now.toMSecsSinceEpoch();
    // At first keptFrom and keptTo are both 0, an empty range, so nothing matches before a day has
    // been kept. The upper end is excluded because that midnight belongs to the next day.
    if (instant >= keptFrom && instant < keptTo && zone == keptZone) {
        return keptStart;
    }
    // The date is read in `zone`, not in the zone `now` carries: 20:00 UTC on the 1st is already
    // the 2nd in Tokyo, a day that began at 15:00 UTC on the 1st.
    const QDate day = now.toTimeZone(zone).date();
    const QDateTime start = day.startOfDay(zone);
    const qint64 from = start.toMSecsSinceEpoch();
    const qint64 to = day.addDays(1).startOfDay(zone).toMSecsSinceEpoch();
    // A day that loses an hour has 82,800,000 ms against the 86,400,000 of kDayMs, so it is worked
    // out anew on each call.
    if (to - from == kDayMs && instant >= from && instant < to) {
        keptZone = zone;
        keptFrom = from;
        keptTo = to;
        keptStart = start;
    }
    return start;
}

// The row of one rule for the payload, without its score; absent when the rule cannot act.
std::optional<SearchCandidate> row(const QuickCommandRule& rule, const QString& payload,
                                   const QList<WorkflowDefinition>& workflows,
                                   const SearchSourceContext& context)
{
    const AppLanguage language = context.settings.appLanguage();
    const auto text = [language](LauncherRowText key, const QStringList& arguments = {}) {
        return LauncherRowTexts::text(key, language, arguments);
    };
    SearchCandidate row;
    // The title as shown, and in Japanese as the activity history keeps it.
    const auto setTitle = [&row, &text](LauncherRowText key, const QStringList& arguments,
                                        const QStringList& japaneseArguments) {
        row.title = text(key, arguments);
        row.historyTitle = LauncherRowTexts::text(key, AppLanguage::japanese, japaneseArguments);
    };
    row.id = quickCommandIdentifier(rule.id);
    row.searchableText = rule.name + QLatin1Char(' ') + rule.keyword;
    // Copy, reminder and calendar rows keep this kind; the other cases that return a row set their
    // own.
    row.kind = CandidateKind::command;
    // Search rows: "<label>で「<payload>」を検索" ("Search <label> for “<payload>”"), opened in the browser.
    const auto searchRow = [&row, &payload, &text, &setTitle](
                               const QString& label, const QString& japaneseLabel, CandidateAction action) {
        setTitle(LauncherRowText::searchFor, {label, payload}, {japaneseLabel, payload});
        row.subtitle = text(LauncherRowText::openInBrowser);
        row.kind = CandidateKind::webSearch;
        row.action = std::move(action);
        return row;
    };

    switch (rule.action) {
    case Action::memo:
        setTitle(LauncherRowText::saveToNotes, {}, {});
        row.subtitle = payload;
        row.kind = CandidateKind::note;
        row.action = CandidateActions::CreateAppleNote{payload};
        return row;
    case Action::google:
        // This display name takes no language, so the shown title and the Japanese one get the
        // same label.
        return searchRow(SearchEngines::displayName(context.settings.searchEngine()),
                         SearchEngines::displayName(context.settings.searchEngine()),
                         CandidateActions::Google{payload});
    case Action::localAI:
        // No row comes from here, but a fallback rule with this action still uses up its place: if
        // it stands first, the next one scores 135, not 140.
        return std::nullopt;
    case Action::web: {
        const auto url = QuickCommandMatcher::webURL(rule.urlTemplate, payload);
        // A template that does not give an absolute http or https address yields no row.
        if (!url) {
            return std::nullopt;
        }
        return searchRow(rule.name, rule.name, CandidateActions::OpenWeb{*url});
    }
    case Action::copy:
        setTitle(LauncherRowText::copyToClipboard, {}, {});
        row.subtitle = payload;
        row.action = CandidateActions::CopyText{payload};
        return row;
    case Action::reminder: {
        const ScheduleDefaults defaults = context.scheduleDefaults();
        ReminderDraft draft;
        draft.title = payload;
        // Without this setting dueDate stays unset, which the subtitle below turns into the text
        // for no due date. With it, the date is the start of today in the context's zone, not the
        // present moment.
        if (defaults.reminderDueToday) {
            draft.dueDate = quickCommandDayStart(context.clock(), context.zone);
            draft.isAllDay = defaults.reminderAllDay;
        }
        setTitle(LauncherRowText::addToReminders, {payload}, {payload});
        row.subtitle = text(draft.dueDate ? LauncherRowText::todayAllDay : LauncherRowText::noDueDate);
        row.action = CandidateActions::CreateReminder{draft};
        return row;
    }
    case Action::calendar: {
        // The word 予定 survives title cleaning, so the title starts with it.
        const auto draft = ScheduleDrafting::eventDraft(QStringLiteral("予定 ") + payload, context.clock(),
                                                        context.zone, context.scheduleDefaults());
        // Title and date are taken from the draft, not from the raw payload, so the row shows what
        // would be created; without a draft there is nothing to offer.
        if (!draft) {
            return std::nullopt;
        }
        setTitle(LauncherRowText::createEvent, {draft->title}, {draft->title});
        row.subtitle = SearchDateFormat::dateText(draft->startDate, context.zone, language);
        row.action = CandidateActions::CreateCalendarEvent{*draft};
        return row;
    }
    case Action::workflow: {
        if (!rule.workflowID) {
            return std::nullopt;
        }
        // The rule holds just an identifier, so the definition is looked up each time a row is
        // built. A workflow that is no longer in the list, or is switched off, gives no row.
        const auto command =
            std::find_if(workflows.cbegin(), workflows.cend(), [&rule](const WorkflowDefinition& c) {
                return c.id == *rule.workflowID && c.isEnabled;
            });
        if (command == workflows.cend()) {
            return std::nullopt;
        }
        // The title is the rule's own name, which has no language variants, so setTitle is not
        // used and historyTitle is left as it was.
        row.title = rule.name;
        row.subtitle = payload;
        row.kind = CandidateKind::workflow;
        row.action = CandidateActions::RunWorkflow{*command, payload};
        return row;
    }
    case Action::openApplication: {
        if (!rule.appTarget) {
            return std::nullopt;
        }
        // An empty path would open an empty address.
        const QString path = rule.appTarget->resolvedApplicationPath();
        if (path.isEmpty()) {
            return std::nullopt;
        }
        setTitle(LauncherRowText::openApplication, {rule.name}, {rule.name});
        row.subtitle = path;
        row.kind = CandidateKind::application;
        row.action = CandidateActions::OpenApplication{QUrl::fromLocalFile(path)};
        return row;
    }
    case Action::sendToApplication: {
        if (!rule.appTarget) {
            return std::nullopt;
        }
        // The mark is cut from a copy, in both its spellings: "Chat（末尾）" is shown as "Chat".
        // rule.name keeps the mark and goes into the searchable text below.
        QString name = rule.name;
        name.remove(QStringLiteral("（末尾）"));
        name.remove(QStringLiteral(" (末尾)"));
        setTitle(LauncherRowText::sendTo, {name}, {name});
        row.subtitle = payload;
        row.kind = CandidateKind::integration;
        row.action =
            CandidateActions::RelayToApplication{ApplicationRelayRequest{*rule.appTarget, payload, false}};
        // Replaces the name and keyword set at the top: here the relay label stands in the
        // keyword's place.
        row.searchableText =
            rule.name + QLatin1Char(' ') + IntentCandidates::relayLabel(rule.appTarget->preset);
        return row;
    }
    case Action::aiSearch:
        // Unlike the web search engine's, this name depends on the language, so the Japanese one
        // for the history is fetched separately.
        return searchRow(
            AISearchEngines::displayName(context.settings.aiSearchEngine(), language),
            AISearchEngines::displayName(context.settings.aiSearchEngine(), AppLanguage::japanese),
            CandidateActions::AISearch{payload});
    }
    return std::nullopt;
}

} // namespace

// Blank text gives an empty list: the fallback rules are selected for it, but payload() is absent
// for each. `query` is trimmed for matching and passed as typed to learning().
QList<SearchCandidate> candidates(const QString& query, const QList<QuickCommandRule>& rules,
                                  const QList<WorkflowDefinition>& workflows,
                                  const SearchSourceContext& context)
{
    // The rules are pointed at, not copied: this runs on every keystroke.
    QVarLengthArray<const QuickCommandRule*, 32> usable;
    for (const QuickCommandRule& rule : rules) {
        // Left out here, a disabled or covered rule neither takes a fallback place nor keeps the
        // fallback rules away by matching its keyword.
        if (rule.isEnabled && !WorkflowCandidates::isCoveredByUnifiedCommand(rule, workflows)) {
            usable.append(&rule);
        }
    }

    // Every rule reads the same text: it is trimmed, and its characters found, once.
    const QuickCommandMatcher::KeywordInput trimmed(query.trimmed());
    QVarLengthArray<const QuickCommandRule*, 32> selected;
    // A keyword is set off from the text by a space: without one, no keyword rule applies.
    if (std::any_of(trimmed.text().cbegin(), trimmed.text().cend(), [](QChar c) { return c.isSpace(); })) {
        // The ends are trimmed, so a space that was found lies inside the text: "g 天気" gets here,
        // "g天気" does not. What matters now is whether a payload exists; the payload itself is
        // taken again when the row is built.
        for (const QuickCommandRule* rule : usable) {
            if (isKeywordRule(*rule) &&
                QuickCommandMatcher::payloadByRemovingKeyword(
                    rule->keyword, trimmed, rule->placement == QuickCommandRule::Placement::prefix)) {
                selected.append(rule);
            }
        }
    }
    // Decided by the keyword match, not by the rows: if the one matching rule is a web rule with
    // an unusable address, the list stays empty and no fallback rule is offered.
    const bool fallback = selected.isEmpty();
    if (fallback) {
        for (const QuickCommandRule* rule : usable) {
            if (rule->placement == QuickCommandRule::Placement::fallback) {
                selected.append(rule);
            }
        }
    }

    QList<SearchCandidate> rows;
    int fallbackPosition = 0;
    for (const QuickCommandRule* selectedRule : selected) {
        const QuickCommandRule& rule = *selectedRule;
        // Every usable fallback rule holds its place, whether or not it yields a row.
        const int position = fallbackPosition;
        if (fallback) {
            ++fallbackPosition;
        }
        const auto payload = QuickCommandMatcher::payload(rule, trimmed);
        if (!payload) {
            continue;
        }
        auto candidate = row(rule, *payload, workflows, context);
        if (!candidate) {
            continue;
        }
        // Fallback rows other than sends to an application get no learning, so their scores follow
        // the list order alone.
        const bool learns = !fallback || rule.action == Action::sendToApplication;
        // The third usable fallback rule has position 2 and gets 140 - 5 * 2 = 130, even if the
        // two before it gave no row. A keyword rule starts from 1140 wherever it stands in the
        // list.
        candidate->score = (fallback ? kFirstFallbackScore - kFallbackStep * position : kKeywordScore) +
                           (learns ? context.learning(candidate->id, query) : 0.0);
        rows.append(std::move(*candidate));
    }
    return rows;
}

} // namespace QuickCommandCandidates
