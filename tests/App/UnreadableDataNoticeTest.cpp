#include "App/UnreadableDataNotice.h"
#include "Platform/DataFile.h"
#include "Support/Eventually.h"
#include "Support/FakeAlertPresenter.h"
#include "Support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

// A data file of `folder` found unreadable the way a store finds it: read, and not JSON.
void findUnreadable(const QString& folder, const QString& name)
{
    QFile file(folder + "/" + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{ not json");
    file.close();
    DataFile data(folder + "/" + name);
    ASSERT_FALSE(data.readJson<int>([](const QJsonValue&) { return 1; }).has_value());
}

// What start-up found is told in one alert once start-up is over; a file found later gets one of
// its own a moment later; no file is told twice, and files of another folder never.
TEST(UnreadableDataNoticeTest, EachUnreadableFileIsToldOnceInOneAlertPerFinding)
{
    TemporaryHome home;
    const QString folder = home.dataFolder();
    QDir().mkpath(folder);
    TemporaryHome other;
    QDir().mkpath(other.dataFolder());
    FakeAlertPresenter alerts;
    UnreadableDataNotice notice(alerts, {folder}, [] { return AppLanguage(AppLanguage::english); });
    findUnreadable(folder, "quick-commands.json");
    findUnreadable(folder, "snippets.json");
    findUnreadable(other.dataFolder(), "dock.json");
    ASSERT_TRUE(afterTimersDueWithin(400)); // the notice's pause after a finding is over
    EXPECT_TRUE(alerts.shown.isEmpty()) << "nothing before start-up is over";

    notice.start();
    ASSERT_EQ(alerts.shown.size(), 1);
    EXPECT_EQ(alerts.shown.first().title, "Some of your data could not be read");
    EXPECT_TRUE(
        alerts.shown.first().scrollingText.contains(folder + "/quick-commands.json is not valid JSON"));
    EXPECT_TRUE(alerts.shown.first().scrollingText.contains("snippets.json.unreadable-(date and time)"));
    EXPECT_FALSE(alerts.shown.first().scrollingText.contains("dock.json"));

    findUnreadable(folder, "snippets.json");
    findUnreadable(folder, "websites.json");
    ASSERT_TRUE(eventually([&] { return alerts.shown.size() >= 2; }));
    ASSERT_EQ(alerts.shown.size(), 2);
    EXPECT_TRUE(alerts.shown.last().scrollingText.contains("websites.json"));
    EXPECT_FALSE(alerts.shown.last().scrollingText.contains("snippets.json"));
}

} // namespace
