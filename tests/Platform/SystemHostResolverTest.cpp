#include "Platform/Linux/SystemHostResolver.h"

#include <gtest/gtest.h>

namespace {

// The name service is asked for a name in its ASCII form: the full-width "ｌｏｃａｌｈｏｓｔ" is the
// "localhost" every system knows, with no network needed.
TEST(SystemHostResolverTest, LooksUpANameInItsAsciiForm)
{
    SystemHostResolver resolver;
    const auto plain = resolver.resolve(QStringLiteral("localhost"));
    ASSERT_FALSE(plain.empty());
    EXPECT_EQ(resolver.resolve(QStringLiteral("ｌｏｃａｌｈｏｓｔ")), plain);
}

} // namespace
