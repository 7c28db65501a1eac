#include "Views/Onboarding/TutorialDemoLoop.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

// Beats that share a time come together, a cycle repeats after its length, and stopping ends it.
TEST(TutorialDemoLoopTest, PlaysItsBeatsInOrderCycleAfterCycleUntilStopped)
{
    QList<int> played;
    TutorialDemoLoop loop({0.0, 0.03, 0.03}, 0.08, [&played](int beat) { played.append(beat); });
    loop.start();
    QTest::qWait(10);
    EXPECT_EQ(played, QList<int>{0});
    QTest::qWait(40);
    EXPECT_EQ(played, (QList<int>{0, 1, 2}));
    for (int i = 0; i < 40 && played.size() < 6; ++i) {
        QTest::qWait(10);
    }
    EXPECT_EQ(played.mid(0, 6), (QList<int>{0, 1, 2, 0, 1, 2}));
    loop.stop();
    const qsizetype stoppedAt = played.size();
    QTest::qWait(150);
    EXPECT_EQ(played.size(), stoppedAt);
    EXPECT_FALSE(loop.isRunning());
}

} // namespace
