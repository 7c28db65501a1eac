/*
 * Checks the launcher's decisions about the space key, about updating the text field during
 * input-method composition, and about window placement and the frames that count as inside it.
 * SpaceNavigationPolicy keeps state between key presses, so its calls form a sequence and reset
 * starts a new one; the others are worked out from their arguments alone. Frames have their origin
 * at the lower left, so QRectF::bottom(), which is y plus height, is the upper edge on screen.
 */
#include "Core/LauncherInteractionPolicies.h"

#include <gtest/gtest.h>

namespace {

using Decision = SpaceNavigationPolicy::Decision;
using Sync = LauncherCompositionSyncPolicy::Action;

TEST(SpaceNavigationPolicyTest, EmptyQueryAndQuickDoubleSpaceMoveTheSelection)
{
    SpaceNavigationPolicy empty;
    EXPECT_EQ(empty.handleSpace("", false, 1.0), Decision::moveSelection);
    EXPECT_EQ(empty.handleSpace("", false, 5.0), Decision::moveSelection); // the run continues
    empty.reset();
    EXPECT_EQ(empty.handleSpace("a", false, 6.0), Decision::insertSpace);

    SpaceNavigationPolicy quick;
    EXPECT_EQ(quick.handleSpace("abc", false, 10.0), Decision::insertSpace);
    // The second space comes 0.55 after the first, which was already inserted, so the decision
    // also asks for that one to be removed. A gap of 0.6, as below, is too long.
    EXPECT_EQ(quick.handleSpace("abc ", false, 10.55), Decision::moveSelectionRemovingTypedSpace);

    SpaceNavigationPolicy slow;
    EXPECT_EQ(slow.handleSpace("abc", false, 10.0), Decision::insertSpace);
    EXPECT_EQ(slow.handleSpace("abc ", false, 10.6), Decision::insertSpace);

    SpaceNavigationPolicy composing;
    // During composition the space belongs to the input method, even with an empty query, and no
    // selection run begins.
    EXPECT_EQ(composing.handleSpace("", true, 1.0), Decision::insertSpace);
    EXPECT_FALSE(composing.isSelectingCandidates);
}

TEST(LauncherCompositionSyncPolicyTest, KeepsACompositionWhoseCommittedPartMatches)
{
    // The arguments are the field's text, the start and length of the composition, with -1 for
    // none, and the wanted query. The text outside the composition is what gets compared: abかな
    // without two characters from position 2 leaves ab.
    EXPECT_EQ(LauncherCompositionSyncPolicy::action("abc", -1, 0, "abc"), Sync::keep);
    EXPECT_EQ(LauncherCompositionSyncPolicy::action("abc", -1, 0, "ab"), Sync::replace);
    EXPECT_EQ(LauncherCompositionSyncPolicy::action("abかな", 2, 2, "ab"), Sync::keep);
    // The query was cleared while a composition follows committed text: the composition goes.
    EXPECT_EQ(LauncherCompositionSyncPolicy::action("abかな", 2, 2, ""), Sync::discardCompositionAndReplace);
    EXPECT_EQ(LauncherCompositionSyncPolicy::action("かな", 0, 2, ""), Sync::keep);
    EXPECT_EQ(LauncherCompositionSyncPolicy::action("ab", 1, 5, "x"), Sync::replace); // range past the end
}

TEST(LauncherWindowPlacementTest, FirstPlacementAndClamping)
{
    const QSizeF size(780, 400);
    // Visible frame 1000 high: desired top 500 + 80 + 200 = 780, limit 1000 - 48 = 952.
    EXPECT_EQ(LauncherWindowPlacement::initialFrame(size, QRectF(0, 0, 1440, 1000)),
              QRectF(330, 380, 780, 400));
    // 600 high: the top gap is 30 (5 %), and the desired top 300 + 48 + 200 = 548 stays below 570.
    EXPECT_EQ(LauncherWindowPlacement::initialFrame(size, QRectF(0, 0, 1440, 600)).bottom(), 548);
    // The taller window wants its top at 300 + 48 + 250 = 598 and is held at 600 - 30.
    EXPECT_EQ(LauncherWindowPlacement::initialFrame(QSizeF(780, 500), QRectF(0, 0, 1440, 600)).bottom(), 570);

    const QRectF visible(0, 0, 1440, 900);
    // The right edge may reach 1440 at most, so x becomes 1440 - 780 = 660.
    EXPECT_EQ(LauncherWindowPlacement::clampedOrigin(QRectF(1000, -50, 780, 400), visible), QPointF(660, 0));
    EXPECT_EQ(LauncherWindowPlacement::clampedOrigin(QRectF(100, 100, 780, 400), visible), QPointF(100, 100));
    // A window larger than the screen area keeps its lower left corner visible.
    EXPECT_EQ(LauncherWindowPlacement::clampedOrigin(QRectF(100, 100, 2000, 1000), visible), QPointF(0, 0));
}

TEST(LauncherDismissalPolicyTest, PanelChildrenAndSheetsAreProtectedInOrder)
{
    // The fields are the frame, the child windows and the sheets. Frames are collected depth
    // first, so a child and its own sheet come before the sheet of the panel.
    const LauncherWindowNode sheet{QRectF(3, 3, 1, 1), {}, {}};
    const LauncherWindowNode child{QRectF(2, 2, 1, 1), {}, {sheet}};
    const LauncherWindowNode panel{
        QRectF(0, 0, 10, 10), {child}, {LauncherWindowNode{QRectF(4, 4, 1, 1), {}, {}}}};
    EXPECT_EQ(
        LauncherDismissalPolicy::protectedFrames(panel),
        (QList<QRectF>{QRectF(0, 0, 10, 10), QRectF(2, 2, 1, 1), QRectF(3, 3, 1, 1), QRectF(4, 4, 1, 1)}));
}

} // namespace
