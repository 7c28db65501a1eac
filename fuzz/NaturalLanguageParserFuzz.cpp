// The date parser and the other readers of free text typed into the launcher, in a zone without
// daylight saving and in two with it, each on the eve of a change.
#include "Core/NaturalLanguageParser.h"
#include "FuzzSupport.h"

#include <QTimeZone>

namespace {

struct Moment {
    QTimeZone zone;
    QDateTime now;
};

const QList<Moment>& moments()
{
    static const QList<Moment> list = [] {
        QList<Moment> result;
        for (const auto& [zoneName, local] : {std::pair{"Asia/Tokyo", "2026-06-11T10:20:00"},
                                              std::pair{"America/New_York", "2026-03-07T12:00:00"},
                                              std::pair{"Europe/London", "2026-10-24T23:30:00"}}) {
            const QTimeZone zone(zoneName);
            if (!zone.isValid()) {
                Fuzz::fail("a time zone is missing on this machine", zoneName);
            }
            // The wall-clock time in that zone, whatever the process's own zone is.
            const QDateTime wall = QDateTime::fromString(QString::fromLatin1(local), Qt::ISODate);
            result.append({zone, QDateTime(wall.date(), wall.time(), zone)});
        }
        return result;
    }();
    return list;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = Fuzz::text(data, size);
    const auto time = NaturalLanguageParser::explicitTime(text);
    if (time) {
        Fuzz::check(time->hour >= 0 && time->hour < 24 && time->minute >= 0 && time->minute < 60,
                    "date parser: a clock time out of range", text.toUtf8());
    }
    for (const Moment& moment : moments()) {
        if (const auto parsed = NaturalLanguageParser::parsedTemporal(text, moment.now, moment.zone)) {
            Fuzz::check(parsed->date.isValid(), "date parser: a date was found but it is not a valid time",
                        text.toUtf8());
            // A time the zone skips moves on to the next valid one; it never turns the day into an
            // all-day date.
            Fuzz::check(!time || parsed->hasExplicitTime,
                        "date parser: the clock time in the text was dropped from the date", text.toUtf8());
            NaturalLanguageParser::nextAvailableTime(parsed->date, moment.now, moment.zone);
        }
    }
    NaturalLanguageParser::cleanedTitle(text);
    NaturalLanguageParser::snippet(text);
    NaturalLanguageParser::workflow(text);
    NaturalLanguageParser::applicationRelay(text);
    NaturalLanguageParser::cleanRelayPayload(text);
    return 0;
}
