/*
 * Builds the launcher rows for a matched call word and for the built-in settings command. A note
 * row carries the matched text as it is, while events and reminders go through schedule drafting,
 * which uses the context's clock, time zone and defaults and may yield no draft and so no row. The
 * settings row is instead found by scoring the query against its own texts and adding what the
 * context has learned. Rows show their title in the interface language but carry a Japanese
 * history title.
 */
#include "Core/CallWordCandidates.h"

#include "Core/CandidateIdentifier.h"
#include "Core/EventDateTimePolicy.h"
#include "Core/SearchScorer.h"
#include "Models/LauncherRowText.h"

#include <QLocale>

namespace CallWordCandidates {

std::optional<SearchCandidate> candidate(const CallWordMatch& match, bool noteWordsAreHandledByCommand,
                                         const SearchSourceContext& context)
{
    const AppLanguage language = context.settings.appLanguage();
    SearchCandidate row;
    row.searchableText = match.word;
    row.score = kCallWordScore;
    // Stands for calendar and reminder rows; the note branch replaces it.
    row.kind = CandidateKind::command;
    // Only the drafting calls use the trimmed text. The note branch passes on match.text, so
    // spaces around a note reach its action.
    const QString text = match.text.trimmed();
    switch (match.target) {
    case CallWordTarget::note:
        if (noteWordsAreHandledByCommand) {
            return std::nullopt;
        }
        row.id = CandidateIdentifier::callWordNote;
        row.title = LauncherRowTexts::text(LauncherRowText::saveToNotes, language);
        // Fixed to Japanese, so the history title stays the same when the interface language
        // changes.
        row.historyTitle = LauncherRowTexts::text(LauncherRowText::saveToNotes, AppLanguage::japanese);
        row.subtitle = match.text;
        row.kind = CandidateKind::note;
        row.action = CandidateActions::CreateAppleNote{match.text};
        return row;
    case CallWordTarget::calendar: {
        const auto draft =
            ScheduleDrafting::eventDraft(text, context.clock(), context.zone, context.scheduleDefaults());
        if (!draft) {
            return std::nullopt;
        }
        row.id = CandidateIdentifier::callWordCalendar;
        row.title = LauncherRowTexts::text(LauncherRowText::createEvent, language, {draft->title});
        row.historyTitle =
            LauncherRowTexts::text(LauncherRowText::createEvent, AppLanguage::japanese, {draft->title});
        // An all-day event passes its start date as the end too, so the row shows that single day
        // whatever endDate holds. The date format follows the app's language setting, not the
        // system locale.
        row.subtitle = EventRangeFormatter::rangeText(
            draft->startDate, draft->isAllDay ? draft->startDate : draft->endDate, draft->isAllDay,
            context.zone,
            language == AppLanguage::english ? QLocale(QLocale::English, QLocale::UnitedStates)
                                             : QLocale(QLocale::Japanese, QLocale::Japan));
        row.action = CandidateActions::CreateCalendarEvent{*draft};
        return row;
    }
    case CallWordTarget::reminder: {
        const auto draft =
            ScheduleDrafting::reminderDraft(text, context.clock(), context.zone, context.scheduleDefaults());
        if (!draft) {
            return std::nullopt;
        }
        row.id = CandidateIdentifier::callWordReminder;
        row.title = LauncherRowTexts::text(LauncherRowText::createReminder, language, {draft->title});
        row.historyTitle =
            LauncherRowTexts::text(LauncherRowText::createReminder, AppLanguage::japanese, {draft->title});
        row.subtitle = ScheduleDrafting::reminderSubtitle(*draft, context.zone, language);
        row.action = CandidateActions::CreateReminder{*draft};
        return row;
    }
    }
    // Reached only by a target outside the listed cases, since each branch above returns.
    return std::nullopt;
}

QList<SearchCandidate> settingsCommandCandidates(const QString& query, const SearchSourceContext& context)
{
    // Makes the key for callers that have only the text; the overload below does the rest, so both
    // give the same result.
    return settingsCommandCandidates(query, SearchKey(query), context);
}

QList<SearchCandidate> settingsCommandCandidates(const QString& query, const SearchKey& queryKey,
                                                 const SearchSourceContext& context)
{
    const AppLanguage language = context.settings.appLanguage();
    // The Japanese words find it in both interfaces; the English title too in the English interface
    // (its subtitle's many letters would let loose typing such as "kare" find it).
    QString searchable = LauncherRowTexts::text(LauncherRowText::settingsTitle, AppLanguage::japanese) +
                         QLatin1Char(' ') +
                         LauncherRowTexts::text(LauncherRowText::settingsSubtitle, AppLanguage::japanese);
    if (language == AppLanguage::english) {
        searchable += QLatin1Char(' ') + LauncherRowTexts::text(LauncherRowText::settingsTitle, language);
    }
    // The searchable text changes only with the language: its key is made once per text, not per
    // keystroke.
    thread_local QString keyedSearchable;
    // Each thread has its own pair, so no lock is needed. The key must always belong to the text
    // beside it, or a query would be scored against the other language's words.
    thread_local SearchKey searchableKey;
    if (searchable != keyedSearchable) {
        // The key is replaced before the text: if making it throws, the old text stays and the
        // next call tries again.
        searchableKey = SearchKey(searchable);
        keyedSearchable = searchable;
    }
    const auto score = SearchScorer::textScore(queryKey, searchableKey);
    // Tests whether there is a score, not how large it is, so a score of 0 would still give a row.
    if (!score) {
        return {};
    }
    SearchCandidate row;
    row.id = CandidateIdentifier::settingsCommand;
    row.title = LauncherRowTexts::text(LauncherRowText::settingsTitle, language);
    row.historyTitle = LauncherRowTexts::text(LauncherRowText::settingsTitle, AppLanguage::japanese);
    row.subtitle = LauncherRowTexts::text(LauncherRowText::settingsSubtitle, language);
    row.kind = CandidateKind::command;
    row.action = CandidateActions::ShowSettings{};
    row.searchableText = searchable;
    // Learning is looked up by the row's id and the query as text, so the id must be set before
    // this line and the key alone would not do.
    row.score = *score + context.learning(row.id, query);
    return {row};
}

} // namespace CallWordCandidates
