#include "Core/TutorialTimeline.h"

#include <gtest/gtest.h>

#include <QList>

namespace {

using namespace TutorialTimeline;

template <typename State> QList<double> times(const Cycle<State>& cycle)
{
    QList<double> result;
    for (const auto& beat : cycle.beats) {
        result.append(beat.at);
    }
    return result;
}

void expectTimes(const QList<double>& actual, const QList<double>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (qsizetype i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i], expected[i], 1e-9) << "beat " << i;
    }
}

TEST(TutorialTimelineTest, HotKeyPressReleaseAndBarFollowTheirTimes)
{
    const Cycle<HotKeyState> cycle = hotKeyCycle();
    expectTimes(times(cycle), {0.0, 0.16, 0.16, 2.56});
    EXPECT_NEAR(cycle.length, 3.26, 1e-9);
    EXPECT_EQ(cycle.beats[0].state, (HotKeyState{true, false}));
    EXPECT_EQ(cycle.beats[2].state, (HotKeyState{false, true}));
    // The bar starts dropping in 0.08 s after the key is released.
    EXPECT_NEAR(cycle.beats[2].motion.delay, 0.08, 1e-9);
    EXPECT_EQ(cycle.beats[3].state, (HotKeyState{false, false}));
    // Still: the bar in place and the key at rest.
    EXPECT_EQ(hotKeyStill(), (HotKeyState{false, true}));
}

TEST(TutorialTimelineTest, LauncherCyclesTypeOrPasteThenRevealRowsAndFade)
{
    struct Case {
        int queryLength;
        bool pasted;
        int rows;
        QList<double> beats;
        double length;
    };
    const Case cases[] = {
        // Two characters, three rows: 0.45, 0.71, rows 0.97 / 1.11 / 1.25, fade 4.39, next 4.74.
        {2, false, 3, {0.0, 0.45, 0.71, 0.97, 1.11, 1.25, 4.39}, 4.74},
        // A pasted query is whole at 0.45 and its first row comes at 0.80.
        {19, true, 2, {0.0, 0.45, 0.80, 0.94, 4.08}, 4.15 + 0.14 * 2},
        // An empty typed query goes straight to the rows; no rows means only the hold.
        {0, false, 1, {0.0, 0.45, 3.59}, 3.94},
        {1, false, 0, {0.0, 0.45, 3.71}, 4.06},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.queryLength << (c.pasted ? " pasted" : " typed") << " " << c.rows);
        const Cycle<LauncherState> cycle = launcherCycle(c.queryLength, c.pasted, c.rows);
        expectTimes(times(cycle), c.beats);
        EXPECT_NEAR(cycle.length, c.length, 1e-9);
        // Every cycle begins empty with no rows and ends with the rows gone but the query kept.
        EXPECT_EQ(cycle.beats.first().state, (LauncherState{0, 0}));
        EXPECT_EQ(cycle.beats.last().state, (LauncherState{c.queryLength, 0}));
    }
    const Cycle<LauncherState> typed = launcherCycle(2, false, 3);
    EXPECT_EQ(typed.beats[1].state, (LauncherState{1, 0}));
    EXPECT_EQ(typed.beats[5].state, (LauncherState{2, 3}));
    EXPECT_EQ(typed.beats[3].motion.kind, Motion::Kind::spring);
    EXPECT_EQ(typed.beats.last().motion, Motion::easeIn(0.25));
    EXPECT_EQ(launcherStill(2, 3), (LauncherState{2, 3}));
}

TEST(TutorialTimelineTest, FilterHidesFilesAndFoldersThenBringsThemBack)
{
    const Cycle<FilterState> cycle = filterCycle();
    expectTimes(times(cycle), {1.8, 4.0});
    EXPECT_FALSE(cycle.beats[0].state.fileKindsShown);
    EXPECT_TRUE(cycle.beats[1].state.fileKindsShown);
    EXPECT_NEAR(cycle.length, 4.0, 1e-9);
}

TEST(TutorialTimelineTest, CommandTicksStepsAndHoldsBeforeClearing)
{
    // Three steps: ticks at 0.7, 1.35 and 2.0, held until 4.65; the next first tick at 5.35.
    const Cycle<CommandState> cycle = commandCycle(3);
    expectTimes(times(cycle), {0.0, 0.7, 1.35, 2.0});
    EXPECT_NEAR(cycle.length, 4.65, 1e-9);
    EXPECT_NEAR(cycle.length + cycle.beats[1].at, 5.35, 1e-9);
    EXPECT_EQ(cycle.beats[0].state.done, 0);
    EXPECT_EQ(cycle.beats[3].state.done, 3);
    EXPECT_EQ(commandStill(3).done, 3);
    EXPECT_EQ(commandCycle(0).beats.size(), 1);
    EXPECT_EQ(readyBadgeMotion(), Motion::spring(0.5, 0.55, 0.15));
}

} // namespace
