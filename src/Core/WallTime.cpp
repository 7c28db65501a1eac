#include "Core/WallTime.h"

#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/timezone.h>

#include <memory>

namespace {

std::unique_ptr<icu::Calendar> calendarAt(const QDateTime& date, const QTimeZone& zone)
{
    UErrorCode status = U_ZERO_ERROR;
    const QByteArray id = zone.isValid() ? zone.id() : QTimeZone::systemTimeZoneId();
    auto calendar = std::make_unique<icu::GregorianCalendar>(
        icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(id.toStdString())), status);
    if (U_FAILURE(status)) {
        return nullptr;
    }
    calendar->setSkippedWallTimeOption(UCAL_WALLTIME_NEXT_VALID);
    calendar->setRepeatedWallTimeOption(UCAL_WALLTIME_FIRST);
    calendar->setTime(UDate(date.toMSecsSinceEpoch()), status);
    return U_SUCCESS(status) ? std::move(calendar) : nullptr;
}

std::optional<QDateTime> timeOf(icu::Calendar& calendar)
{
    UErrorCode status = U_ZERO_ERROR;
    const UDate time = calendar.getTime(status);
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    return QDateTime::fromMSecsSinceEpoch(qint64(time), Qt::UTC);
}

} // namespace

namespace WallTime {

std::optional<QDateTime> atTime(const QDateTime& date, int hour, int minute, const QTimeZone& zone)
{
    if (!date.isValid() || hour < 0 || hour > 23 || minute < 0 || minute > 59) {
        return std::nullopt;
    }
    std::unique_ptr<icu::Calendar> calendar = calendarAt(date, zone);
    if (!calendar) {
        return std::nullopt;
    }
    calendar->set(UCAL_HOUR_OF_DAY, hour);
    calendar->set(UCAL_MINUTE, minute);
    calendar->set(UCAL_SECOND, 0);
    calendar->set(UCAL_MILLISECOND, 0);
    return timeOf(*calendar);
}

std::optional<QDateTime> onDay(const QDate& day, const QDateTime& timeSource, const QTimeZone& zone)
{
    if (!day.isValid() || !timeSource.isValid()) {
        return std::nullopt;
    }
    std::unique_ptr<icu::Calendar> calendar = calendarAt(timeSource, zone);
    if (!calendar) {
        return std::nullopt;
    }
    // Hour, minute, second and millisecond stay as read from the source.
    calendar->set(day.year(), day.month() - 1, day.day());
    return timeOf(*calendar);
}

QDate dayOf(const QDateTime& date, const QTimeZone& zone)
{
    return date.toTimeZone(zone.isValid() ? zone : QTimeZone::systemTimeZone()).date();
}

QDateTime startOfDay(const QDateTime& date, const QTimeZone& zone)
{
    const QTimeZone z = zone.isValid() ? zone : QTimeZone::systemTimeZone();
    return dayOf(date, z).startOfDay(z).toUTC();
}

} // namespace WallTime
