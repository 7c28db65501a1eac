/*
 * Checks how JSON is written and read: QuorlinJson fixes the layout, the order of keys and the
 * date texts, and JsonRead turns values into typed ones. Objects are parsed from text first and
 * then read key by key. A value of the wrong type throws JsonReadError, while parseDate answers a
 * refused text with an empty optional. Several tests sit on the edges of what a double, a 64-bit
 * integer or a four-digit year can hold.
 */
#include "Core/QuorlinJson.h"
#include "Core/JsonRead.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QTimeZone>

#include <limits>

namespace {

// The pretty layout indents by two spaces, puts a space on both sides of the colon and keeps empty
// lists and objects on one line. Text outside ASCII is written as it is, and the slash gets a
// backslash. There is no line break at the end. The compact layout keeps the sorting and the
// escapes but drops the spaces.
TEST(QuorlinJsonTest, PrettyLayoutSortsKeysAndEscapesSlashes)
{
    const QJsonObject object{
        {"zeta", 1},
        {"alpha", QJsonArray{true, QJsonValue::Null, 1.5}},
        {"path", "/Applications/メモ.app"},
        {"empty", QJsonObject{}},
        {"nested", QJsonObject{{"b", "x\"y\n"}, {"a", QJsonArray{}}}},
    };
    const QByteArray expected = "{\n"
                                "  \"alpha\" : [\n"
                                "    true,\n"
                                "    null,\n"
                                "    1.5\n"
                                "  ],\n"
                                "  \"empty\" : {},\n"
                                "  \"nested\" : {\n"
                                "    \"a\" : [],\n"
                                "    \"b\" : \"x\\\"y\\n\"\n"
                                "  },\n"
                                "  \"path\" : \"\\/Applications\\/メモ.app\",\n"
                                "  \"zeta\" : 1\n"
                                "}";
    EXPECT_EQ(QuorlinJson::encode(object), expected);
    EXPECT_EQ(QuorlinJson::encode(QJsonObject{{"b", 2}, {"a", "/"}}, QuorlinJson::Layout::compact),
              QByteArray("{\"a\":\"\\/\",\"b\":2}"));
}

// The date text is counted from the moment itself: it must read as Qt's own UTC text, whole
// seconds, for every moment (before 1970, leap days, the ends of the years 1 to 9999, other zones).
TEST(QuorlinJsonTest, DateTextsAreQtsUtcTextsWithTheFractionDropped)
{
    // The expected text is made by Qt alone: the moment goes to UTC, and setTime rebuilds the time
    // without milliseconds, so a fraction is cut and not rounded.
    const auto qtText = [](const QDateTime& date) {
        QDateTime utc = date.toUTC();
        utc.setTime(QTime(utc.time().hour(), utc.time().minute(), utc.time().second()));
        return utc.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'"));
    };
    const QDateTime epoch(QDate(1970, 1, 1), QTime(0, 0), Qt::UTC);
    // Before 1970 the count is negative and must be rounded down: one millisecond before the epoch
    // is 1969-12-31T23:59:59, not 1970. One day and a millisecond before it falls on 30 December.
    // 1600 and 2000 are leap years, 1900 and 2100 are not. The Tokyo morning of 1 January 2026 is
    // still 2025 in UTC.
    const QList<QDateTime> dates = {
        epoch,
        epoch.addMSecs(-1),
        epoch.addMSecs(-500),
        epoch.addMSecs(-86'400'001),
        QDateTime(QDate(2000, 2, 29), QTime(23, 59, 59, 999), Qt::UTC),
        QDateTime(QDate(1900, 2, 28), QTime(12, 0), Qt::UTC),
        QDateTime(QDate(2100, 3, 1), QTime(0, 0, 1), Qt::UTC),
        QDateTime(QDate(1600, 2, 29), QTime(6, 30), Qt::UTC),
        QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC),
        QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999), Qt::UTC),
        QDateTime(QDate(2026, 1, 1), QTime(8, 59, 59), QTimeZone("Asia/Tokyo")),
        QDateTime(QDate(2026, 3, 8), QTime(3, 30), QTimeZone("America/New_York")),
    };
    for (const QDateTime& date : dates) {
        EXPECT_EQ(QuorlinJson::dateString(date), qtText(date))
            << date.toString(Qt::ISODateWithMs).toStdString();
    }
    // Outside the years 1 to 9999, and for no date at all, Qt's text is the one given.
    for (const QDateTime& date : {QDateTime(QDate(10000, 1, 1), QTime(0, 0), Qt::UTC),
                                  QDateTime(QDate(-1, 12, 31), QTime(0, 0), Qt::UTC), QDateTime()}) {
        EXPECT_EQ(QuorlinJson::dateString(date), qtText(date));
    }
}

TEST(QuorlinJsonTest, DatesAreUtcWholeSecondsAndOnlyWritableOnesAreRead)
{
    // Nine hours come off for Tokyo, 10:20 becoming 01:20, and the 750 milliseconds are dropped
    // and not rounded up to second 31.
    const QDateTime tokyo(QDate(2026, 6, 11), QTime(10, 20, 30, 750), QTimeZone("Asia/Tokyo"));
    EXPECT_EQ(QuorlinJson::dateString(tokyo), "2026-06-11T01:20:30Z");

    const QDateTime expected(QDate(2026, 6, 11), QTime(1, 20, 30), Qt::UTC);
    EXPECT_EQ(QuorlinJson::parseDate("2026-06-11T01:20:30Z"), expected);
    // An offset is accepted on reading and converted, so both texts name the same moment.
    EXPECT_EQ(QuorlinJson::parseDate("2026-06-11T10:20:30+09:00"), expected);
    EXPECT_EQ(QuorlinJson::parseDate("0001-01-01T00:00:00Z"),
              QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC));
    EXPECT_EQ(QuorlinJson::parseDate("9999-12-31T23:59:59Z"),
              QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59), Qt::UTC));

    // The year limits apply after conversion to UTC: the last second of 9999 at -14:00 is 13:59:59
    // on the next day, in a year of five digits that the writer's four-digit form does not cover.
    const char* refused[] = {
        "2026-06-11T01:20:30", // no zone: would be local time
        "yesterday",
        "2026-06-11T01:20:30.250Z",  // the writer keeps no fraction
        "9999-12-31T23:59:59-14:00", // the year 10000 in UTC
        "0001-01-01T00:00:00+14:00", // before the year 1 in UTC
        "2026-13-01T00:00:00Z",
    };
    for (const char* text : refused) {
        EXPECT_EQ(QuorlinJson::parseDate(text), std::nullopt) << text;
    }
}

TEST(QuorlinJsonTest, IntegersAreReadAndWrittenExactly)
{
    // 9007199254740993 is 2^53 + 1, which a double cannot hold and would turn into ...992. Reading
    // it back unchanged shows that integers do not pass through a double.
    const QJsonObject o =
        JsonRead::object(JsonRead::parse(R"({"odd":9007199254740993,"top":9223372036854775807,
        "bottom":-9223372036854775808,"huge":99999999999999999999,"tiny":-1e300,"whole":3.0,"half":2.5})"),
                         "root");
    EXPECT_EQ(JsonRead::integer(o, "odd"), 9007199254740993LL);
    EXPECT_EQ(JsonRead::integer(o, "top"), std::numeric_limits<qint64>::max());
    EXPECT_EQ(JsonRead::integer(o, "bottom"), std::numeric_limits<qint64>::min());
    // A number written with a fraction of zero still counts as an integer.
    EXPECT_EQ(JsonRead::integer(o, "whole"), 3);
    // integer refuses what does not fit into 64 bits, where count below gives the nearest limit.
    EXPECT_THROW(JsonRead::integer(o, "huge"), JsonReadError);
    EXPECT_THROW(JsonRead::integer(o, "half"), JsonReadError);

    // Counts pin to the range instead of failing the file.
    EXPECT_EQ(JsonRead::count(o, "huge"), std::numeric_limits<qint64>::max());
    EXPECT_EQ(JsonRead::count(o, "tiny"), std::numeric_limits<qint64>::min());
    EXPECT_EQ(JsonRead::count(o, "odd"), 9007199254740993LL);
    // Pinning covers only the range; a count with a fraction is still an error.
    EXPECT_THROW(JsonRead::count(o, "half"), JsonReadError);

    // This one takes a double and never refuses these values: it pins to the range and cuts
    // towards zero, so -2.9 becomes -2 and not -3.
    EXPECT_EQ(JsonRead::truncatedInteger(1e300), std::numeric_limits<qint64>::max());
    EXPECT_EQ(JsonRead::truncatedInteger(-1e300), std::numeric_limits<qint64>::min());
    EXPECT_EQ(JsonRead::truncatedInteger(-2.9), -2);

    // On the way out, integers keep all their digits, even above 2^53, while a large double takes
    // the exponent form 1e+300.
    const QJsonObject written{{"odd", qint64(9007199254740993LL)},
                              {"top", std::numeric_limits<qint64>::max()},
                              {"half", 2.5},
                              {"big", 1e300}};
    EXPECT_EQ(QuorlinJson::encode(written, QuorlinJson::Layout::compact),
              QByteArray(R"({"big":1e+300,"half":2.5,"odd":9007199254740993,"top":9223372036854775807})"));
}

TEST(JsonReadTest, WrongTypesAreErrorsAndMissingOptionalsAreAbsent)
{
    const QJsonObject o = JsonRead::object(JsonRead::parse(R"({"name":"a","count":3,"ratio":1.5,"flag":true,
        "when":"2026-06-11T01:20:30Z","nothing":null,"tags":["x","y"],"bad":[1]})"),
                                           "root");

    EXPECT_EQ(JsonRead::string(o, "name"), "a");
    EXPECT_EQ(JsonRead::integer(o, "count"), 3);
    // For the optional readers a missing key and a null mean the same: no value.
    EXPECT_EQ(JsonRead::optionalString(o, "missing"), std::nullopt);
    EXPECT_EQ(JsonRead::optionalString(o, "nothing"), std::nullopt);
    EXPECT_EQ(JsonRead::stringList(o, "tags"), QStringList({"x", "y"}));
    EXPECT_TRUE(JsonRead::optionalDate(o, "when").has_value());

    // A value that is there but has the wrong type is an error even for an optional reader: true
    // is not taken as the integer 1. A missing key is an error only where the value is required,
    // and one number in a list of strings fails the whole list.
    EXPECT_THROW(JsonRead::string(o, "count"), JsonReadError);
    EXPECT_THROW(JsonRead::integer(o, "ratio"), JsonReadError);
    EXPECT_THROW(JsonRead::boolean(o, "name"), JsonReadError);
    EXPECT_THROW(JsonRead::optionalInteger(o, "flag"), JsonReadError);
    EXPECT_THROW(JsonRead::string(o, "missing"), JsonReadError);
    EXPECT_THROW(JsonRead::stringList(o, "bad"), JsonReadError);
    EXPECT_THROW(JsonRead::date(o, "name"), JsonReadError);
    EXPECT_THROW(JsonRead::parse("{\"a\":"), JsonReadError);
}

// The user is told where the text stops being JSON as a byte of the file, counted from 1: a file
// that ends in the middle (a string never closed, a list cut off) names its last byte, not one past.
TEST(JsonReadTest, ASyntaxErrorNamesAByteTheFileHas)
{
    // The opening {"a": " takes 7 bytes, so the filler brings the text to exactly two million and
    // the expected byte is its last.
    const QByteArray unclosed = "{\"a\": \"" + QByteArray(2'000'000 - 7, 'x');
    ASSERT_EQ(unclosed.size(), 2'000'000);
    const std::pair<QByteArray, qint64> cases[] = {
        {unclosed, 2'000'000}, // an unfinished string: the parser points one past the end
        {"{\"a\": \"abc", 10}, // the same, short
        {"[1,", 3},            // a list cut off after its comma
        {"{ not json", 3},     // the first byte that is no JSON
        {"x", 1},
        {"", 0}, // no byte to name
    };
    for (const auto& [text, byte] : cases) {
        // Only the first 20 bytes go into the trace, since the longest text would flood the output
        // of a failure.
        SCOPED_TRACE(text.left(20).toStdString());
        try {
            JsonRead::parse(text);
            // Reached only when parse returns; all these texts have to throw.
            ADD_FAILURE() << "read as JSON";
        } catch (const JsonReadError& error) {
            EXPECT_EQ(error.syntaxOffset(), byte);
            // The error knows the byte but not the file, so the path is handed in when the message
            // is made.
            const FileProblem problem = error.problem(QStringLiteral("/data/websites.json"));
            EXPECT_EQ(
                problem.text(AppLanguage::japanese),
                QStringLiteral("/data/websites.json はJSONとして読めません（%1バイト目付近）。").arg(byte));
        }
    }
}

} // namespace
