#include "Views/Onboarding/TutorialDemoLoop.h"

#include "Support/Eventually.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace {

// Beats that share a time come together, a cycle repeats after its length, and stopping ends it.
TEST(TutorialDemoLoopTest, PlaysItsBeatsInOrderCycleAfterCycleUntilStopped)
{
    QList<int> played;
    QList<qint64> playedAt; // milliseconds after the start
    QElapsedTimer clock;
    TutorialDemoLoop loop({0.0, 0.03, 0.03}, 0.08, [&](int beat) {
        played.append(beat);
        playedAt.append(clock.elapsed());
    });
    clock.start();
    loop.start();
    ASSERT_TRUE(eventually([&] { return played.size() >= 6; }));
    EXPECT_EQ(played.mid(0, 6), (QList<int>{0, 1, 2, 0, 1, 2}));
    // Never early (a coarse timer may fire 5% early); how late depends on the machine's load.
    const QList<qint64> due = {0, 30, 30, 80, 110, 110};
    for (int i = 0; i < 6; ++i) {
        EXPECT_GE(playedAt[i], due[i] * 95 / 100) << "beat " << i;
    }
    EXPECT_LE(playedAt[2] - playedAt[1], 1) << "beats of one time come together";
    loop.stop();
    const qsizetype stoppedAt = played.size();
    ASSERT_TRUE(afterTimersDueWithin(150)); // longer than a cycle
    EXPECT_EQ(played.size(), stoppedAt);
    EXPECT_FALSE(loop.isRunning());
}

} // namespace
