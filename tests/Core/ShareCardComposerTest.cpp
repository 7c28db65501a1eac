#include "Core/ShareCardComposer.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

QDateTime cardTime(int y, int m, int d, int h = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, 0), QTimeZone("Asia/Tokyo"));
}

UsageRankingEntry rankingEntry(const QString& id, const QString& title, qint64 count)
{
    return {UsageItemInfo{id, UsageItemKind::website, title, UsageItemIcon::image("file:///icons/" + id)},
            count, 0.1};
}

TEST(ShareCardComposerTest, DateRangesInGregorianLocalTime)
{
    using ShareCardComposer::dateRangeText;
    EXPECT_EQ(
        dateRangeText(cardTime(2026, 3, 5), cardTime(2026, 3, 11, 15), AppLanguage::english, "Asia/Tokyo"),
        "Mar 5 – Mar 11, 2026");
    EXPECT_EQ(
        dateRangeText(cardTime(2026, 3, 5), cardTime(2026, 3, 11, 15), AppLanguage::japanese, "Asia/Tokyo"),
        "2026年3月5日 – 3月11日");
    EXPECT_EQ(dateRangeText(cardTime(2025, 12, 29), cardTime(2026, 1, 4), AppLanguage::english, "Asia/Tokyo"),
              "Dec 29, 2025 – Jan 4, 2026");
    EXPECT_EQ(
        dateRangeText(cardTime(2025, 12, 29), cardTime(2026, 1, 4), AppLanguage::japanese, "Asia/Tokyo"),
        "2025年12月29日 – 2026年1月4日");
    EXPECT_FALSE(dateRangeText(std::nullopt, cardTime(2026, 1, 4), AppLanguage::japanese, "Asia/Tokyo"));
    // 00:30 in Tokyo is still the previous day in UTC: the name follows the local day.
    EXPECT_EQ(ShareCardComposer::fileNameDate(cardTime(2026, 1, 1).addSecs(1800), "Asia/Tokyo"),
              "2026-01-01");
    EXPECT_EQ(ShareCardComposer::fileNameDate(cardTime(2026, 1, 1).addSecs(1800), "UTC"), "2025-12-31");
}

TEST(ShareCardComposerTest, PeriodTitlesInBothLanguages)
{
    const std::tuple<UsageDashboardPeriod, QString, QString> cases[] = {
        {UsageDashboardPeriod::days7, "直近7日間", "Last 7 days"},
        {UsageDashboardPeriod::days30, "直近30日間", "Last 30 days"},
        {UsageDashboardPeriod::days90, "直近90日間", "Last 90 days"},
        {UsageDashboardPeriod::allTime, "これまでの累計", "All time"},
    };
    for (const auto& [period, japanese, english] : cases) {
        UsageDashboardSummary summary;
        summary.period = period;
        EXPECT_EQ(ShareCardComposer::compose(summary, false, false, false, AppLanguage::japanese).periodTitle,
                  japanese);
        EXPECT_EQ(ShareCardComposer::compose(summary, false, false, false, AppLanguage::english).periodTitle,
                  english);
    }
}

TEST(ShareCardComposerTest, HidesSiteAndCommandNamesButNeverCounts)
{
    UsageDashboardSummary summary;
    summary.period = UsageDashboardPeriod::allTime;
    summary.total = 40;
    summary.countsByKind = {{UsageItemKind::scheduling, 3}, {UsageItemKind::website, 9}};
    for (int i = 0; i < 8; ++i) {
        summary.rankings[UsageItemKind::application].append(
            rankingEntry(QString("app:%1").arg(i), "App", 8 - i));
    }
    summary.rankings[UsageItemKind::website] = {rankingEntry("website:a", "Alpha", 5),
                                                rankingEntry("website:b", "Beta", 4)};

    const ShareCardContent shown =
        ShareCardComposer::compose(summary, false, false, false, AppLanguage::english);
    EXPECT_EQ(shown.periodTitle, "All time");
    EXPECT_FALSE(shown.dateRangeText);
    EXPECT_EQ(shown.applications.size(), 5);
    EXPECT_EQ(shown.websites[1].title, "Beta");
    EXPECT_EQ(shown.breakdown, (QList<ShareCardBreakdown>{{"Websites", 9}, {"Calendar & Notes", 3}}));

    const ShareCardContent hidden =
        ShareCardComposer::compose(summary, true, true, true, AppLanguage::japanese);
    EXPECT_EQ(hidden.periodTitle, "これまでの累計");
    EXPECT_EQ(hidden.websites[1],
              (ShareCardEntry{"hidden-website-2", "Webサイト2", 4, UsageItemIcon::symbol("globe")}));
    EXPECT_EQ(ShareCardComposer::compose(summary, true, false, false, AppLanguage::english).websites[1].title,
              "Website 2");
    EXPECT_EQ(hidden.applications, shown.applications) << "application names are never hidden";
    EXPECT_TRUE(hidden.hidesCounts);
    EXPECT_EQ(hidden.total, 40);
}

} // namespace
