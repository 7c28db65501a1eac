/*
 * Exercises a monitor that asks a callback for a yes-or-no answer, keeps the last answer and emits
 * isTrustedChanged when a new one differs. Without observing, the test drives it through
 * refresh(); with observing, a timer inside the monitor asks again while the event loop runs. An
 * optional second callback tells it that the answer is final.
 */
#include "Services/AccessibilityPermissionMonitor.h"
#include "Support/Eventually.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

TEST(AccessibilityPermissionMonitorTest, AnnouncesOnlyChanges)
{
    bool trusted = false;
    int checks = 0;
    AccessibilityPermissionMonitor monitor(
        [&] {
            ++checks;
            return trusted;
        },
        false);
    QSignalSpy changed(&monitor, &AccessibilityPermissionMonitor::isTrustedChanged);
    EXPECT_FALSE(monitor.isTrusted());
    monitor.refresh();
    EXPECT_EQ(changed.count(), 0);
    trusted = true;
    monitor.refresh();
    EXPECT_TRUE(monitor.isTrusted());
    EXPECT_EQ(changed.count(), 1);
    // One ask before the first refresh and one per refresh() make 3; isTrusted() reads the kept
    // answer and asks nothing.
    EXPECT_EQ(checks, 3);
}

TEST(AccessibilityPermissionMonitorTest, AnObservingMonitorNoticesARevokedGrantOnItsOwn)
{
    bool trusted = true;
    AccessibilityPermissionMonitor monitor([&] { return trusted; }, true);
    QSignalSpy changed(&monitor, &AccessibilityPermissionMonitor::isTrustedChanged);
    trusted = false;
    // wait() runs the event loop the recheck timer needs; three periods leave room for a late
    // tick.
    ASSERT_TRUE(changed.wait(AccessibilityPermissionMonitor::kRecheckMilliseconds * 3));
    EXPECT_FALSE(monitor.isTrusted());
}

// An answer that can no longer change once given (an X server's extensions) is not asked for again
// on a timer: an idle program is not woken every period for it.
TEST(AccessibilityPermissionMonitorTest, AnObservingMonitorStopsAskingOnceTheAnswerIsFinal)
{
    int checks = 0;
    AccessibilityPermissionMonitor monitor(
        [&] {
            ++checks;
            return true;
        },
        [&] { return checks > 0; }, true);
    QSignalSpy changed(&monitor, &AccessibilityPermissionMonitor::isTrustedChanged);
    ASSERT_TRUE(afterTimersDueWithin(AccessibilityPermissionMonitor::kRecheckMilliseconds * 2 + 300));
    EXPECT_EQ(checks, 1);
    EXPECT_TRUE(monitor.isTrusted());
    EXPECT_EQ(changed.count(), 0);
}

} // namespace
