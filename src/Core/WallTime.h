#pragma once

#include <QDate>
#include <QDateTime>
#include <QTimeZone>

#include <optional>

// Local clock arithmetic through ICU's calendar, so that times the zone skips or repeats (a
// daylight-saving change) resolve one way everywhere: a skipped time takes the next time that
// exists, a repeated time the first of its two moments.
namespace WallTime {

// The same local day as `date` at hour:minute:00.
std::optional<QDateTime> atTime(const QDateTime& date, int hour, int minute, const QTimeZone& zone);
// The local day `day` with the time of day (to the millisecond) of `timeSource`.
std::optional<QDateTime> onDay(const QDate& day, const QDateTime& timeSource, const QTimeZone& zone);
// Midnight starting the local day of `date`.
QDateTime startOfDay(const QDateTime& date, const QTimeZone& zone);
QDate dayOf(const QDateTime& date, const QTimeZone& zone);

} // namespace WallTime
