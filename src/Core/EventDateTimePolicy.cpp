/*
 * Reads typed event times and writes event dates, ranges and lengths as short Japanese or English
 * text. Days are taken in the caller's time zone through dayIn, so the same two instants can be
 * one day in one zone and two in another. rangeText and pointText are put together from dayText
 * and timeText, and matchingChip finds a chip through durationMinutes. Input that makes no sense,
 * such as an impossible hour or an end before its start, mostly gives an empty result instead of
 * an error.
 */
#include "Core/EventDateTimePolicy.h"

#include "Core/TextFold.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

bool isJapanese(const QLocale& locale)
{
    return locale.language() == QLocale::Japanese;
}

// The zone decides the day: 20:00 UTC on 1 May is already 2 May in Tokyo.
QDate dayIn(const QDateTime& date, const QTimeZone& zone)
{
    return date.toTimeZone(zone).date();
}

std::optional<int> toInt(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

namespace EventTimeInputParser {

std::optional<Time> parse(const QString& input)
{
    // The markers and patterns below are in lower case and hold no spaces, so "3:30 PM" has to
    // become "3:30pm" first.
    QString text = TextFold::foldWidth(input).trimmed().toLower();
    text.remove(QLatin1Char(' '));
    if (text.isEmpty()) {
        return std::nullopt;
    }

    static const std::pair<const char*, bool> markers[] = {
        {"午前", false}, {"午後", true}, {"am", false}, {"pm", true}, {"a.m.", false}, {"p.m.", true},
    };
    std::optional<bool> pm;
    // Takes off one marker, at the start or the end, and stops. A second marker stays in the text,
    // which then fits none of the patterns.
    for (const auto& [marker, isPm] : markers) {
        const QString m = QString::fromUtf8(marker);
        if (text.startsWith(m)) {
            text = text.mid(m.size());
            pm = isPm;
            break;
        }
        if (text.endsWith(m)) {
            text.chop(m.size());
            pm = isPm;
            break;
        }
    }

    // Minutes are optional, and so is their closing sign: "3時" is 3:00, "3時5" is 3:05 and "3時半" is
    // 3:30.
    static const QRegularExpression kanji(QStringLiteral("^(\\d{1,2})時(?:(\\d{1,2})分?|(半))?$"));
    static const QRegularExpression separated(QStringLiteral("^(\\d{1,2})[:.](\\d{1,2})$"));
    static const QRegularExpression digits(QStringLiteral("^(\\d{1,4})$"));

    std::optional<int> hour;
    std::optional<int> minute;
    if (const auto m = kanji.match(text); m.hasMatch()) {
        hour = toInt(m.captured(1));
        if (m.hasCaptured(3)) {
            minute = 30;
        } else if (m.hasCaptured(2)) {
            minute = toInt(m.captured(2)).value_or(0);
        } else {
            minute = 0;
        }
    } else if (const auto m = separated.match(text); m.hasMatch()) {
        hour = toInt(m.captured(1));
        minute = toInt(m.captured(2));
    } else if (const auto m = digits.match(text); m.hasMatch()) {
        const QString d = m.captured(1);
        // The number of digits decides the split: "9" is 9:00, "930" is 9:30 and "1430" is 14:30.
        if (d.size() <= 2) {
            hour = toInt(d);
            minute = 0;
        } else if (d.size() == 3) {
            hour = toInt(d.left(1));
            minute = toInt(d.mid(1));
        } else {
            hour = toInt(d.left(2));
            minute = toInt(d.mid(2));
        }
    } else {
        return std::nullopt;
    }
    if (!hour || !minute) {
        return std::nullopt;
    }
    int h = *hour;
    if (pm) {
        // A marker goes with a 12-hour clock, so "15:00 pm" is refused; 0 still passes, and "0:30
        // pm" becomes 12:30.
        if (h > 12) {
            return std::nullopt;
        }
        // 12 is the odd one out: 12 pm stays 12 and 12 am becomes 0, while 3 pm becomes 15.
        if (*pm) {
            h = h == 12 ? 12 : h + 12;
        } else if (h == 12) {
            h = 0;
        }
    }
    // Refuses 24:00 too. No lower bound is needed, since the patterns admit no minus sign.
    if (h > 23 || *minute >= 60) {
        return std::nullopt;
    }
    return Time{h, *minute};
}

} // namespace EventTimeInputParser

namespace EventRangeFormatter {

QString allDayWord(const QLocale& locale)
{
    return isJapanese(locale) ? QStringLiteral("終日") : QStringLiteral("All day");
}

QString dayText(const QDateTime& date, const QTimeZone& zone, const QLocale& locale)
{
    const QDate day = dayIn(date, zone);
    if (isJapanese(locale)) {
        return locale.toString(day, QStringLiteral("M月d日(ddd)"));
    }
    // Every language but Japanese gets this order of parts, with the day and month names of its
    // own locale.
    return locale.toString(day, QStringLiteral("ddd, MMM d"));
}

QString timeText(const QDateTime& date, const QTimeZone& zone, const QLocale&)
{
    const QTime time = date.toTimeZone(zone).time();
    // A 24-hour clock in every locale; only the minutes are padded, as in "9:05".
    return QStringLiteral("%1:%2").arg(time.hour()).arg(time.minute(), 2, 10, QLatin1Char('0'));
}

QString pointText(const QDateTime& date, bool isAllDay, const QTimeZone& zone, const QLocale& locale)
{
    return dayText(date, zone, locale) + QLatin1Char(' ') +
           (isAllDay ? allDayWord(locale) : timeText(date, zone, locale));
}

QString rangeText(const QDateTime& start, const QDateTime& end, bool isAllDay, const QTimeZone& zone,
                  const QLocale& locale)
{
    const QDate startDay = dayIn(start, zone);
    const QDate endDay = dayIn(end, zone);
    QString text = dayText(start, zone, locale);
    if (isAllDay) {
        // The end of an all-day event is its last day, not the day after; if it is the start day
        // or earlier, only the start is shown.
        if (endDay > startDay) {
            text += QStringLiteral(" → ") + dayText(end, zone, locale);
        }
        return text + QLatin1Char(' ') + allDayWord(locale);
    }
    text += QLatin1Char(' ') + timeText(start, zone, locale) + QStringLiteral(" → ");
    // The day is repeated only when it differs, so a range within one day ends with the bare time.
    if (endDay != startDay) {
        text += dayText(end, zone, locale) + QLatin1Char(' ');
    }
    return text + timeText(end, zone, locale);
}

std::optional<QString> durationText(const QDateTime& start, const QDateTime& end, bool isAllDay,
                                    const QTimeZone& zone, const QLocale& locale)
{
    const bool japanese = isJapanese(locale);
    if (isAllDay) {
        // Both days count, hence the plus one below: Monday to Wednesday is a difference of 2 and
        // reads as 3 days.
        const qint64 days = dayIn(start, zone).daysTo(dayIn(end, zone));
        if (days < 0) {
            return std::nullopt;
        }
        if (japanese) {
            return QString::number(days + 1) + QStringLiteral("日間");
        }
        return days == 0 ? QStringLiteral("1 day") : QStringLiteral("%1 days").arg(days + 1);
    }
    if (end < start) {
        return std::nullopt;
    }
    // Seconds beyond a whole minute are dropped. 90 minutes give "1 hr 30 min", and 120 give "2
    // hr" without a rest.
    const qint64 minutes = start.secsTo(end) / 60;
    const QString minuteWord = japanese ? QStringLiteral("分") : QStringLiteral(" min");
    const QString hourWord = japanese ? QStringLiteral("時間") : QStringLiteral(" hr");
    if (minutes < 60) {
        return QString::number(minutes) + minuteWord;
    }
    const qint64 hours = minutes / 60;
    const qint64 rest = minutes % 60;
    if (rest == 0) {
        return QString::number(hours) + hourWord;
    }
    return QString::number(hours) + hourWord + (japanese ? QString() : QStringLiteral(" ")) +
           QString::number(rest) + minuteWord;
}

// Counts changes of calendar day, not spans of 24 hours: 23:00 to 01:00 gives 1. An end on an
// earlier day gives 0.
int dayOffset(const QDateTime& start, const QDateTime& end, const QTimeZone& zone)
{
    const qint64 days = dayIn(start, zone).daysTo(dayIn(end, zone));
    return days < 0 ? 0 : int(days);
}

} // namespace EventRangeFormatter

std::optional<int> durationMinutes(EventDurationChip chip)
{
    switch (chip) {
    case EventDurationChip::fifteenMinutes:
        return 15;
    case EventDurationChip::thirtyMinutes:
        return 30;
    case EventDurationChip::oneHour:
        return 60;
    case EventDurationChip::twoHours:
        return 120;
    case EventDurationChip::allDay:
        // All day has no length in minutes, so callers must handle the empty result.
        return std::nullopt;
    }
    return std::nullopt;
}

namespace EventEditPolicy {

std::optional<EventDurationChip> matchingChip(const Range& range, const QTimeZone& zone)
{
    if (range.isAllDay) {
        // The all-day chip stands for a single day; an all-day range over several days matches no
        // chip.
        if (dayIn(range.start, zone) == dayIn(range.end, zone)) {
            return EventDurationChip::allDay;
        }
        return std::nullopt;
    }
    // Cut to whole minutes, so a range of 30 minutes and 40 seconds still matches the 30-minute
    // chip.
    const qint64 minutes = range.start.secsTo(range.end) / 60;
    for (const auto chip : allEventDurationChips()) {
        // An empty optional never equals a number, so a timed range cannot match the all-day chip,
        // however long it is.
        if (durationMinutes(chip) == minutes) {
            return chip;
        }
    }
    return std::nullopt;
}

} // namespace EventEditPolicy

namespace EventKitAttachmentNotePolicy {

// Gives one heading and then two lines for each link, its file name and its address; without links
// there is no note at all, not a bare heading.
std::optional<QString> notes(const QList<QUrl>& urls)
{
    if (urls.isEmpty()) {
        return std::nullopt;
    }
    QStringList lines{QStringLiteral("添付ファイル（Quorlin / Mac内リンク）")};
    for (const QUrl& url : urls) {
        lines.append(QStringLiteral("• ") + url.fileName());
        // Percent-encoding keeps spaces and non-ASCII characters out of the address, so it stays
        // in one piece within plain text.
        lines.append(QStringLiteral("  ") + url.toString(QUrl::FullyEncoded));
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace EventKitAttachmentNotePolicy
