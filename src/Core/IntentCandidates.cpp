#include "Core/IntentCandidates.h"

#include "Core/CandidateIdentifier.h"
#include "Core/NaturalLanguageParser.h"
#include "Models/QuickCommandRule.h"

#include <algorithm>

namespace IntentCandidates {

namespace {

struct IntentWord {
    QString word;
    QStringList suffixes; // Latin endings that keep it one word ("remind" in "reminder")
};

bool isLatinWordCharacter(QChar c)
{
    return c.isDigit() || (c.isLetter() && c.script() == QChar::Script_Latin);
}

bool isLatin(const QString& word)
{
    return std::any_of(word.cbegin(), word.cend(), isLatinWordCharacter);
}

// Latin words must stand alone: no Latin letter or digit touches either end.
bool containsWord(const QString& text, const IntentWord& entry)
{
    if (!isLatin(entry.word)) {
        return text.contains(entry.word);
    }
    for (qsizetype at = text.indexOf(entry.word); at >= 0; at = text.indexOf(entry.word, at + 1)) {
        if (at > 0 && isLatinWordCharacter(text.at(at - 1))) {
            continue;
        }
        qsizetype end = at + entry.word.size();
        for (const QString& suffix : entry.suffixes) {
            if (QStringView(text).mid(end).startsWith(suffix)) {
                end += suffix.size();
                break;
            }
        }
        if (entry.word.back() == QLatin1Char(' ') || end >= text.size() ||
            !isLatinWordCharacter(text.at(end))) {
            return true;
        }
    }
    return false;
}

bool containsAny(const QString& query, const QList<IntentWord>& words)
{
    const QString text = query.trimmed().toLower();
    return std::any_of(words.cbegin(), words.cend(),
                       [&text](const IntentWord& word) { return containsWord(text, word); });
}

} // namespace

bool hasReminderWord(const QString& query)
{
    static const QList<IntentWord> words{
        {QStringLiteral("todo"), {}},         {QStringLiteral("remind"), {QStringLiteral("er")}},
        {QStringLiteral("リマインダー"), {}}, {QStringLiteral("リマインド"), {}},
        {QStringLiteral("タスク"), {}},
    };
    return containsAny(query, words);
}

bool hasCalendarWord(const QString& query)
{
    static const QList<IntentWord> words{
        {QStringLiteral("cal "), {}},         {QStringLiteral("calendar"), {}},
        {QStringLiteral("予定"), {}},         {QStringLiteral("カレンダー"), {}},
        {QStringLiteral("スケジュール"), {}}, {QStringLiteral("会議"), {}},
        {QStringLiteral("ミーティング"), {}},
    };
    return containsAny(query, words);
}

QString relayLabel(AppPromptTarget::Preset preset)
{
    switch (preset) {
    case AppPromptTarget::Preset::chatGPT:
        return QStringLiteral("ChatGPTアプリ");
    case AppPromptTarget::Preset::codex:
        return QStringLiteral("Codex（開いているタスク）");
    case AppPromptTarget::Preset::codexNewTask:
        return QStringLiteral("Codex（新しいタスク）");
    case AppPromptTarget::Preset::chatGPTWeb:
        return QStringLiteral("ChatGPT Web");
    case AppPromptTarget::Preset::notionAI:
        return QStringLiteral("Notion AI");
    case AppPromptTarget::Preset::notionSearch:
        return QStringLiteral("Notion検索");
    case AppPromptTarget::Preset::custom:
        return QStringLiteral("別のアプリ");
    }
    return {};
}

QList<SearchCandidate> candidates(const QString& query, const SearchSourceContext& context)
{
    QList<SearchCandidate> rows;
    const auto add = [&rows](const QString& id, const QString& title, const QString& subtitle,
                             CandidateKind kind, CandidateAction action, const QString& searchable,
                             double score) {
        SearchCandidate row;
        row.id = id;
        row.title = title;
        row.subtitle = subtitle;
        row.kind = kind;
        row.action = std::move(action);
        row.searchableText = searchable;
        row.score = score;
        rows.append(row);
    };

    if (const auto note = NaturalLanguageParser::snippet(query); note && note->keyword.isEmpty()) {
        const QString title = QStringLiteral("Appleメモに保存");
        add(CandidateIdentifier::intent(QStringLiteral("create-apple-note")), title, note->body,
            CandidateKind::note, CandidateActions::CreateAppleNote{note->body}, title, kNoteScore);
    }

    const QString trimmed = query.trimmed();
    if (hasReminderWord(trimmed)) {
        if (const auto draft = ScheduleDrafting::reminderDraft(trimmed, context.clock(), context.zone,
                                                               context.scheduleDefaults())) {
            const QString title =
                QStringLiteral("「") + draft->title + QStringLiteral("」をリマインダーに登録");
            add(reminderID, title, ScheduleDrafting::reminderSubtitle(*draft, context.zone),
                CandidateKind::command, CandidateActions::CreateReminder{*draft}, title, kReminderScore);
        }
    }
    if (hasCalendarWord(trimmed)) {
        if (const auto draft = ScheduleDrafting::eventDraft(trimmed, context.clock(), context.zone,
                                                            context.scheduleDefaults())) {
            const QString title =
                QStringLiteral("「") + draft->title + QStringLiteral("」をカレンダーに登録");
            const QString subtitle = SearchDateFormat::dateText(draft->startDate, context.zone) +
                                     QStringLiteral(" – ") +
                                     SearchDateFormat::timeText(draft->endDate, context.zone);
            add(eventID, title, subtitle, CandidateKind::command,
                CandidateActions::CreateCalendarEvent{*draft}, title, kEventScore);
        }
    }

    if (const auto command = NaturalLanguageParser::workflow(query)) {
        const QString title = QStringLiteral("コマンド「") + command->name + QStringLiteral("」を作成");
        add(CandidateIdentifier::intent(QStringLiteral("create-workflow")), title, command->description,
            CandidateKind::workflow, CandidateActions::CreateWorkflow{*command}, title, kWorkflowScore);
    }

    if (const auto relay = NaturalLanguageParser::applicationRelay(query)) {
        const QString label = relayLabel(relay->target.preset);
        add(CandidateIdentifier::intent(QStringLiteral("relay:") + toRaw(relay->target.preset)),
            label + QStringLiteral("へ渡す"), relay->text, CandidateKind::integration,
            CandidateActions::RelayToApplication{*relay}, label + QLatin1Char(' ') + label, kRelayScore);
    }
    return rows;
}

} // namespace IntentCandidates
