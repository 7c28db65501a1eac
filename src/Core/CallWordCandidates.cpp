#include "Core/CallWordCandidates.h"

#include "Core/CandidateIdentifier.h"
#include "Core/EventDateTimePolicy.h"
#include "Core/SearchScorer.h"

#include <QLocale>

namespace CallWordCandidates {

std::optional<SearchCandidate> candidate(const CallWordMatch& match, bool noteWordsAreHandledByCommand,
                                         const SearchSourceContext& context)
{
    SearchCandidate row;
    row.searchableText = match.word;
    row.score = kCallWordScore;
    row.kind = CandidateKind::command;
    const QString text = match.text.trimmed();
    switch (match.target) {
    case CallWordTarget::note:
        if (noteWordsAreHandledByCommand) {
            return std::nullopt;
        }
        row.id = CandidateIdentifier::callWordNote;
        row.title = QStringLiteral("Appleメモに保存");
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
        row.title = QStringLiteral("予定「") + draft->title + QStringLiteral("」を作成");
        row.subtitle = EventRangeFormatter::rangeText(
            draft->startDate, draft->isAllDay ? draft->startDate : draft->endDate, draft->isAllDay,
            context.zone, QLocale(QLocale::Japanese, QLocale::Japan));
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
        row.title = QStringLiteral("リマインダー「") + draft->title + QStringLiteral("」を作成");
        row.subtitle = ScheduleDrafting::reminderSubtitle(*draft, context.zone);
        row.action = CandidateActions::CreateReminder{*draft};
        return row;
    }
    }
    return std::nullopt;
}

QList<SearchCandidate> settingsCommandCandidates(const QString& query, const SearchSourceContext& context)
{
    static const QString title = QStringLiteral("Quorlinの設定");
    static const QString subtitle = QStringLiteral("ホットキー、検索範囲");
    const QString searchable = title + QLatin1Char(' ') + subtitle;
    const auto score = SearchScorer::textScore(query, searchable);
    if (!score) {
        return {};
    }
    SearchCandidate row;
    row.id = CandidateIdentifier::settingsCommand;
    row.title = title;
    row.subtitle = subtitle;
    row.kind = CandidateKind::command;
    row.action = CandidateActions::ShowSettings{};
    row.searchableText = searchable;
    row.score = *score + context.learning(row.id, query);
    return {row};
}

} // namespace CallWordCandidates
