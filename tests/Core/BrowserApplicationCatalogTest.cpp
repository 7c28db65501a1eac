#include "Core/BrowserApplicationCatalog.h"

#include <gtest/gtest.h>

namespace {

IndexedApplication entry(const QString& name, const QString& path, const QString& id = QString())
{
    return IndexedApplication(name, id.isEmpty() ? path.section('/', -1) : id, QUrl::fromLocalFile(path));
}

QStringList names(const QList<IndexedApplication>& applications)
{
    QStringList result;
    for (const IndexedApplication& application : applications) {
        result.append(application.name);
    }
    return result;
}

TEST(BrowserApplicationCatalogTest, BackupsAndCopiesAreLeftOutEachLocationOnceSortedByName)
{
    const QList<IndexedApplication> handlers{
        entry("Web 10", "/usr/share/applications/web10.desktop"),
        entry("Firefox copy", "/usr/share/applications/firefox-copy.desktop"),
        entry("Firefox", "/home/u/BackUp/firefox.desktop"),
        entry("web 9", "/usr/share/applications/web9.desktop"),
        entry("Web 9 again", "/usr/share/applications/./web9.desktop"),
        entry("Tool", "/usr/share/applications/tool.desktop", "codex-tool.desktop"),
        entry("Web", "/usr/share/applications/web.desktop"),
    };
    EXPECT_EQ(names(BrowserApplicationCatalog::catalog(handlers)), (QStringList{"Web", "web 9", "Web 10"}));
    EXPECT_TRUE(BrowserApplicationCatalog::shouldInclude("Arc", "", "/opt/arc.desktop"));
    EXPECT_FALSE(BrowserApplicationCatalog::shouldInclude("Browser.old", "", "/opt/b.desktop"));
    EXPECT_FALSE(BrowserApplicationCatalog::shouldInclude("ブラウザ（コピー）", "", "/opt/b.desktop"));
}

} // namespace
