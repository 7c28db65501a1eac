#include "Views/Launcher/LauncherLayout.h"
#include "App/LauncherPanelController.h"

#include <gtest/gtest.h>

namespace {

using namespace LauncherLayout;

TEST(LauncherLayoutTest, AnEmptyQueryIsOneLineAtTheLargestSize)
{
    const InputMetrics metrics = inputMetrics(QString());
    EXPECT_EQ(metrics.fontSize, 22);
    EXPECT_EQ(metrics.inputHeight, std::max(lineHeight(22) + 12, 40));
    EXPECT_EQ(measuredLineCount(QString(), 22), 1);
}

TEST(LauncherLayoutTest, LongerTextsGetSmallerFontsAndATallerFieldUpToTheCap)
{
    struct Case {
        int lines;
        int fontSize;
    };
    for (const Case& c : {Case{5, 22}, Case{6, 19}, Case{8, 19}, Case{9, 17}, Case{30, 17}}) {
        const QString text = QStringList(c.lines, QStringLiteral("行")).join(QLatin1Char('\n'));
        const InputMetrics metrics = inputMetrics(text);
        EXPECT_EQ(metrics.fontSize, c.fontSize) << c.lines;
        const int expected = std::clamp(lineHeight(c.fontSize) * std::min(c.lines, 12) + 12, 40, 340);
        EXPECT_EQ(metrics.inputHeight, expected) << c.lines;
    }
}

TEST(LauncherLayoutTest, OnlyTheFirstTwoThousandCharactersAreMeasured)
{
    const QString text(2001, QLatin1Char('x'));
    EXPECT_GE(measuredLineCount(text, 22), 12);
    const InputMetrics metrics = inputMetrics(text);
    EXPECT_EQ(metrics.fontSize, 17);
    EXPECT_EQ(metrics.inputHeight, std::min(lineHeight(17) * 12 + 12, 340));
}

// The panel asks for one text's metrics several times, and the answer is kept; a text that only
// goes on past the measured start, or differs inside it, is measured anew.
TEST(LauncherLayoutTest, EachTextGetsItsOwnMetricsWhenAskedAgain)
{
    const QString start(2000, QChar(0x200B)); // breaks that take no room: one line
    const QString startAndMore = start + QLatin1Char('x');
    const QString lines = QStringList(9, QStringLiteral("行")).join(QLatin1Char('\n'));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(inputMetrics(start).fontSize, 22);
        EXPECT_EQ(inputMetrics(startAndMore).fontSize, 17);
        EXPECT_EQ(inputMetrics(start).fontSize, 22);
        EXPECT_EQ(inputMetrics(lines).fontSize, 17);
        EXPECT_EQ(inputMetrics(QString(lines).replace(QLatin1Char('\n'), QLatin1Char(' '))).fontSize, 22);
    }
}

TEST(LauncherLayoutTest, WrappedTextCountsItsLines)
{
    // A run without spaces still wraps, as the field wraps it.
    const QString wide(400, QChar(u'あ'));
    EXPECT_GT(measuredLineCount(wide, 22), 1);
    EXPECT_EQ(measuredLineCount(QStringLiteral("abc\n"), 22), 2);
}

TEST(LauncherLayoutTest, PanelSizeFollowsTheRowsTheDockAndTheField)
{
    const int inputExtra = std::max(0, inputMetrics(QString()).inputHeight - 40);
    EXPECT_EQ(panelSize(QString(), 7, false), QSize(780, 230 + inputExtra + 329));
    EXPECT_EQ(panelSize(QString(), 7, true).height(), panelSize(QString(), 7, false).height() + 54);
    EXPECT_EQ(panelSize(QString(), 12, false).height() - panelSize(QString(), 7, false).height(), 235);
    EXPECT_EQ(panelSize(QString(), 0, false), panelSize(QString(), 1, false));
    EXPECT_EQ(panelSize(QString(), -3, false), panelSize(QString(), 1, false));

    const QString fourLines = QStringLiteral("1\n2\n3\n4");
    const int grown = inputMetrics(fourLines).inputHeight - 40;
    EXPECT_EQ(panelSize(fourLines, 7, false).height(), 230 + grown + 329);
}

// The placement rules run with y upwards; the desktop's y runs downwards. Figures are those of a
// panel 559 high.
TEST(LauncherPlacementTest, FirstPlacementSitsAboveTheMiddleAndBelowTheTopGap)
{
    struct Case {
        QRect available;
        qreal referenceBottom;
        int expectedTop; // y-down
    };
    const Case cases[] = {
        // 1000 high: top = min(500 + 80 + 279.5, 1000 - 48) = 859.5 upwards, 140.5 from the top.
        {QRect(0, 0, 1600, 1000), 1000, 141},
        // 600 high: the gap is 30 (5 % of 600), not 48.
        {QRect(0, 0, 1000, 600), 600, 30},
        // A top bar of 27: the same rule inside the area below it.
        {QRect(0, 27, 1600, 973), 1000, 27 + qRound(973 - (486.5 + 0.08 * 973 + 279.5))},
    };
    for (const Case& c : cases) {
        const QRect frame =
            LauncherPanelController::initialGeometry(QSize(780, 559), c.available, c.referenceBottom);
        EXPECT_EQ(frame.size(), QSize(780, 559));
        EXPECT_EQ(frame.x(), c.available.x() + (c.available.width() - 780) / 2);
        EXPECT_NEAR(frame.y(), c.expectedTop, 1) << c.available.height();
    }
}

TEST(LauncherPlacementTest, APanelPartlyOffScreenIsPulledBackAndAVisibleOneStays)
{
    const QRect available(0, 27, 1600, 973);
    struct Case {
        QPoint position;
        QPoint expected;
    };
    const Case cases[] = {
        {QPoint(100, 200), QPoint(100, 200)},
        {QPoint(1200, 200), QPoint(820, 200)},
        {QPoint(-50, 600), QPoint(0, 1000 - 559)},
        {QPoint(100, 0), QPoint(100, 27)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(
            LauncherPanelController::clampedPosition(QRect(c.position, QSize(780, 559)), available, 1000),
            c.expected);
    }
    // Larger than the area: pinned to its left edge and, y running upwards, to its bottom edge.
    EXPECT_EQ(LauncherPanelController::clampedPosition(QRect(300, 300, 2000, 1200), available, 1000),
              QPoint(0, 1000 - 1200));
}

TEST(LauncherPlacementTest, TheSavedFrameReadsBackAndNonsenseIsIgnored)
{
    const QString text =
        LauncherPanelController::frameText(QRect(120, 140, 780, 559), QRect(0, 27, 1600, 973));
    EXPECT_EQ(text, QStringLiteral("120 140 780 559 0 27 1600 973"));
    EXPECT_EQ(LauncherPanelController::frameFromText(text), QRect(120, 140, 780, 559));
    for (const char* bad : {"", "1 2 3", "a b c d", "1 2 0 5", "{{120, 140}, {780, 559}}"}) {
        EXPECT_EQ(LauncherPanelController::frameFromText(QString::fromUtf8(bad)), std::nullopt) << bad;
    }
}

} // namespace
