#include "Core/ScheduleEditRules.h"
#include "Core/WallTime.h"

#include <gtest/gtest.h>

namespace {

const QTimeZone kEditZone("Asia/Tokyo");
const QTimeZone kNewYork("America/New_York");

QDateTime editTime(int day, int hour, int minute, const QTimeZone& zone = kEditZone)
{
    return QDateTime(QDate(2026, 3, day), QTime(hour, minute), zone);
}

TEST(ScheduleEditRulesTest, ValidationGivesTheFirstProblemInOrder)
{
    using P = ScheduleEditProblem;
    struct Case {
        QString title;
        QDateTime start, end;
        bool allDay;
        QString link;
        std::optional<P> expected;
    } cases[] = {
        {"\u3000 \n", editTime(10, 10, 0), editTime(9, 10, 0), false, "ftp://x", P::eventTitleMissing},
        {"会議", editTime(10, 18, 0), editTime(9, 23, 0), true, "ftp://x", P::endDayBeforeStartDay},
        {"会議", editTime(10, 18, 0), editTime(10, 8, 0), true, "", std::nullopt}, // only days count
        {"会議", editTime(10, 10, 0), editTime(10, 9, 59), false, "ftp://x", P::endBeforeStart},
        {"会議", editTime(10, 10, 0), editTime(10, 10, 0), false, "", std::nullopt},
        {"会議", editTime(10, 10, 0), editTime(10, 11, 0), false, "ftp://x", P::linkInvalid},
        {"会議", editTime(10, 10, 0), editTime(10, 11, 0), false, "example.com", std::nullopt},
    };
    for (const Case& c : cases) {
        CalendarEditDraft event;
        event.title = c.title;
        event.startDate = c.start;
        event.endDate = c.end;
        event.isAllDay = c.allDay;
        event.urlString = c.link;
        EXPECT_EQ(ScheduleEditRules::validate(event, kEditZone), c.expected) << c.title.toStdString();
    }

    ReminderEditDraft reminder;
    reminder.title = " \t";
    reminder.urlString = "ftp://x";
    EXPECT_EQ(ScheduleEditRules::validate(reminder), P::reminderTitleMissing);
    reminder.title = "牛乳";
    EXPECT_EQ(ScheduleEditRules::validate(reminder), P::linkInvalid);
    reminder.urlString.clear();
    EXPECT_EQ(ScheduleEditRules::validate(reminder), std::nullopt);
}

TEST(ScheduleEditRulesTest, TurningAllDayOffGivesMidnightTheDefaultTime)
{
    struct Case {
        QDateTime due;
        bool allDay;
        int defaultMinutes;
        QDateTime expected;
    } cases[] = {
        {editTime(6, 0, 0), false, 540, editTime(6, 9, 0)},
        {editTime(6, 0, 0), false, 630, editTime(6, 10, 30)},
        {editTime(6, 0, 0), false, 1440, editTime(6, 9, 0)},
        {editTime(6, 0, 0), false, -5, editTime(6, 9, 0)},
        {editTime(6, 14, 15), false, 540, editTime(6, 14, 15)},
        {editTime(6, 0, 0), true, 540, editTime(6, 0, 0)},
    };
    for (const Case& c : cases) {
        ReminderEditDraft draft;
        draft.dueDate = c.due;
        draft.isAllDay = !c.allDay;
        ScheduleEditRules::setAllDay(draft, c.allDay, c.defaultMinutes, kEditZone);
        EXPECT_EQ(draft.isAllDay, c.allDay);
        EXPECT_EQ(draft.dueDate, c.expected) << c.defaultMinutes;
    }
}

TEST(ScheduleEditRulesTest, WallTimesSkipForwardAndTakeTheFirstOfRepeatedTimes)
{
    // 2026-03-08 02:30 does not exist in New York (the clocks jump to 03:00); 2026-11-01 01:30
    // happens twice.
    EXPECT_EQ(WallTime::atTime(editTime(8, 9, 0, kNewYork), 2, 30, kNewYork).value().toUTC(),
              QDateTime(QDate(2026, 3, 8), QTime(7, 0), Qt::UTC));
    const QDateTime repeated =
        *WallTime::atTime(QDateTime(QDate(2026, 11, 1), QTime(12, 0), kNewYork), 1, 30, kNewYork);
    EXPECT_EQ(repeated.toUTC(), QDateTime(QDate(2026, 11, 1), QTime(5, 30), Qt::UTC)); // EDT, the first
    // Picking another day keeps the time of day, across the change too.
    EXPECT_EQ(ScheduleEditRules::pickingDay(editTime(7, 14, 15, kNewYork), QDate(2026, 3, 9), kNewYork),
              editTime(9, 14, 15, kNewYork));
    EXPECT_EQ(ScheduleEditRules::movingToDayOffset(editTime(2, 7, 45), 1, editTime(5, 23, 0), kEditZone),
              editTime(6, 7, 45));
}

TEST(ScheduleEditRulesTest, TypedAndSteppedTimes)
{
    using ScheduleEditRules::TimeEntry;
    const QDateTime date = editTime(6, 10, 0);
    EXPECT_EQ(ScheduleEditRules::committingTime("25:00", date, kEditZone), (TimeEntry{date, true}));
    EXPECT_EQ(ScheduleEditRules::committingTime(" \u3000", date, kEditZone), (TimeEntry{date, false}));
    EXPECT_EQ(ScheduleEditRules::committingTime("午後3時", date, kEditZone),
              (TimeEntry{editTime(6, 15, 0), false}));
    EXPECT_EQ(ScheduleEditRules::steppingTime("23:50", date, 15, kEditZone), editTime(7, 0, 5));
    EXPECT_EQ(ScheduleEditRules::steppingTime("??", date, -15, kEditZone), editTime(6, 9, 45));
}

TEST(ScheduleEditRulesTest, StartMovesCarryTheEndAndChipsReshapeTheRange)
{
    using Range = EventEditPolicy::Range;
    EXPECT_EQ(
        ScheduleEditRules::movingStart({editTime(6, 10, 0), editTime(6, 11, 0), false}, editTime(6, 14, 0)),
        (Range{editTime(6, 14, 0), editTime(6, 15, 0), false}));
    EXPECT_EQ(
        ScheduleEditRules::movingStart({editTime(6, 10, 0), editTime(6, 9, 0), false}, editTime(6, 14, 0)),
        (Range{editTime(6, 14, 0), editTime(6, 14, 0), false}));
    EXPECT_EQ(ScheduleEditRules::pressingChip({editTime(6, 0, 0), editTime(6, 0, 0), true},
                                              EventDurationChip::thirtyMinutes, kEditZone),
              (Range{editTime(6, 9, 0), editTime(6, 9, 30), false}));
    EXPECT_EQ(ScheduleEditRules::pressingChip({editTime(2, 10, 0), editTime(4, 9, 0), false},
                                              EventDurationChip::allDay, kEditZone),
              (Range{editTime(2, 0, 0), editTime(4, 0, 0), true}));
    EXPECT_EQ(ScheduleEditRules::pressingChip({editTime(4, 10, 0), editTime(2, 9, 0), false},
                                              EventDurationChip::allDay, kEditZone),
              (Range{editTime(4, 0, 0), editTime(4, 0, 0), true}));
}

TEST(ScheduleEditRulesTest, MissingDestinationsAndAttachmentLists)
{
    EXPECT_FALSE(ScheduleEditRules::isMissingSelection("仕事", std::nullopt)); // not loaded yet
    EXPECT_FALSE(ScheduleEditRules::isMissingSelection("", QStringList()));
    EXPECT_TRUE(ScheduleEditRules::isMissingSelection("仕事", QStringList())); // access denied
    EXPECT_FALSE(ScheduleEditRules::isMissingSelection("仕事", QStringList{"家族", "仕事"}));
    EXPECT_FALSE(ScheduleEditRules::isMissingSelection("Caf\u00e9", QStringList{"Cafe\u0301"}));

    const QUrl a = QUrl::fromLocalFile("/tmp/a.pdf");
    const QUrl b = QUrl::fromLocalFile("/tmp/b.pdf");
    const QUrl c = QUrl::fromLocalFile("/tmp/c.pdf");
    EXPECT_EQ(ScheduleEditRules::addingAttachments({a, b}, {c, a, c}), QList<QUrl>({a, b, c}));
    EXPECT_EQ(ScheduleEditRules::removingAttachment({a, b, a, c}, a), QList<QUrl>({b, c}));
}

} // namespace
