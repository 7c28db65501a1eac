#include "Core/NaturalLanguageParser.h"

#include "Core/Graphemes.h"
#include "Core/Identifiers.h"
#include "Core/QuickCommandMatcher.h"
#include "Core/WebAddressRule.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <functional>
#include <limits>
#include <utility>

namespace NaturalLanguageParser {

namespace {

QRegularExpression pattern(const QString& text, bool caseInsensitive = false)
{
    QRegularExpression::PatternOptions options = QRegularExpression::UseUnicodePropertiesOption;
    if (caseInsensitive) {
        options |= QRegularExpression::CaseInsensitiveOption;
    }
    return QRegularExpression(text, options);
}

// A written date: "2026年3月5日" (year optional), then "3/5".
const QRegularExpression& writtenDateWithKanji()
{
    static const QRegularExpression re =
        pattern(QStringLiteral("(?:(\\d{4})年)?(1[0-2]|0?[1-9])月(3[01]|[12]?\\d)日"));
    return re;
}

const QRegularExpression& writtenDateWithSlash()
{
    static const QRegularExpression re =
        pattern(QStringLiteral("(?<!\\d)(1[0-2]|0?[1-9])/(3[01]|[12]?\\d)(?!\\d)"));
    return re;
}

// "時" followed by "間" is a duration ("2時間"), never a clock time; so is a number after "時" that a
// duration unit follows ("10時 2時間" is ten o'clock for two hours, not 10:02).
const QRegularExpression& clockTime()
{
    static const QRegularExpression re = pattern(
        QStringLiteral("(?:(午前|午後)\\s*)?([01]?\\d|2[0-3])"
                       "(?::([0-5]?\\d)|時(?!間)(?:\\s*([0-5]?\\d)(?!\\d|\\s*(?:時間|分間))\\s*分?)?)"));
    return re;
}

struct DayWord {
    const char* word;
    int daysAhead;
};
constexpr std::array<DayWord, 3> kDayWords{{{"明後日", 2}, {"明日", 1}, {"今日", 0}}};

struct TitleCleaningPattern {
    QRegularExpression re;
    bool needsDigit; // matches nothing without a digit
};

// Each occurrence becomes one space, in this order.
const QList<TitleCleaningPattern>& titleCleaningPatterns()
{
    static const QList<TitleCleaningPattern> patterns = [] {
        const std::pair<const char*, bool> texts[] = {
            {"(?i)^\\s*(calendar|cal|todo|remind(?:er)?)\\s*(?:へ|に|で|の)?\\s*", false},
            {"(?:\\d{4}年)?(?:1[0-2]|0?[1-9])月(?:3[01]|[12]?\\d)日(?:の|に|で)?", true},
            {"(?<!\\d)(?:1[0-2]|0?[1-9])/(?:3[01]|[12]?\\d)(?:の|に|で)?", true},
            {"今日(?:の|に|で)?|明日(?:の|に|で)?|明後日(?:の|に|で)?", false},
            {"\\d+\\s*(時間|分)", true},
            {"(?:(?:午前|午後)\\s*)?(?:[01]?\\d|2[0-3])(?::[0-5]?\\d|時(?:\\s*[0-5]?\\d\\s*分?)?)", true},
            {"(?i)(リマインダー|リマインド|カレンダー|スケジュール|todo化|todo)(?:へ|に|で|の)?", false},
            {"^\\s*(?:の|に|で)\\s*", false},
            {"\\s*(?:という(?:内容|もの|の))?\\s*(?:と|を)?(?:登録|追加|作成)(?:して|する)?(?:ください|"
             "下さい)"
             "?[。！!]*$",
             false},
            {"\\s*(?:を)?(?:予定に入れて|カレンダーに入れて|todoにして|Todoにして)(?:ください|下さい)?[。！!]"
             "*"
             "$",
             false},
            {"[。！!]$", false},
        };
        QList<TitleCleaningPattern> list;
        for (const auto& [text, needsDigit] : texts) {
            list.append({pattern(QString::fromUtf8(text)), needsDigit});
        }
        return list;
    }();
    return patterns;
}

const QStringList& notePrefixes()
{
    static const QStringList prefixes{QStringLiteral("note "), QStringLiteral("memo "),
                                      QStringLiteral("メモ "), QStringLiteral("メモして "),
                                      QStringLiteral("メモにして ")};
    return prefixes;
}

const QStringList& snippetPrefixes()
{
    static const QStringList prefixes{QStringLiteral("snip "), QStringLiteral("snippet "),
                                      QStringLiteral("スニペット ")};
    return prefixes;
}

struct AssistantEntry {
    AppPromptTarget::Preset preset;
    QStringList markers;
    QString applicationPath;
};

const QList<AssistantEntry>& assistantEntries()
{
    static const QList<AssistantEntry> entries{
        {AppPromptTarget::Preset::chatGPTWeb,
         {QStringLiteral("ChatGPT Web"), QStringLiteral("WebのChatGPT"), QStringLiteral("ブラウザのChatGPT")},
         QString()},
        {AppPromptTarget::Preset::codexNewTask,
         {QStringLiteral("Codex"), QStringLiteral("コーデックス")},
         QStringLiteral("/Applications/ChatGPT.app")},
        {AppPromptTarget::Preset::chatGPT,
         {QStringLiteral("ChatGPT"), QStringLiteral("チャットGPT"), QStringLiteral("チャットジーピーティー")},
         QStringLiteral("/Applications/ChatGPT.app")},
        {AppPromptTarget::Preset::notionAI,
         {QStringLiteral("Notion AI"), QStringLiteral("NotionAI"), QStringLiteral("ノーションAI")},
         QStringLiteral("/Applications/Notion.app")},
        {AppPromptTarget::Preset::notionSearch,
         {QStringLiteral("Notion"), QStringLiteral("ノーション")},
         QStringLiteral("/Applications/Notion.app")},
    };
    return entries;
}

const QList<QRegularExpression>& relayPayloadPatterns()
{
    static const QList<QRegularExpression> patterns = [] {
        const char* const texts[] = {
            "^(に|で|へ)\\s*",
            "^(次の内容を|これを|以下を)\\s*",
            "\\s*([をと])?(聞いて|聞く|お願いして|依頼して|送って|送信して|検索して|調べて)(ください|下さい)?"
            "[。！!]*$",
            "\\s*(を)?(ChatGPT\\s*Web|WebのChatGPT|ブラウザのChatGPT|Codex|コーデックス|ChatGPT|チャットGPT|"
            "チャットジーピーティー|Notion\\s*AI|NotionAI|ノーションAI|Notion|ノーション)(に|で|へ)\\s*$",
            "\\s*[をと]\\s*$",
        };
        QList<QRegularExpression> list;
        for (const char* text : texts) {
            list.append(pattern(QString::fromUtf8(text), true));
        }
        return list;
    }();
    return patterns;
}

std::optional<qint64> asciiInteger(QStringView digits)
{
    if (digits.isEmpty()) {
        return std::nullopt;
    }
    qint64 value = 0;
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return std::nullopt;
        }
        const int digit = c.unicode() - '0';
        if (value > (std::numeric_limits<qint64>::max() - digit) / 10) {
            return std::nullopt;
        }
        value = value * 10 + digit;
    }
    return value;
}

// The day `month`/`day` of `year`, normalised as a lenient calendar does (day 0 is the last day
// of the month before, 2月30日 a day in March).
std::optional<QDate> lenientDate(qint64 year, qint64 month, qint64 day)
{
    if (year < -99999 || year > 99999 || month < 1 || month > 12 || day < 0 || day > 31) {
        return std::nullopt;
    }
    const QDate first(int(year), int(month), 1);
    if (!first.isValid()) {
        return std::nullopt;
    }
    const QDate date = first.addDays(day - 1);
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

QDateTime startOfDay(const QDate& day, const QTimeZone& zone)
{
    return day.startOfDay(zone);
}

// `hour`:`minute`:00 on `day`. A time the zone skips (a clock put forward) moves to the next
// existing time, the moment the clock jumps; a time the zone repeats (a clock put back) is its
// first occurrence. Qt 6.4 leaves the first case invalid and does not promise which occurrence
// it takes in the second, so both are resolved here from the zone's transitions.
std::optional<QDateTime> timeOnDay(const QDate& day, int hour, int minute, const QTimeZone& zone)
{
    const QDateTime direct(day, QTime(hour, minute), zone);
    if (!zone.isValid() || !zone.hasTransitions()) {
        return direct.isValid() ? std::optional<QDateTime>(direct) : std::nullopt;
    }
    // The wall time written as if it were UTC, so that an offset turns it into an instant.
    const QDateTime wall(day, QTime(hour, minute), Qt::UTC);
    if (!wall.isValid()) {
        return std::nullopt;
    }
    // Most days have no change of offset anywhere near: the time exists once.
    if (direct.isValid() && zone.offsetFromUtc(wall.addDays(-2)) == zone.offsetFromUtc(wall.addDays(2))) {
        return direct;
    }
    // Offsets never exceed a day, so every transition that can touch this wall time lies within
    // two days of it.
    const QTimeZone::OffsetDataList transitions = zone.transitions(wall.addDays(-2), wall.addDays(2));
    if (transitions.isEmpty()) {
        return direct.isValid() ? std::optional<QDateTime>(direct) : std::nullopt;
    }
    QList<int> offsets{zone.offsetFromUtc(wall.addDays(-2))};
    for (const QTimeZone::OffsetData& transition : transitions) {
        offsets.append(transition.offsetFromUtc);
    }
    std::optional<QDateTime> earliest;
    for (const int offset : offsets) {
        const QDateTime instant = wall.addSecs(-offset);
        if (zone.offsetFromUtc(instant) == offset && (!earliest || instant < *earliest)) {
            earliest = instant;
        }
    }
    if (earliest) {
        return earliest->toTimeZone(zone);
    }
    // Skipped: the first transition after which the wall clock shows a later time.
    for (const QTimeZone::OffsetData& transition : transitions) {
        const int before = zone.offsetFromUtc(transition.atUtc.addSecs(-1));
        const QDateTime jumpFrom = transition.atUtc.addSecs(before);
        const QDateTime jumpTo = transition.atUtc.addSecs(transition.offsetFromUtc);
        if (jumpFrom <= wall && wall < jumpTo) {
            return transition.atUtc.toTimeZone(zone);
        }
    }
    return direct.isValid() ? std::optional<QDateTime>(direct) : std::nullopt;
}

// Splits at separators, skipping empty pieces; after `maxSplits` pieces the rest is one piece.
QStringList splitSkippingEmpty(const QString& text, const std::function<bool(QChar)>& isSeparator,
                               int maxSplits)
{
    QStringList pieces;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size() && pieces.size() < maxSplits; ++i) {
        if (!isSeparator(text.at(i))) {
            continue;
        }
        if (i > start) {
            pieces.append(text.mid(start, i - start));
        }
        start = i + 1;
    }
    if (start < text.size()) {
        pieces.append(text.mid(start));
    }
    return pieces;
}

QString dropCharacters(const QString& text, qsizetype count)
{
    const QList<qsizetype> bounds = Graphemes::boundaries(text);
    return text.mid(bounds[qMin(count, bounds.size() - 1)]);
}

} // namespace

bool mayHoldDigit(const QString& text)
{
    // The patterns' "\\d" is a decimal digit of any script. Outside ASCII only the block of
    // ideographic symbols, kana and ideographs is known to hold none; the rest is left to them.
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        const char16_t u = c.unicode();
        return u < 0x80 ? (u >= u'0' && u <= u'9') : (u < 0x3000 || u > 0x9FFF);
    });
}

std::optional<qint64> integer(int group, const QRegularExpressionMatch& match)
{
    if (!match.hasCaptured(group)) {
        return std::nullopt;
    }
    return asciiInteger(match.capturedView(group));
}

std::optional<qint64> firstInteger(const QString& patternText, const QString& text)
{
    // Asked with the same few patterns on every keystroke that names an event: each is compiled
    // once per thread, not once per call.
    thread_local QHash<QString, QRegularExpression> compiled;
    auto found = compiled.constFind(patternText);
    if (found == compiled.cend()) {
        if (compiled.size() >= 16) {
            compiled.clear();
        }
        found = compiled.insert(patternText, pattern(patternText));
    }
    const QRegularExpression& re = *found;
    if (!re.isValid()) {
        return std::nullopt;
    }
    const QRegularExpressionMatch match = re.match(text);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    return integer(1, match);
}

std::optional<ClockTime> explicitTime(const QString& text)
{
    const QRegularExpressionMatch match = clockTime().match(text);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    const auto hourValue = integer(2, match);
    if (!hourValue) {
        return std::nullopt;
    }
    int hour = int(*hourValue);
    std::optional<qint64> minute = integer(3, match);
    if (!minute) {
        minute = integer(4, match);
    }
    if (match.hasCaptured(1)) {
        if (match.captured(1) == QStringLiteral("午後") && hour < 12) {
            hour += 12;
        } else if (match.captured(1) == QStringLiteral("午前") && hour == 12) {
            hour = 0;
        }
    }
    return ClockTime{hour, int(minute.value_or(0))};
}

std::optional<ParsedTemporal> parsedTemporal(const QString& text, const QDateTime& now, const QTimeZone& zone)
{
    std::optional<int> daysAhead;
    for (const DayWord& word : kDayWords) {
        if (text.contains(QString::fromUtf8(word.word))) {
            daysAhead = word.daysAhead;
            break;
        }
    }
    // Dates and times are written with digits: without a digit or a day word there is nothing
    // to read, and the patterns and the time zone are left alone.
    if (!daysAhead && !mayHoldDigit(text)) {
        return std::nullopt;
    }
    const QDate today = now.toTimeZone(zone).date();

    std::optional<qint64> writtenYear;
    std::optional<std::pair<qint64, qint64>> monthDay;
    {
        const QRegularExpressionMatch match = writtenDateWithKanji().match(text);
        if (match.hasMatch()) {
            const auto month = integer(2, match);
            const auto day = integer(3, match);
            if (month && day) {
                monthDay = {*month, *day};
                writtenYear = integer(1, match);
            }
        }
    }
    if (!monthDay) {
        const QRegularExpressionMatch match = writtenDateWithSlash().match(text);
        if (match.hasMatch()) {
            const auto month = integer(1, match);
            const auto day = integer(2, match);
            if (month && day) {
                monthDay = {*month, *day};
            }
        }
    }

    const std::optional<ClockTime> time = explicitTime(text);

    QDate baseDay;
    if (!monthDay) {
        if (!daysAhead && !time) {
            return std::nullopt;
        }
        baseDay = today;
        if (daysAhead) {
            const QDate ahead = today.addDays(*daysAhead);
            if (ahead.isValid()) {
                baseDay = ahead;
            }
        }
    } else {
        const auto date = lenientDate(writtenYear.value_or(today.year()), monthDay->first, monthDay->second);
        if (!date) {
            return std::nullopt;
        }
        baseDay = *date;
        if (!writtenYear && baseDay < today) {
            const QDate nextYear = baseDay.addYears(1);
            if (nextYear.isValid()) {
                baseDay = nextYear;
            }
        }
    }

    if (time) {
        if (const auto dateTime = timeOnDay(baseDay, time->hour, time->minute, zone)) {
            return ParsedTemporal{*dateTime, true};
        }
    }
    return ParsedTemporal{startOfDay(baseDay, zone), false};
}

QDateTime nextAvailableTime(const QDateTime& day, const QDateTime& now, const QTimeZone& zone)
{
    const QDateTime localDay = day.toTimeZone(zone);
    const QDateTime localNow = now.toTimeZone(zone);
    if (localDay.date() != localNow.date()) {
        return timeOnDay(localDay.date(), 9, 0, zone).value_or(day);
    }
    QDateTime next = localNow.addSecs(3600);
    if (!next.isValid()) {
        next = localNow;
    }
    // The full hour goes on the day of `next`: after 23:00 that is tomorrow, never today's 00:00.
    return timeOnDay(next.date(), next.time().hour(), 0, zone).value_or(next);
}

QString cleanedTitle(const QString& text)
{
    static const QRegularExpression blanks = pattern(QStringLiteral("\\s+"));
    // The pattern runs only when there is something to collapse: the usual title has nothing but
    // single plain spaces.
    const auto collapseBlanks = [](QString& title) {
        bool previousBlank = false;
        for (const QChar c : std::as_const(title)) {
            const bool blank = c.isSpace() || c.unicode() == 0x180E;
            if (blank && (previousBlank || c != QLatin1Char(' '))) {
                title.replace(blanks, QStringLiteral(" "));
                return;
            }
            previousBlank = blank;
        }
    };
    // Several patterns hold "\\s*…\\s*", which costs time quadratic in the length of a blank run
    // ("会議" and 100,000 blanks took seconds). Every pattern reads any run of blanks as it reads
    // one blank, and the result collapses them anyway, so runs are collapsed before each pattern:
    // the matches are the same, and runs left by removed words ("明日明日…") stay short too.
    // Removing words only leaves spaces: a text without digits never gets one.
    const bool digits = mayHoldDigit(text);
    QString title = text;
    for (const TitleCleaningPattern& cleaning : titleCleaningPatterns()) {
        if (cleaning.needsDigit && !digits) {
            continue;
        }
        collapseBlanks(title);
        title.replace(cleaning.re, QStringLiteral(" "));
    }
    static const QRegularExpression brackets = pattern(QStringLiteral("[「」『』]"));
    title.remove(brackets);
    title.replace(blanks, QStringLiteral(" "));
    return title.trimmed();
}

QString stripPrefix(const QString& text, const QStringList& prefixes)
{
    const QString lower = text.toLower();
    for (const QString& prefix : prefixes) {
        if (lower.startsWith(prefix.toLower())) {
            return dropCharacters(text, Graphemes::count(prefix)).trimmed();
        }
    }
    return text;
}

std::optional<SnippetDraft> snippet(const QString& text)
{
    const QString note = stripPrefix(text, notePrefixes());
    if (note != text && !note.isEmpty()) {
        return SnippetDraft{QString(), note};
    }
    const QString stripped = stripPrefix(text, snippetPrefixes());
    if (stripped == text) {
        return std::nullopt;
    }
    const QStringList pieces = splitSkippingEmpty(
        stripped, [](QChar c) { return c == QLatin1Char(' '); }, 1);
    if (pieces.isEmpty()) {
        return std::nullopt;
    }
    if (pieces.size() == 1) {
        return SnippetDraft{QString(), pieces.first()};
    }
    return SnippetDraft{pieces.at(0), pieces.at(1)};
}

std::optional<WorkflowDefinition> workflow(const QString& text)
{
    const QString trimmed = text.trimmed();
    const QString lower = trimmed.toLower();
    QString rest;
    bool found = false;
    for (const QString& prefix : {QStringLiteral("workflow "), QStringLiteral("ワークフロー ")}) {
        if (lower.startsWith(prefix)) {
            rest = dropCharacters(trimmed, Graphemes::count(prefix));
            found = true;
            break;
        }
    }
    if (!found) {
        return std::nullopt;
    }
    QStringList pieces = splitSkippingEmpty(
        rest, [](QChar c) { return c == QLatin1Char('|') || c == QChar(0xFF5C); }, 2);
    if (pieces.size() != 3) {
        return std::nullopt;
    }
    for (QString& piece : pieces) {
        piece = piece.trimmed();
    }
    const QString& name = pieces.at(0);
    const QString& keyword = pieces.at(1);
    const QString& urlTemplate = pieces.at(2);
    static const QRegularExpression keywordPattern = pattern(QStringLiteral("^[a-zA-Z0-9_-]{1,24}$"));
    // The host the browser will open ("https:example.com/?q=" names one; QUrl sees none there).
    if (name.isEmpty() || !keywordPattern.match(keyword).hasMatch() ||
        !urlTemplate.contains(QStringLiteral("{query}")) ||
        !QuickCommandMatcher::webURL(urlTemplate, QStringLiteral("test")) ||
        WebAddressRule::read(urlTemplate).host().isEmpty()) {
        return std::nullopt;
    }

    WorkflowDefinition definition;
    definition.schemaVersion = 1;
    definition.id = QStringLiteral("user.") + Identifiers::newLowerUuid();
    definition.name = name;
    definition.description = keyword + QStringLiteral(" に続く文字をURLへ渡して開く");
    definition.keywords = {keyword};
    definition.acceptsAnyInput = false;
    definition.isEnabled = true;
    definition.steps = {WorkflowStep{WorkflowStep::Kind::openURL, urlTemplate}};
    return definition;
}

QString cleanRelayPayload(const QString& text)
{
    QString payload = text.trimmed();
    for (const QRegularExpression& re : relayPayloadPatterns()) {
        payload.remove(re);
        payload = payload.trimmed();
    }
    return payload;
}

std::optional<ApplicationRelayRequest> applicationRelay(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return std::nullopt;
    }
    static const QStringList requestWords{QStringLiteral("聞"), QStringLiteral("お願"), QStringLiteral("送"),
                                          QStringLiteral("検索")};
    const auto hasRequestWord = [](const QString& part) {
        for (const QString& word : requestWords) {
            if (part.contains(word)) {
                return true;
            }
        }
        return false;
    };
    for (const AssistantEntry& entry : assistantEntries()) {
        for (const QString& marker : entry.markers) {
            const qsizetype at = trimmed.indexOf(marker, 0, Qt::CaseInsensitive);
            if (at < 0) {
                continue;
            }
            const QString before = trimmed.left(at);
            QString after = trimmed.mid(at + marker.size());
            const bool startsWithParticle =
                after.startsWith(QStringLiteral("に")) || after.startsWith(QStringLiteral("で"));
            if (!hasRequestWord(after) && !hasRequestWord(before) && !startsWithParticle) {
                continue;
            }
            if (startsWithParticle || after.startsWith(QStringLiteral("へ"))) {
                after = after.mid(1);
            }
            QString payload = cleanRelayPayload(after);
            if (payload.isEmpty()) {
                payload = cleanRelayPayload(before);
            }
            if (payload.isEmpty()) {
                continue;
            }
            AppPromptTarget target;
            target.preset = entry.preset;
            target.applicationPath = entry.applicationPath;
            target.submissionPolicy = AppPromptTarget::SubmissionPolicy::askEveryTime;
            target.submitAfterPaste = false;
            return ApplicationRelayRequest{target, payload, false};
        }
    }
    return std::nullopt;
}

} // namespace NaturalLanguageParser
