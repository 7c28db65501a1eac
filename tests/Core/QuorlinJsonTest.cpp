#include "Core/JsonRead.h"
#include "Core/QuorlinJson.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QTimeZone>

namespace {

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

TEST(QuorlinJsonTest, DatesAreUtcWithoutFractionsAndReadWithOrWithoutThem)
{
    const QDateTime tokyo(QDate(2026, 6, 11), QTime(10, 20, 30, 750), QTimeZone("Asia/Tokyo"));
    EXPECT_EQ(QuorlinJson::dateString(tokyo), "2026-06-11T01:20:30Z");

    const QDateTime expected(QDate(2026, 6, 11), QTime(1, 20, 30), Qt::UTC);
    EXPECT_EQ(QuorlinJson::parseDate("2026-06-11T01:20:30Z"), expected);
    EXPECT_EQ(QuorlinJson::parseDate("2026-06-11T10:20:30+09:00"), expected);
    EXPECT_EQ(QuorlinJson::parseDate("2026-06-11T01:20:30.250Z"), expected.addMSecs(250));
    EXPECT_EQ(QuorlinJson::parseDate("2026-06-11T01:20:30.123456Z"), expected.addMSecs(123));
    EXPECT_EQ(QuorlinJson::parseDate("2026-06-11T01:20:30"), std::nullopt); // no zone
    EXPECT_EQ(QuorlinJson::parseDate("yesterday"), std::nullopt);
}

TEST(JsonReadTest, WrongTypesAreErrorsAndMissingOptionalsAreAbsent)
{
    const QJsonObject o = JsonRead::object(JsonRead::parse(R"({"name":"a","count":3,"ratio":1.5,"flag":true,
        "when":"2026-06-11T01:20:30Z","nothing":null,"tags":["x","y"],"bad":[1]})"), "root");

    EXPECT_EQ(JsonRead::string(o, "name"), "a");
    EXPECT_EQ(JsonRead::integer(o, "count"), 3);
    EXPECT_EQ(JsonRead::optionalString(o, "missing"), std::nullopt);
    EXPECT_EQ(JsonRead::optionalString(o, "nothing"), std::nullopt);
    EXPECT_EQ(JsonRead::stringList(o, "tags"), QStringList({"x", "y"}));
    EXPECT_TRUE(JsonRead::optionalDate(o, "when").has_value());

    EXPECT_THROW(JsonRead::string(o, "count"), JsonReadError);
    EXPECT_THROW(JsonRead::integer(o, "ratio"), JsonReadError);
    EXPECT_THROW(JsonRead::boolean(o, "name"), JsonReadError);
    EXPECT_THROW(JsonRead::optionalInteger(o, "flag"), JsonReadError);
    EXPECT_THROW(JsonRead::string(o, "missing"), JsonReadError);
    EXPECT_THROW(JsonRead::stringList(o, "bad"), JsonReadError);
    EXPECT_THROW(JsonRead::date(o, "name"), JsonReadError);
    EXPECT_THROW(JsonRead::parse("{\"a\":"), JsonReadError);
}

} // namespace
