#pragma once

#include "Core/SearchSourceContext.h"
#include "Models/AppPromptTarget.h"
#include "Models/SearchCandidate.h"

#include <QList>
#include <QString>

// Rows for a query that reads like a request: save a note, remind me, put it in the calendar,
// make a command, hand the text to an assistant. Fixed scores between 1170 and 1205; use never
// lifts them.
namespace IntentCandidates {

inline constexpr double kNoteScore = 1180;
inline constexpr double kReminderScore = 1170;
inline constexpr double kEventScore = 1175;
inline constexpr double kWorkflowScore = 1190;
inline constexpr double kRelayScore = 1205;

inline const QString reminderID = QStringLiteral("intent:create-reminder");
inline const QString eventID = QStringLiteral("intent:create-event");

// At most five rows, in the order note, reminder, event, command, relay.
QList<SearchCandidate> candidates(const QString& query, const SearchSourceContext& context);

// Whether the query asks for a reminder ("todo", "リマインド", ...) or an event ("予定", "calendar",
// ...). Words in Latin letters count only as whole words ("mastodon" holds no "todo"); Japanese
// words count anywhere in the text.
bool hasReminderWord(const QString& query);
bool hasCalendarWord(const QString& query);

// "ChatGPTアプリ", "Notion検索", ...: how a relay destination is named in rows ("ChatGPT app",
// "Notion Search" in English). Rows are found by the Japanese labels in both interfaces.
QString relayLabel(AppPromptTarget::Preset preset, AppLanguage language = AppLanguage::japanese);

} // namespace IntentCandidates
