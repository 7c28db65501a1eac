/*
 * Tests how an update feed is read and checked, and how build numbers and download file names are
 * derived. A feed is accepted only as a JSON object with a short version, a whole build number
 * above zero and an HTTPS download on the feed's own host. Notes are optional, but must be text if
 * given.
 */
#include "Core/UpdateAvailabilityPolicy.h"

#include <gtest/gtest.h>

namespace {

const QUrl kFeed("https://updates.example.com/feed.json");

// The arguments are raw JSON, so text needs its own quotes and a test can pass a wrong type. The
// "extra" field checks that unknown fields are ignored.
QByteArray feed(const QByteArray& version, const QByteArray& build, const QByteArray& download,
                const QByteArray& notes = "null")
{
    return "{\"version\": " + version + ", \"build\": " + build + ", \"download_url\": " + download +
           ", \"notes\": " + notes + ", \"extra\": [1]}";
}

TEST(UpdateAvailabilityPolicyTest, AcceptsOnlyAFeedThatPointsHomeOverHTTPS)
{
    struct Case {
        const char* name;
        QByteArray body;
        bool accepted;
    };
    const QByteArray good = "\"https://updates.example.com/Quorlin.dmg\"";
    // Twenty characters are the longest version accepted. Host and scheme are compared without
    // case, but a subdomain is another host. The note of 16,400 characters makes the feed be
    // refused, whereas the one of 250 further down is only cut.
    const Case cases[] = {
        {"plain", feed("\"2.1.0\"", "52", good), true},
        {"scheme and host in capitals", feed("\"2.1.0\"", "52", "\"HTTPS://UPDATES.Example.COM/q.dmg\""),
         true},
        {"notes missing", "{\"version\":\"2\",\"build\":3,\"download_url\":" + good + "}", true},
        {"twenty characters", feed("\"12345678901234567890\"", "52", good), true},
        {"twenty-one characters", feed("\"123456789012345678901\"", "52", good), false},
        {"build zero", feed("\"2.1.0\"", "0", good), false},
        {"negative build", feed("\"2.1.0\"", "-4", good), false},
        {"fractional build", feed("\"2.1.0\"", "52.5", good), false},
        {"build as text", feed("\"2.1.0\"", "\"52\"", good), false},
        {"empty version", feed("\"\"", "52", good), false},
        {"http download", feed("\"2.1.0\"", "52", "\"http://updates.example.com/q.dmg\""), false},
        {"subdomain", feed("\"2.1.0\"", "52", "\"https://cdn.updates.example.com/q.dmg\""), false},
        {"other host", feed("\"2.1.0\"", "52", "\"https://example.org/q.dmg\""), false},
        {"notes of the wrong type", feed("\"2.1.0\"", "52", good, "5"), false},
        {"not an object", "[1, 2]", false},
        {"not JSON", "version 2", false},
        {"too long", feed("\"2.1.0\"", "52", good, "\"" + QByteArray(16'400, 'n') + "\""), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UpdateAvailabilityPolicy::decode(c.body, kFeed).has_value(), c.accepted) << c.name;
    }
    // A feed address without a host gives nothing to match, so even a good feed is refused.
    EXPECT_FALSE(UpdateAvailabilityPolicy::decode(feed("\"2\"", "52", good), QUrl("https:///x")));
}

TEST(UpdateAvailabilityPolicyTest, NotesAreTrimmedAndCut)
{
    const QByteArray good = "\"https://updates.example.com/q.dmg\"";
    // "\\n" in the source is a JSON escape that the parser turns into a line break. The result is
    // dereferenced, so each feed here must be acceptable.
    const auto notesOf = [&](const QByteArray& notes) {
        return UpdateAvailabilityPolicy::decode(feed("\"2.1.0\"", "52", good, notes), kFeed)->notes;
    };
    // Notes of blanks alone become no notes, not an empty text.
    EXPECT_EQ(notesOf("\"  \\n \\t \""), std::nullopt);
    EXPECT_EQ(notesOf("\"\\n Faster search \\n\""), QStringLiteral("Faster search"));
    // Trimming comes before cutting. The other way round, the two leading spaces would use up part
    // of the 200 and leave 198 letters.
    const std::optional<QString> cut = notesOf("\"  " + QByteArray(250, 'a') + "\"");
    EXPECT_EQ(cut, QString(200, QLatin1Char('a')));

    const auto release = UpdateAvailabilityPolicy::decode(feed("\"2.1.0\"", "52", good), kFeed);
    EXPECT_EQ(release, (LatestRelease{"2.1.0", 52, QUrl("https://updates.example.com/q.dmg"), std::nullopt}));
}

TEST(UpdateAvailabilityPolicyTest, BuildNumbersAndFileNames)
{
    EXPECT_EQ(UpdateAvailabilityPolicy::buildNumber("52"), 52);
    EXPECT_EQ(UpdateAvailabilityPolicy::buildNumber("+7"), 7);
    // 0 stands for "not a number", a value that no accepted feed can have. Spaces are not trimmed,
    // and a number too large to hold also gives 0.
    for (const char* text : {"1.2", "", "12a", " 5", "99999999999999999999"}) {
        EXPECT_EQ(UpdateAvailabilityPolicy::buildNumber(text), 0) << text;
    }
    // Only digits and dots of the version are kept. "../../x/3" loses its slashes and letter and
    // leaves "....3", while "beta" leaves nothing and falls back to "update". Full-width digits
    // count as digits.
    EXPECT_EQ(UpdateAvailabilityPolicy::downloadFileName("2.1.0 (beta)"), "Quorlin-2.1.0.dmg");
    EXPECT_EQ(UpdateAvailabilityPolicy::downloadFileName("beta"), "Quorlin-update.dmg");
    EXPECT_EQ(UpdateAvailabilityPolicy::downloadFileName("../../x/3"), "Quorlin-....3.dmg");
    EXPECT_EQ(UpdateAvailabilityPolicy::downloadFileName("２.０"), "Quorlin-２.０.dmg");
}

} // namespace
