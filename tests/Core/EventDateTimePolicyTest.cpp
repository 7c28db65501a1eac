/*
 * Checks how typed times are read, how event ranges, lengths and day offsets are worded, which
 * duration chip fits a range, and what note lists attached files. Zone and language are passed in
 * explicitly for the range texts, so the machine's settings do not decide the result. An empty
 * optional stands for unreadable input, a timed range that runs backwards, a length without a
 * chip, or no attachments.
 */
#include "Core/EventDateTimePolicy.h"

#include <gtest/gtest.h>

namespace {

using EventTimeInputParser::Time;

const QTimeZone kTokyo("Asia/Tokyo");
const QLocale kJa(QLocale::Japanese, QLocale::Japan);
const QLocale kEn(QLocale::English, QLocale::UnitedStates);

// Everything happens in March 2026, so a test names just the day; the 5th is a Thursday, which the
// expected texts rely on.
QDateTime at(int day, int hour, int minute, int second = 0)
{
    return QDateTime(QDate(2026, 3, day), QTime(hour, minute, second), kTokyo);
}

TEST(EventTimeInputParserTest, ReadsTypedTimes)
{
    struct Case {
        const char* text;
        std::optional<Time> time;
    };
    // Full-width digits and spaces are accepted, and the half-day mark may stand before or after
    // the time. Bare digits take the last two as minutes: "930" is 9:30, while "960" fails on
    // minute 60 and "2400" on hour 24. With a half-day mark, 12am becomes 0 and both 0pm and 12pm
    // become 12, but 13 is refused.
    const Case cases[] = {
        {"９：３０", Time{9, 30}},  {" 9 時 半 ", Time{9, 30}}, {"午後3時", Time{15, 0}},
        {"3時午後", Time{15, 0}},   {"12am", Time{0, 0}},       {"12pm", Time{12, 0}},
        {"0pm", Time{12, 0}},       {"13pm", std::nullopt},     {"13am", std::nullopt},
        {"午前13時", std::nullopt}, {"0am", Time{0, 0}},        {"pm9", Time{21, 0}},
        {"9p.m.", Time{21, 0}},     {"7PM", Time{19, 0}},       {"930", Time{9, 30}},
        {"0930", Time{9, 30}},      {"2130", Time{21, 30}},     {"2400", std::nullopt},
        {"960", std::nullopt},      {"12345", std::nullopt},    {"9時", Time{9, 0}},
        {"9時5分", Time{9, 5}},     {"9時60分", std::nullopt},  {"25:00", std::nullopt},
        {"", std::nullopt},         {"   ", std::nullopt},      {"9.05", Time{9, 5}},
        {"tomorrow", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EventTimeInputParser::parse(QString::fromUtf8(c.text)), c.time) << c.text;
    }
}

TEST(EventRangeFormatterTest, RangeAndPointTexts)
{
    using namespace EventRangeFormatter;
    EXPECT_EQ(rangeText(at(5, 0, 0), at(5, 0, 0), true, kTokyo, kJa), "3月5日(木) 終日");
    // An all-day end names the last day itself: midnight on the 7th shows the 7th, not the 6th.
    EXPECT_EQ(rangeText(at(5, 0, 0), at(7, 0, 0), true, kTokyo, kJa), "3月5日(木) → 3月7日(土) 終日");
    // The end's date is left out when it falls on the start's day; the next check crosses midnight
    // and shows both dates.
    EXPECT_EQ(rangeText(at(5, 9, 0), at(5, 10, 30), false, kTokyo, kJa), "3月5日(木) 9:00 → 10:30");
    EXPECT_EQ(rangeText(at(5, 23, 0), at(6, 1, 0), false, kTokyo, kJa), "3月5日(木) 23:00 → 3月6日(金) 1:00");
    EXPECT_EQ(rangeText(at(5, 0, 0), at(5, 0, 0), true, kTokyo, kEn), "Thu, Mar 5 All day");
    EXPECT_EQ(pointText(at(5, 9, 5), false, kTokyo, kJa), "3月5日(木) 9:05");
    // An end before the start on an all-day range shows the start alone.
    EXPECT_EQ(rangeText(at(7, 0, 0), at(5, 0, 0), true, kTokyo, kJa), "3月7日(土) 終日");
}

TEST(EventRangeFormatterTest, DurationsOffsetsAndChips)
{
    using namespace EventRangeFormatter;
    EXPECT_EQ(durationText(at(5, 9, 0), at(5, 9, 45), false, kTokyo), "45分");
    EXPECT_EQ(durationText(at(5, 9, 0), at(5, 10, 30), false, kTokyo), "1時間30分");
    EXPECT_EQ(durationText(at(5, 9, 0), at(5, 11, 0), false, kTokyo), "2時間");
    // Zero length is a valid duration; an end before the start is not, and gives no text.
    EXPECT_EQ(durationText(at(5, 9, 0), at(5, 9, 0), false, kTokyo), "0分");
    // All-day lengths count both end days, so the 5th to the 7th is 3 days.
    EXPECT_EQ(durationText(at(5, 0, 0), at(7, 0, 0), true, kTokyo), "3日間");
    EXPECT_EQ(durationText(at(5, 10, 0), at(5, 9, 0), false, kTokyo), std::nullopt);
    // The English interface's lengths.
    EXPECT_EQ(durationText(at(5, 9, 0), at(5, 9, 45), false, kTokyo, kEn), "45 min");
    EXPECT_EQ(durationText(at(5, 9, 0), at(5, 10, 30), false, kTokyo, kEn), "1 hr 30 min");
    EXPECT_EQ(durationText(at(5, 9, 0), at(5, 11, 0), false, kTokyo, kEn), "2 hr");
    EXPECT_EQ(durationText(at(5, 0, 0), at(5, 0, 0), true, kTokyo, kEn), "1 day");
    EXPECT_EQ(durationText(at(5, 0, 0), at(7, 0, 0), true, kTokyo, kEn), "3 days");
    EXPECT_EQ(durationText(at(5, 10, 0), at(5, 9, 0), false, kTokyo, kEn), std::nullopt);
    // Calendar days are counted, not spans of 24 hours: two hours across midnight give 1. A
    // reversed range gives 0, not -1.
    EXPECT_EQ(dayOffset(at(5, 23, 0), at(6, 1, 0), kTokyo), 1);
    EXPECT_EQ(dayOffset(at(6, 1, 0), at(5, 23, 0), kTokyo), 0);

    // The extra 30 seconds do not stop the match with fifteen minutes.
    EXPECT_EQ(EventEditPolicy::matchingChip({at(5, 9, 0), at(5, 9, 15, 30), false}, kTokyo),
              EventDurationChip::fifteenMinutes);
    EXPECT_EQ(EventEditPolicy::matchingChip({at(5, 9, 0), at(5, 9, 45), false}, kTokyo), std::nullopt);
    EXPECT_EQ(EventEditPolicy::matchingChip({at(5, 0, 0), at(5, 0, 0), true}, kTokyo),
              EventDurationChip::allDay);
    // The all-day chip means a single day, so a range covering two days matches none.
    EXPECT_EQ(EventEditPolicy::matchingChip({at(5, 0, 0), at(6, 0, 0), true}, kTokyo), std::nullopt);
    EXPECT_EQ(fromRaw<EventDurationChip>("oneHour"), EventDurationChip::oneHour);
}

TEST(EventKitAttachmentNotePolicyTest, ListsEachFileOnTwoLines)
{
    EXPECT_EQ(EventKitAttachmentNotePolicy::notes({}), std::nullopt);
    // The name is shown as written, while the link is percent-encoded: the space before "1"
    // becomes %20, giving "%201.pdf".
    const auto text = EventKitAttachmentNotePolicy::notes({QUrl::fromLocalFile("/home/u/資料 1.pdf")});
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(
        *text,
        "添付ファイル（Quorlin / Mac内リンク）\n• 資料 1.pdf\n  file:///home/u/%E8%B3%87%E6%96%99%201.pdf");
}

} // namespace
