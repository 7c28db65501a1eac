/*
 * Checks the share card by measuring its geometry and sampling its exported pixels, with no stored
 * reference picture. One helper builds content from entry counts, and the layout test then walks
 * down the card, using the bottom of each visible section to predict the top of the next. Two
 * further tests compare headline heights as parts are taken away, and decode the PNG to confirm
 * its size, density and colours. Coordinates are in layout units, and the export has two pixels
 * for each.
 */
#include "Views/Dashboard/ShareCardPainter.h"

#include "Views/Dock/UsageItemIconCache.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

// The total and breakdown stay filled in even when hidesCounts is true, so the painter has to
// honour the flag rather than rely on missing numbers. The w and c prefixes keep IDs distinct
// across the three lists.
ShareCardContent contentWith(int applications, int websites, int commands, bool hidesCounts)
{
    ShareCardContent content;
    content.periodTitle = "直近30日間";
    content.dateRangeText = "2026年11月14日 – 12月13日";
    content.total = 12345;
    content.breakdown = {{"アプリ", 12000}, {"Webサイト", 345}};
    content.hidesCounts = hidesCounts;
    for (int i = 0; i < applications; ++i) {
        // The name is far too long for a tile 103.2 wide, so the layout test also shows that tile
        // positions do not depend on name length.
        content.applications << ShareCardEntry{QString::number(i), "A very long application name indeed", 10,
                                               UsageItemIcon::symbol("app.fill")};
    }
    for (int i = 0; i < websites; ++i) {
        content.websites << ShareCardEntry{"w" + QString::number(i), "Site", 5,
                                           UsageItemIcon::symbol("globe")};
    }
    for (int i = 0; i < commands; ++i) {
        content.commands << ShareCardEntry{"c" + QString::number(i), "Cmd", 3,
                                           UsageItemIcon::symbol("command")};
    }
    return content;
}

// List columns can end at different heights, so the next section has to clear the lowest one. An
// empty list gives 0, which is why callers ask only when the section exists.
double bottomOf(const QList<QRectF>& rects)
{
    double bottom = 0;
    for (const QRectF& rect : rects) {
        bottom = std::max(bottom, rect.bottom());
    }
    return bottom;
}

TEST(ShareCardLayoutTest, SectionsShowAndSpaceAsTheContentAsks)
{
    struct Case {
        int applications, websites, commands;
        bool hidesCounts;
    };
    const Case cases[] = {{5, 3, 3, false}, {3, 3, 0, false}, {0, 0, 2, false},
                          {1, 0, 0, true},  {0, 0, 0, false}, {0, 2, 2, true}};
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.applications << " apps, " << test.websites << " sites, "
                                        << test.commands << " commands, counts hidden " << test.hidesCounts);
        const ShareCardContent content =
            contentWith(test.applications, test.websites, test.commands, test.hidesCounts);
        const ShareCardPainter::Layout layout = ShareCardPainter::layout(content, AppLanguage::japanese);

        EXPECT_EQ(layout.size.width(), 640);
        // The margin is 28 on both sides: 640 - 2 * 28 = 584. A further 34 of padding puts the
        // content at 62, leaving 584 - 2 * 34 = 516 for it.
        EXPECT_EQ(layout.card, QRectF(28, 28, 584, layout.card.height()));
        EXPECT_NEAR(layout.size.height(), layout.card.bottom() + 28, 1);
        EXPECT_EQ(layout.header.topLeft(), QPointF(62, 62));
        EXPECT_DOUBLE_EQ(layout.headline.top(), layout.header.bottom() + 30);
        // Carries the bottom of the lowest section seen so far. Absent sections leave it alone, so
        // the next one closes up without a gap.
        double last = layout.headline.bottom();

        // Five equal columns from the left, whatever the number of applications.
        ASSERT_EQ(layout.tiles.size(), test.applications);
        EXPECT_EQ(layout.applicationsTitle.isNull(), test.applications == 0);
        if (test.applications > 0) {
            EXPECT_DOUBLE_EQ(layout.applicationsTitle.top(), last + 32);
            for (int i = 0; i < test.applications; ++i) {
                // A fifth of the content width is 516 / 5 = 103.2. The fifth tile starts at 62 + 4
                // * 103.2 = 474.8 and ends at 578, the right edge of the content.
                EXPECT_DOUBLE_EQ(layout.tiles[i].left(), 62 + i * 103.2);
                EXPECT_DOUBLE_EQ(layout.tiles[i].width(), 103.2);
                EXPECT_DOUBLE_EQ(layout.tiles[i].top(), layout.applicationsTitle.bottom() + 14);
            }
            last = bottomOf(layout.tiles);
        }

        const bool lists = test.websites > 0 || test.commands > 0;
        EXPECT_EQ(layout.rule.isNull(), !lists);
        if (lists) {
            // The gap above the rule depends on what precedes it: 26 below tiles, 30 when it
            // follows the headline directly, as with two commands and nothing else.
            EXPECT_DOUBLE_EQ(layout.rule.top(), last + (test.applications > 0 ? 26 : 30));
            EXPECT_EQ(layout.rule.size(), QSizeF(516, 1));
            const int columns = (test.websites > 0) + (test.commands > 0);
            ASSERT_EQ(layout.listColumns.size(), columns);
            for (const QRectF& column : layout.listColumns) {
                // Two columns share the width with 28 between them: 2 * 244 + 28 = 516. A single
                // list takes the full width.
                EXPECT_DOUBLE_EQ(column.width(), columns == 2 ? 244 : 516);
                EXPECT_DOUBLE_EQ(column.top(), layout.rule.bottom() + 22);
            }
            last = bottomOf(layout.listColumns);
        }

        EXPECT_DOUBLE_EQ(layout.footer.top(), last + 30);
        EXPECT_DOUBLE_EQ(layout.card.bottom(), layout.footer.bottom() + 34);
        // One rectangle per entry, so 5, 3 and 3 entries give 11. The headline total is not among
        // them, as the empty card expects 0.
        EXPECT_EQ(layout.countRects.size(),
                  test.hidesCounts ? 0 : test.applications + test.websites + test.commands);
    }
}

TEST(ShareCardLayoutTest, HeadlineAndCounts)
{
    // The same content is stripped step by step, first of its breakdown and then of its counts, so
    // each height differs from the one before by a single change.
    ShareCardContent content = contentWith(1, 0, 0, false);
    const double withBreakdown = ShareCardPainter::layout(content, AppLanguage::japanese).headline.height();
    content.breakdown.clear();
    const double totalAlone = ShareCardPainter::layout(content, AppLanguage::japanese).headline.height();
    content.hidesCounts = true;
    const double wordsOnly = ShareCardPainter::layout(content, AppLanguage::japanese).headline.height();
    EXPECT_GT(withBreakdown, totalAlone);
    EXPECT_GT(totalAlone, wordsOnly);
    // The grouping separator stays even where the system's locale would leave it out.
    EXPECT_EQ(ShareCardPainter::countText(12345), "12,345");
}

TEST(ShareCardLayoutTest, ExportIsTwiceTheSizeAt144DotsPerInchWithTheLightMarginAroundTheDarkCard)
{
    for (const ShareCardContent& content : {contentWith(5, 3, 3, false), contentWith(0, 0, 0, true)}) {
        const QImage image = QImage::fromData(
            ShareCardPainter::pngData(content, AppLanguage::english, UsageItemIconCache::shared()), "PNG");
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), ShareCardPainter::size(content, AppLanguage::english) * 2);
        EXPECT_EQ(image.width(), 1280);
        // PNG stores density as whole pixels per metre, so 144 dots per inch comes back as about
        // 5669 * 0.0254 = 143.99, hence the tolerance.
        EXPECT_NEAR(image.dotsPerMeterX() * 0.0254, 144.0, 0.5);
        EXPECT_GT(qGray(image.pixel(4, 4)), 230);                    // the light margin
        // Halved, this is layout point (570, 75), within the card, which spans 28 to 612 across.
        // The margin sample above is (2, 2), well short of 28.
        EXPECT_LT(qGray(image.pixel(image.width() - 140, 150)), 80); // inside the dark card
    }
}

} // namespace
