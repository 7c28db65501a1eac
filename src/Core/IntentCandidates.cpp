/*
 * Turns a typed query into rows that offer to act on it: save a note, add a reminder or a calendar
 * event, create a command, or send text to another application. The five checks run in a fixed
 * order and independently, so one query may give several rows or none. Reminders and events need a
 * trigger word and then a draft from ScheduleDrafting; the others rest on what
 * NaturalLanguageParser returns. Visible titles follow the language in the settings, while the
 * titles kept for history do not.
 */
#include "Core/IntentCandidates.h"

#include "Core/CandidateIdentifier.h"
#include "Core/NaturalLanguageParser.h"
#include "Models/LauncherRowText.h"
#include "Models/QuickCommandRule.h"

#include <algorithm>

namespace IntentCandidates {

namespace {

// Both fields must be written in lower case, because containsAny lowers the query but not the
// words.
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
    // Japanese puts no spaces between words, so a word without Latin characters matches anywhere
    // in the text.
    if (!isLatin(entry.word)) {
        return text.contains(entry.word);
    }
    for (qsizetype at = text.indexOf(entry.word); at >= 0; at = text.indexOf(entry.word, at + 1)) {
        if (at > 0 && isLatinWordCharacter(text.at(at - 1))) {
            continue;
        }
        qsizetype end = at + entry.word.size();
        // The first suffix that fits moves the end on. In "reminder", "remind" ends at 6 and "er"
        // moves that to 8, the end of the text, so it matches. In "reminded" no suffix fits, the
        // "e" at 6 touches the word, and it is refused.
        for (const QString& suffix : entry.suffixes) {
            if (QStringView(text).mid(end).startsWith(suffix)) {
                end += suffix.size();
                break;
            }
        }
        // A word ending in a space carries its own boundary, so what follows it does not matter:
        // "cal 3pm" matches "cal " although a digit comes next.
        if (entry.word.back() == QLatin1Char(' ') || end >= text.size() ||
            !isLatinWordCharacter(text.at(end))) {
            return true;
        }
    }
    return false;
}

bool containsAny(const QString& query, const QList<IntentWord>& words)
{
    // Trimming also removes a final space, so "cal " typed with nothing after it does not yet
    // match the entry "cal ".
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

QString relayLabel(AppPromptTarget::Preset preset, AppLanguage language)
{
    const auto text = [language](LauncherRowText key) { return LauncherRowTexts::text(key, language); };
    // The labels given as literals are product names that read the same in each language, so they
    // bypass the text table.
    switch (preset) {
    case AppPromptTarget::Preset::chatGPT:
        return text(LauncherRowText::relayChatGPTApp);
    case AppPromptTarget::Preset::codex:
        return text(LauncherRowText::relayCodexCurrentTask);
    case AppPromptTarget::Preset::codexNewTask:
        return text(LauncherRowText::relayCodexNewTask);
    case AppPromptTarget::Preset::chatGPTWeb:
        return QStringLiteral("ChatGPT Web");
    case AppPromptTarget::Preset::notionAI:
        return QStringLiteral("Notion AI");
    case AppPromptTarget::Preset::notionSearch:
        return text(LauncherRowText::relayNotionSearch);
    case AppPromptTarget::Preset::custom:
        return text(LauncherRowText::relayOtherApplication);
    }
    // Reached only by a value outside the cases above, which gets an empty label.
    return {};
}

QList<SearchCandidate> candidates(const QString& query, const SearchSourceContext& context)
{
    const AppLanguage language = context.settings.appLanguage();
    const auto text = [language](LauncherRowText key, const QStringList& arguments = {}) {
        return LauncherRowTexts::text(key, language, arguments);
    };
    // What the rows are found and learned by stays the same in both interfaces.
    const auto japanese = [](LauncherRowText key, const QStringList& arguments = {}) {
        return LauncherRowTexts::text(key, AppLanguage::japanese, arguments);
    };
    QList<SearchCandidate> rows;
    // `historyTitle`: the title in Japanese, which the activity history keeps.
    const auto add = [&rows](const QString& id, const QString& title, const QString& historyTitle,
                             const QString& subtitle, CandidateKind kind, CandidateAction action,
                             const QString& searchable, double score) {
        SearchCandidate row;
        row.id = id;
        row.title = title;
        row.historyTitle = historyTitle;
        row.subtitle = subtitle;
        row.kind = kind;
        row.action = std::move(action);
        row.searchableText = searchable;
        row.score = score;
        rows.append(row);
    };

    // Only a snippet without a keyword becomes a note; one with a keyword adds no row here.
    if (const auto note = NaturalLanguageParser::snippet(query); note && note->keyword.isEmpty()) {
        add(CandidateIdentifier::intent(QStringLiteral("create-apple-note")),
            text(LauncherRowText::saveToNotes), japanese(LauncherRowText::saveToNotes), note->body,
            CandidateKind::note, CandidateActions::CreateAppleNote{note->body},
            japanese(LauncherRowText::saveToNotes), kNoteScore);
    }

    const QString trimmed = query.trimmed();
    if (hasReminderWord(trimmed)) {
        // The trigger word alone is not enough: when no draft can be made from the text, no row is
        // added. The clock and the schedule defaults are asked for only once a trigger word has
        // been found.
        if (const auto draft = ScheduleDrafting::reminderDraft(trimmed, context.clock(), context.zone,
                                                               context.scheduleDefaults())) {
            add(reminderID, text(LauncherRowText::addToReminders, {draft->title}),
                japanese(LauncherRowText::addToReminders, {draft->title}),
                ScheduleDrafting::reminderSubtitle(*draft, context.zone, language), CandidateKind::command,
                CandidateActions::CreateReminder{*draft},
                japanese(LauncherRowText::addToReminders, {draft->title}), kReminderScore);
        }
    }
    if (hasCalendarWord(trimmed)) {
        if (const auto draft = ScheduleDrafting::eventDraft(trimmed, context.clock(), context.zone,
                                                            context.scheduleDefaults())) {
            const QString subtitle = SearchDateFormat::dateText(draft->startDate, context.zone, language) +
                                     QStringLiteral(" – ") +
                                     SearchDateFormat::timeText(draft->endDate, context.zone);
            add(eventID, text(LauncherRowText::addToCalendar, {draft->title}),
                japanese(LauncherRowText::addToCalendar, {draft->title}), subtitle, CandidateKind::command,
                CandidateActions::CreateCalendarEvent{*draft},
                japanese(LauncherRowText::addToCalendar, {draft->title}), kEventScore);
        }
    }

    if (const auto command = NaturalLanguageParser::workflow(query)) {
        add(CandidateIdentifier::intent(QStringLiteral("create-workflow")),
            text(LauncherRowText::createCommand, {command->name}),
            japanese(LauncherRowText::createCommand, {command->name}), command->description,
            CandidateKind::workflow, CandidateActions::CreateWorkflow{*command},
            japanese(LauncherRowText::createCommand, {command->name}), kWorkflowScore);
    }

    if (const auto relay = NaturalLanguageParser::applicationRelay(query)) {
        // Made with relayLabel's default language and used for the history title and the search
        // text, so neither follows the interface language as the visible title does.
        const QString label = relayLabel(relay->target.preset);
        // The preset is part of the identifier, so relay rows for different targets stay distinct,
        // whereas each other kind of row has one fixed identifier.
        add(CandidateIdentifier::intent(QStringLiteral("relay:") + toRaw(relay->target.preset)),
            text(LauncherRowText::sendTo, {relayLabel(relay->target.preset, language)}),
            japanese(LauncherRowText::sendTo, {label}), relay->text, CandidateKind::integration,
            CandidateActions::RelayToApplication{*relay}, label + QLatin1Char(' ') + label, kRelayScore);
    }
    return rows;
}

} // namespace IntentCandidates
