/*
 * Checks that text is counted and cut by whole visible characters rather than by UTF-16 units, and
 * that a UUID prints without braces in the asked letter case.
 */
#include "Core/Graphemes.h"
#include "Core/Identifiers.h"

#include <gtest/gtest.h>

namespace {

TEST(GraphemesTest, CountsUserPerceivedCharacters)
{
    EXPECT_EQ(Graphemes::count(""), 0);
    EXPECT_EQ(Graphemes::count("abc"), 3);
    EXPECT_EQ(Graphemes::count(QString::fromUtf8("か\u3099き")), 2);
    EXPECT_EQ(Graphemes::count(QString::fromUtf8("👍🏽!")), 2);
    EXPECT_EQ(Graphemes::count(QString::fromUtf8("🇯🇵")), 1);
    // CR LF is one cluster, so the text holds a, the line break and b.
    EXPECT_EQ(Graphemes::count("a\r\nb"), 3);
    EXPECT_EQ(Graphemes::prefix(QString::fromUtf8("👍🏽ab"), 2), QString::fromUtf8("👍🏽a"));
    // Both ends are listed, so two clusters give three positions.
    EXPECT_EQ(Graphemes::boundaries("ab"), (QList<qsizetype>{0, 1, 2}));
}

TEST(IdentifiersTest, UuidTextsHaveTheAskedCase)
{
    const QUuid id("{6F9619FF-8B86-D011-B42D-00C04FC964FF}");
    EXPECT_EQ(Identifiers::lowerUuid(id), "6f9619ff-8b86-d011-b42d-00c04fc964ff");
    EXPECT_EQ(Identifiers::upperUuid(id), "6F9619FF-8B86-D011-B42D-00C04FC964FF");
    EXPECT_EQ(QUuid::fromString(Identifiers::lowerUuid(id)), id);
}

} // namespace
