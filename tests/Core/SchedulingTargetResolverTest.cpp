#include "Core/SchedulingTargetResolver.h"

#include <gtest/gtest.h>

namespace {

QString noticeA(const QString& requested, const QString& chosen)
{
    return "保存していたカレンダー「" + requested + "」が見つからないため、「" + chosen +
           "」に登録しました。設定の「予定・メモ」で登録先を選び直せます。";
}

TEST(SchedulingTargetResolverTest, PicksRequestedThenDefaultThenFirst)
{
    struct Case {
        QString requested;
        QStringList writable;
        std::optional<QString> defaultTitle;
        QString title;
        std::optional<QString> notice;
    } cases[] = {
        {" Work\n", {"Home", "Work"}, "Home", "Work", std::nullopt},
        {"  ", {"Home", "Work"}, "Work", "Work", std::nullopt},
        {"work", {"Home", "Work"}, "Home", "Home", noticeA("work", "Home")},
        {"",
         {"Home", "Work"},
         std::nullopt,
         "Home",
         "既定のカレンダーに書き込めないため、「Home」に登録しました。"},
        {"",
         {"Home", "Work"},
         "Shared",
         "Home",
         "既定のカレンダーに書き込めないため、「Home」に登録しました。"},
        {"Gone", {"Home", "Work"}, "Shared", "Home", noticeA("Gone", "Home")},
        // Accents stored as one character or as a letter and a combining mark are the same title;
        // the calendar's own spelling comes back.
        {"Caf\u00e9", {"Home", "Cafe\u0301"}, "Home", "Cafe\u0301", std::nullopt},
        {"", {"Home", "Cafe\u0301"}, "Caf\u00e9", "Caf\u00e9", std::nullopt},
        {"caf\u00e9", {"Home", "Cafe\u0301"}, "Home", "Home", noticeA("caf\u00e9", "Home")},
    };
    for (const Case& c : cases) {
        const auto result =
            SchedulingTargetResolver::resolve(c.requested, c.writable, c.defaultTitle, "カレンダー");
        ASSERT_TRUE(std::holds_alternative<SchedulingTargetResolution>(result)) << c.requested.toStdString();
        const auto& resolution = std::get<SchedulingTargetResolution>(result);
        EXPECT_EQ(resolution.title, c.title) << c.requested.toStdString();
        EXPECT_EQ(resolution.notice ? std::optional<QString>(resolution.notice->japanese()) : std::nullopt,
                  c.notice)
            << c.requested.toStdString();
    }
}

TEST(SchedulingTargetResolverTest, NoWritableTitleFailsWhateverWasAsked)
{
    const auto result = SchedulingTargetResolver::resolve("Home", {}, QString("Home"), "リスト");
    ASSERT_TRUE(std::holds_alternative<SchedulingTargetError>(result));
}

} // namespace
