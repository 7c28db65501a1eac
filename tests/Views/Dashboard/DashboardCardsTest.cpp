/*
 * Exercises three dashboard widgets without a page or a store behind them: the ranking card, the
 * weekly heat map and the summary tile. Data is built by hand, given to a widget's constructor,
 * and read back through the widget's accessors or its named child labels. A ranking card and its
 * test share one selection set through a pointer, so a click has to show both in the set and in
 * the rows' checked state. Texts are compared in Japanese and English. The two tests called
 * Pictures hold no expectation of their own and only save screenshots, in a light and a dark
 * palette.
 */
#include "Support/TestPalettes.h"
#include "Support/ViewTestHelpers.h"
#include "Views/Dashboard/DashboardHeatMapView.h"
#include "Views/Dashboard/DashboardRankingCard.h"
#include "Views/Dashboard/DashboardSummaryTile.h"
#include "Views/Launcher/CandidateIconProvider.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

UsageRankingEntry rankingEntry(const QString& id, const QString& title, qint64 count, double share,
                               const QString& symbol = "app.generic")
{
    return {UsageItemInfo{id, UsageItemKind::application, title, UsageItemIcon::symbol(symbol)}, count,
            share};
}

// Counts of 12, 6 and 1 make the bars easy to foretell: the full track, half of it and a twelfth.
// The entries are in falling order, and the rows' ranks follow that order from 1.
QList<UsageRankingEntry> threeEntries()
{
    return {rankingEntry("app:t", "T", 12, 0.256), rankingEntry("app:u", "U", 6, 0.128),
            rankingEntry("app:v", "V", 1, 0.02)};
}

// Keeps a selection and the card that points to it together. The selection is declared first, so
// it is built before the card and destroyed after it; swapping the two members would leave the
// card with a dangling pointer during teardown. The signal handler also holds this, so a Card has
// to stay where it was built.
struct Card {
    QSet<QString> selection;
    std::unique_ptr<DashboardRankingCard> card;
    int changes = 0;

    Card(const QList<UsageRankingEntry>& entries, QSet<QString> chosen = {}, QSet<QString> dock = {},
         QSet<QString> pinned = {}, AppLanguage language = AppLanguage::japanese)
        : selection(std::move(chosen))
    {
        card = std::make_unique<DashboardRankingCard>(UsageItemKind::application, entries, &selection, dock,
                                                      pinned, language);
        // Counts signals, not rows: a header click that changes three rows is expected to add 1.
        QObject::connect(card.get(), &DashboardRankingCard::selectionChanged, [this] { ++changes; });
        card->resize(420, card->sizeHint().height());
        card->show(); // lays the rows out
    }
    QString buttonTitle() const
    {
        // An absent button gives an empty string, so a card without one fails a comparison instead
        // of crashing on a null pointer.
        return card->toggleAllButton() ? card->toggleAllButton()->text() : QString();
    }
    QList<bool> checked() const
    {
        // Read from the row widgets, not from the set, so rows that were not refreshed after a
        // change are noticed.
        QList<bool> result;
        for (const DashboardRankingRow* row : card->rows()) {
            result << row->isChecked();
        }
        return result;
    }
};

TEST(DashboardRankingCardTest, TheHeaderButtonSelectsAllThenDeselectsOnlyThisCardsRows)
{
    // One row chosen here, one item of another card chosen too.
    Card card(threeEntries(), {"app:u", "website:other"});
    // One of the three rows is chosen, and the title still offers to select all; it turns only
    // once the card's rows are all in the set.
    EXPECT_EQ(card.buttonTitle(), "すべて選択");
    EXPECT_EQ(card.checked(), (QList<bool>{false, true, false}));

    card.card->toggleAllButton()->click();
    EXPECT_EQ(card.selection, (QSet<QString>{"app:t", "app:u", "app:v", "website:other"}));
    EXPECT_EQ(card.buttonTitle(), "選択を解除");
    EXPECT_EQ(card.checked(), (QList<bool>{true, true, true}));

    card.card->toggleAllButton()->click();
    EXPECT_EQ(card.selection, QSet<QString>{"website:other"});
    EXPECT_EQ(card.buttonTitle(), "すべて選択");
    // Two header clicks give two signals, although the first added two ids and the second removed
    // three.
    EXPECT_EQ(card.changes, 2);

    // Rows toggle by click, Space and Return; twice leaves the selection as it was.
    DashboardRankingRow* first = card.card->rows().first();
    // The point lies 3 pixels from the right edge, so a row that reacted only over its title would
    // fail here.
    QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(first->width() - 3, first->height() / 2));
    EXPECT_TRUE(card.selection.contains("app:t"));
    EXPECT_TRUE(first->isChecked());
    first->setFocus();
    // The mouse click had chosen app:t, so Space takes it out. The two Returns then put it in and
    // out again, which leaves the other card's item alone in the set.
    QTest::keyClick(first, Qt::Key_Space);
    EXPECT_FALSE(card.selection.contains("app:t"));
    QTest::keyClick(first, Qt::Key_Return);
    QTest::keyClick(first, Qt::Key_Return);
    EXPECT_EQ(card.selection, QSet<QString>{"website:other"});

    // The English header.
    Card english(threeEntries(), {"app:t", "app:u", "app:v"}, {}, {}, AppLanguage::english);
    EXPECT_EQ(english.buttonTitle(), "Deselect All");
}

TEST(DashboardRankingCardTest, ACardWithoutEntriesSaysSoAndHasNoButton)
{
    // The id in the set belongs to no row of this card, so toggleAll() must leave it there.
    // allSelected() must be false: a card with no rows does not count as fully chosen.
    QSet<QString> selection{"app:x"};
    DashboardRankingCard card(UsageItemKind::website, {}, &selection, {}, {}, AppLanguage::japanese);
    EXPECT_FALSE(card.toggleAllButton());
    EXPECT_FALSE(card.allSelected());
    card.toggleAll();
    EXPECT_EQ(selection, QSet<QString>{"app:x"});
    const auto* empty = card.findChild<QLabel*>("dashboard-ranking-empty");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->text(), "この期間の記録はありません");
    EXPECT_EQ(card.findChild<QLabel*>("dashboard-ranking-title")->text(), "Webサイト");
    // The heading's symbol follows the card's kind, so it is there even with no entry to take an
    // icon from.
    EXPECT_EQ(card.findChild<DashboardSymbol*>("dashboard-ranking-symbol")->symbol(), "globe");

    DashboardRankingCard english(UsageItemKind::command, {}, &selection, {}, {}, AppLanguage::english);
    EXPECT_EQ(english.findChild<QLabel*>("dashboard-ranking-empty")->text(),
              "Nothing recorded in this period");
    EXPECT_EQ(english.findChild<DashboardSymbol*>("dashboard-ranking-symbol")->symbol(), "command.square");
}

TEST(DashboardRankingCardTest, RowsShowCountShareMarksAndASpokenLabel)
{
    // Row 0 is in the dock and pinned, row 1 only in the dock and row 2 neither, so each mark is
    // seen both present and absent.
    Card card(threeEntries(), {"app:t"}, {"app:t", "app:u"}, {"app:t"});
    const QList<DashboardRankingRow*> rows = card.card->rows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0]->rank(), 1);
    EXPECT_EQ(rows[2]->rank(), 3);
    EXPECT_EQ(rows[0]->countText(), "12回");
    // 0.256 is shown as a whole percentage, rounded to the nearest.
    EXPECT_EQ(rows[0]->shareText(), "26%");
    EXPECT_EQ(rows[0]->accessibleName(), "T、12回");
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(rows[0]);
    ASSERT_TRUE(spoken);
    EXPECT_TRUE(spoken->state().checked);

    // In the dock and pinned: the dock mark first, each with its own tooltip.
    const DashboardRankingRow::Parts marks = rows[0]->parts();
    ASSERT_FALSE(marks.dockMark.isEmpty());
    ASSERT_FALSE(marks.pinMark.isEmpty());
    EXPECT_LT(marks.dockMark.left(), marks.pinMark.left());
    EXPECT_LT(marks.pinMark.right(), marks.count.left());
    EXPECT_TRUE(rows[1]->parts().pinMark.isEmpty());
    EXPECT_TRUE(rows[2]->parts().dockMark.isEmpty());

    // The top entry's bar fills the track; a twelfth of it gets a twelfth, never under 4.
    EXPECT_EQ(marks.bar.width(), marks.track.width());
    // Half the track, rounded up when the width is odd: a track of 101 would give 51.
    EXPECT_EQ(rows[1]->parts().bar.width(), (rows[1]->parts().track.width() + 1) / 2);
    // A track of 120 would give 10 here, while one of 24 would give 2 and be raised to 4.
    EXPECT_EQ(rows[2]->parts().bar.width(),
              std::max(4, int(std::lround(rows[2]->parts().track.width() / 12.0))));

    Card english(threeEntries(), {}, {}, {}, AppLanguage::english);
    EXPECT_EQ(english.card->rows()[0]->accessibleName(), "T, 12×");
    EXPECT_EQ(english.card->rows()[0]->countText(), "12×");
}

TEST(DashboardRankingCardTest, BarWidths)
{
    struct Case {
        qint64 count, maximum;
        int track, width;
    };
    // The width is the track times count over maximum, at least 4 and at most the track. So 1 of
    // 100 on a track of 200 comes to 2 and is raised to 4; a maximum of 0 also gives 4, with no
    // division by zero; and on a track of 2 the minimum gives way, leaving 2.
    const Case cases[] = {
        {10, 10, 200, 200}, {1, 10, 200, 20}, {1, 100, 200, 4}, {0, 0, 200, 4}, {5, 0, 200, 4}, {3, 10, 2, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DashboardRankingRow::barWidth(c.count, c.maximum, c.track), c.width)
            << c.count << "/" << c.maximum << " of " << c.track;
    }
}

TEST(DashboardRankingCardTest, ALongTitleIsCutWithAnEllipsisOnOneLine)
{
    const QString name = "GNU Image Manipulation Program With A Very Long Name Indeed";
    Card card({rankingEntry("app:gimp", name, 40, 0.5), rankingEntry("app:t", "Terminal", 20, 0.25)},
              {"app:gimp"}, {"app:gimp"}, {"app:gimp"});
    card.card->resize(300, card.card->sizeHint().height());
    DashboardRankingRow* row = card.card->rows().first();
    EXPECT_TRUE(row->shownTitle().endsWith("…")) << row->shownTitle().toStdString();
    // The last row has a short title and no marks, so equal heights show that the long name did
    // not wrap onto a second line.
    EXPECT_EQ(row->height(), card.card->rows().last()->height());
    // The mark keeps its place after the cut title, before the count.
    EXPECT_LE(row->parts().pinMark.right(), row->parts().count.left());
    saveScreenshot(*card.card, "dashboard-ranking-card-cut-title");
}

TEST(DashboardRankingCardTest, Pictures)
{
    CandidateIconProvider::installThemeFallbacks();
    const QList<UsageRankingEntry> entries = {
        rankingEntry("app:t", "Terminal", 120, 0.36),
        rankingEntry("app:e", "Text Editor", 64, 0.19),
        rankingEntry("app:f", "Files", 33, 0.1),
        rankingEntry("app:c", "Calculator", 12, 0.036),
        rankingEntry("app:g", "GNU Image Manipulation Program", 3, 0.009),
    };
    for (const auto& [language, suffix] :
         {std::pair{AppLanguage::japanese, "ja"}, std::pair{AppLanguage::english, "en"}}) {
        Card card(entries, {"app:e", "app:f"}, {"app:t", "app:e"}, {"app:t"}, language);
        card.card->resize(380, card.card->sizeHint().height());
        // The keyboard focus shows only in an active window, so the window is activated before the
        // third row takes the focus for the picture.
        card.card->activateWindow();
        card.card->rows()[2]->setFocus();
        saveScreenshot(*card.card, QStringLiteral("dashboard-ranking-card-%1").arg(suffix));
        card.card->setPalette(darkTestPalette());
        saveScreenshot(*card.card, QStringLiteral("dashboard-ranking-card-%1-dark").arg(suffix));
        // Declared before the empty card, which is given a pointer to it, so that it is destroyed
        // after the card.
        QSet<QString> none;
        DashboardRankingCard empty(UsageItemKind::website, {}, &none, {}, {}, language);
        empty.resize(380, empty.sizeHint().height());
        empty.show();
        saveScreenshot(empty, QStringLiteral("dashboard-ranking-card-empty-%1").arg(suffix));
    }
}

TEST(DashboardHeatMapViewTest, CellOpacityGrowsFromJustAboveATenthToTheBusiestCell)
{
    struct Case {
        qint64 count, maximum;
        std::optional<qreal> opacity;
    };
    // The opacity is 0.1 + 0.72 × count / maximum: 5 of 10 gives 0.1 + 0.36 = 0.46, and 1 of 100
    // gives 0.1072. A count or a maximum of 0 gives no opacity at all, which keeps an unused cell
    // apart from a faint one.
    const Case cases[] = {
        {10, 10, 0.82},        {5, 10, 0.46},        {1, 100, 0.1072},
        {0, 10, std::nullopt}, {0, 0, std::nullopt}, {3, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<qreal> opacity = DashboardHeatMapView::cellOpacity(c.count, c.maximum);
        ASSERT_EQ(opacity.has_value(), c.opacity.has_value()) << c.count << "/" << c.maximum;
        if (opacity) {
            EXPECT_NEAR(*opacity, *c.opacity, 1e-9) << c.count << "/" << c.maximum;
        }
    }
    // The legend's levels.
    EXPECT_FALSE(DashboardHeatMapView::fillOpacity(0));
    // The same line, taken by fraction: 0.1 + 0.72 × 0.25 = 0.28.
    EXPECT_NEAR(*DashboardHeatMapView::fillOpacity(0.25), 0.28, 1e-9);
    EXPECT_NEAR(*DashboardHeatMapView::fillOpacity(0.75), 0.64, 1e-9);
    // The tolerance covers an alpha rounded to eight bits, which can be off by 1/510, just under
    // 0.002.
    EXPECT_NEAR(DashboardHeatMapView::emptyColor(ColorScheme::dark).alphaF(), 0.075, 0.002);
    EXPECT_NEAR(DashboardHeatMapView::emptyColor(ColorScheme::light).alphaF(), 0.045, 0.002);
}

TEST(DashboardHeatMapViewTest, ToolTipsAndTheSpokenSummaryInBothLanguages)
{
    UsageHeatMap map;
    // Row 0 is Monday, so row 2 is Wednesday and row 6 Sunday; the second index is the hour. The
    // 1234 at Sunday 23:00 is the largest cell and so decides the spoken summary.
    map.cells[2][14] = 5;
    map.cells[6][23] = 1234;
    DashboardHeatMapView english(map, AppLanguage::english);
    english.resize(640, english.sizeHint().height());
    EXPECT_EQ(english.cellToolTip(2, 14), "Wed 14:00 — 5");
    EXPECT_EQ(english.cellToolTip(6, 23), "Sun 23:00 — 1234");
    EXPECT_EQ(english.cellToolTip(7, 0), "");
    EXPECT_EQ(english.accessibleName(), "Busiest on Sun, around 23:00");
    // This is the corner cell, last row and last hour. Its centre has to map back to the same
    // pair, so drawing and hit testing cannot drift apart across the grid.
    const QRect cell = english.cellRect(6, 23);
    EXPECT_LE(cell.right(), english.width());
    EXPECT_EQ(english.cellAt(cell.center()), (std::pair{6, 23}));
    EXPECT_FALSE(english.cellAt(QPoint(1, 1)));
    // The legend sits under the grid, at the trailing edge.
    EXPECT_GT(english.swatchRect(0).top(), english.cellRect(6, 0).bottom());
    EXPECT_LT(english.swatchRect(4).right(), english.width());
    EXPECT_LT(english.swatchRect(3).right(), english.swatchRect(4).left());

    DashboardHeatMapView japanese(map, AppLanguage::japanese);
    EXPECT_EQ(japanese.cellToolTip(0, 9), "月曜 9時台：0回");
    EXPECT_EQ(japanese.accessibleName(), "いちばん多いのは日曜、23時台");
    EXPECT_EQ(DashboardHeatMapView::accessibilitySummary(UsageHeatMap{}, AppLanguage::japanese),
              "まだ記録がありません");
    EXPECT_EQ(DashboardHeatMapView::accessibilitySummary(UsageHeatMap{}, AppLanguage::english),
              "No activity yet");
}

TEST(DashboardHeatMapViewTest, Pictures)
{
    UsageHeatMap map;
    for (int row = 0; row < 7; ++row) {
        for (int hour = 8; hour < 20; ++hour) {
            // Weekday rows get multiples of 3 up to 12, weekend rows 0 to 4. Row 0 at hour 8 gives
            // 3 × (56 % 5) = 3, and at hour 10 it gives 0, an empty cell.
            map.cells[row][hour] = (row < 5 ? 3 : 1) * ((hour * 7 + row * 3) % 5);
        }
    }
    // Twice the largest generated value, so one cell stands out and the others stay at half the
    // maximum or less.
    map.cells[1][10] = 24;
    for (const auto& [language, suffix] :
         {std::pair{AppLanguage::japanese, "ja"}, std::pair{AppLanguage::english, "en"}}) {
        DashboardHeatMapView view(map, language, 16, 3);
        view.resize(700, view.sizeHint().height());
        view.show();
        saveScreenshot(view, QStringLiteral("dashboard-heat-map-%1").arg(suffix));
        view.setPalette(darkTestPalette());
        saveScreenshot(view, QStringLiteral("dashboard-heat-map-%1-dark").arg(suffix));
    }
}

TEST(DashboardSummaryTileTest, AValueTooWideShrinksToSeventyPercentThenIsCut)
{
    DashboardSummaryTile tile("呼び出し", "1,234回", "アプリ 1,000 · コマンド 234", "sum");
    DashboardTileValue* value = tile.valueLabel();
    const qreal full = value->fullPointSize();

    value->resize(value->sizeHint().width() + 10, value->sizeHint().height());
    EXPECT_DOUBLE_EQ(value->shownPointSize(), full);
    EXPECT_EQ(value->shownText(), "1,234回");

    // 85% of the wanted width is above the floor of 70%, so a smaller font is enough and nothing
    // is cut.
    value->resize(int(value->sizeHint().width() * 0.85), value->sizeHint().height());
    EXPECT_LT(value->shownPointSize(), full);
    EXPECT_GT(value->shownPointSize(), full * 0.7);
    EXPECT_EQ(value->shownText(), "1,234回");

    // At 40% the text is too wide even at the floor: the font stops at 0.7 of its full size and an
    // ellipsis replaces the rest.
    value->resize(int(value->sizeHint().width() * 0.4), value->sizeHint().height());
    EXPECT_DOUBLE_EQ(value->shownPointSize(), full * 0.7);
    EXPECT_TRUE(value->shownText().endsWith("…"));

    for (const auto& [language, suffix] :
         {std::pair{AppLanguage::japanese, "ja"}, std::pair{AppLanguage::english, "en"}}) {
        QWidget row;
        // The widget owns the layout, and adding the tiles makes them its children, so each pass
        // frees its tiles when the widget goes out of scope.
        auto* layout = new QHBoxLayout(&row);
        const bool ja = language == AppLanguage::japanese;
        layout->addWidget(new DashboardSummaryTile(ja ? "呼び出し" : "Calls",
                                                   ja ? "12,345,678回" : "12,345,678",
                                                   ja ? "アプリ 1,000 · Webサイト 200 · コマンド 34"
                                                      : "Applications 1,000 · Websites 200 · Commands 34",
                                                   "sum"));
        layout->addWidget(new DashboardSummaryTile(
            ja ? "よく使う時間" : "Busiest Time", ja ? "火曜 · 10時台" : "Tue · 10:00",
            ja ? "いちばん多い曜日と時間帯" : "Busiest day and hour", "clock"));
        row.resize(560, 150);
        row.show();
        saveScreenshot(row, QStringLiteral("dashboard-tiles-narrow-%1").arg(suffix));
    }
}

} // namespace
