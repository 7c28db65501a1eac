#pragma once

#include "Models/ApplicationRelayRequest.h"
#include "Models/SnippetDraft.h"
#include "Models/WorkflowDefinition.h"

#include <QDateTime>
#include <QRegularExpressionMatch>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <optional>

// Reads free Japanese (and some English) text typed into the launcher: a date and a clock time
// ("明日 15時", "3/5", "2026年3月5日 午後3時"), a default start time, a title without the date and
// command words, the first number before a unit, and three inline definitions (a note, a new
// command, a request for an assistant application). Pure functions; nothing is kept.
//
// Dates follow the Gregorian calendar in `zone`, leniently: "2月30日" is a day in March and
// "1/0" the last day of the month before. Patterns use Unicode semantics (\d matches full-width
// digits, \s the ideographic space), but only ASCII digits read as numbers.
namespace NaturalLanguageParser {

struct ParsedTemporal {
    QDateTime date;               // the day at 00:00, or the day and time the text names
    bool hasExplicitTime = false; // the text names a clock time and `date` carries it

    bool operator==(const ParsedTemporal&) const = default;
};

struct ClockTime {
    int hour = 0;
    int minute = 0;

    bool operator==(const ClockTime&) const = default;
};

std::optional<ParsedTemporal> parsedTemporal(const QString& text, const QDateTime& now,
                                             const QTimeZone& zone);
// The first clock time written in the text ("15時", "午後3時", "10:30"); "2時間" is a duration, not a time.
std::optional<ClockTime> explicitTime(const QString& text);
// Capture group `group` of `match` read as a base-10 integer of ASCII digits that fits 64 bits.
std::optional<qint64> integer(int group, const QRegularExpressionMatch& match);
// 09:00 on another day than today; today, the next full hour after now (00:00 of the next day
// late in the evening).
QDateTime nextAvailableTime(const QDateTime& day, const QDateTime& now, const QTimeZone& zone);
// False only for text in which no decimal digit of any script can occur, so that no date, time
// or duration is written in it.
bool mayHoldDigit(const QString& text);
// The first match of `pattern` in the text, its first group read as an integer.
std::optional<qint64> firstInteger(const QString& pattern, const QString& text);
// The text without its dates, times, durations, command words and request endings; may be empty.
QString cleanedTitle(const QString& text);
// The text after the first prefix it starts with (ignoring case), trimmed; unchanged when none fits.
QString stripPrefix(const QString& text, const QStringList& prefixes);
// "メモ 牛乳" is a note (empty keyword); "snip sig 本文" a snippet with keyword "sig".
std::optional<SnippetDraft> snippet(const QString& text);
// "workflow 名前|keyword|https://example.com/?q={query}": a new command that opens that address.
std::optional<WorkflowDefinition> workflow(const QString& text);
// "ChatGPTに…と聞いて": the text handed to that assistant.
std::optional<ApplicationRelayRequest> applicationRelay(const QString& text);
QString cleanRelayPayload(const QString& text);

} // namespace NaturalLanguageParser
