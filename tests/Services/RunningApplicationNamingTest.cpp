/*
 * Checks that a resolver built from a list of indexed applications finds the entry of a running
 * one by its window class in whatever case, and gives nothing for an unknown executable.
 */
#include "Services/RunningApplicationNaming.h"

#include <gtest/gtest.h>

namespace {

TEST(RunningApplicationNaming, MatchesRunningApplicationsByLikelyIds)
{
    const QList<IndexedApplication> applications = {
        {"Files", "org.gnome.Nautilus.desktop",
         QUrl::fromLocalFile("/usr/share/applications/org.gnome.Nautilus.desktop")},
        {"Firefox", "firefox.desktop", QUrl::fromLocalFile("/usr/share/applications/firefox.desktop")}};
    const auto resolve = RunningApplicationNaming::resolver(applications);
    RunningApplication browser;
    browser.windowClass = "Firefox";
    // The instance names no entry in the list, so the class has to lead to "firefox.desktop"
    // despite its capital letter.
    browser.windowInstance = "Navigator";
    const auto found = resolve(browser);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->desktopFileId, "firefox.desktop");
    EXPECT_EQ(found->path, "/usr/share/applications/firefox.desktop");
    RunningApplication files;
    files.windowClass = "ORG.GNOME.NAUTILUS";
    EXPECT_EQ(resolve(files)->name, "Files");
    RunningApplication unknown;
    unknown.executablePath = "/usr/bin/xterm";
    EXPECT_FALSE(resolve(unknown));
}

} // namespace
