#include "Support/ViewTestHelpers.h"
#include "Views/Dashboard/DashboardSummaryTile.h"
#include "Views/Shared/DrawnLayout.h"
#include "Views/Shared/ElidedLabel.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <type_traits>

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QWidget>

namespace {

constexpr const char* kDrawnLongText = "A caption far longer than the room it is given";

// A window with one control planted in it, placed by hand so that no layout mends it.
struct PlantedCase {
    const char* name;
    std::function<void(QWidget& window)> plant;
    // Set after the window shows: what showing would have set right.
    std::function<void(QWidget& window)> afterShown;
    // What the walk must say about the control named "planted"; nothing where it is drawn whole.
    const char* reason;
};

void PrintTo(const PlantedCase& c, std::ostream* out)
{
    *out << c.name;
}

QScrollArea* plantedPane(QWidget& window, QSize content, Qt::ScrollBarPolicy policy)
{
    auto* pane = new QScrollArea(&window);
    pane->setGeometry(0, 0, 150, 100);
    pane->setHorizontalScrollBarPolicy(policy);
    pane->setVerticalScrollBarPolicy(policy);
    auto* inside = new QWidget;
    inside->setObjectName(QStringLiteral("planted"));
    inside->resize(content);
    pane->setWidget(inside);
    return pane;
}

// A control of kind `Control` showing the long text at `place`, wrapping where asked.
template <typename Control> std::function<void(QWidget&)> plantText(QRect place, bool wrap = false)
{
    return [place, wrap](QWidget& window) {
        auto* control = new Control(QString::fromLatin1(kDrawnLongText), &window);
        control->setObjectName(QStringLiteral("planted"));
        control->setGeometry(place);
        if constexpr (std::is_base_of_v<QLabel, Control>) {
            control->setWordWrap(wrap);
        }
    };
}

// A tile's figure given `share` of the width its text needs at full size.
// A figure that forgets to offer its whole text when it is cut.
class UntippedFigure : public DashboardTileValue {
public:
    using DashboardTileValue::DashboardTileValue;

protected:
    void resizeEvent(QResizeEvent* event) override { QLabel::resizeEvent(event); }
};

std::function<void(QWidget&)> plantFigure(double share, bool withoutToolTip = false)
{
    return [share, withoutToolTip](QWidget& window) {
        const QString text = QStringLiteral("Sat · 8:00");
        auto* figure =
            withoutToolTip ? new UntippedFigure(text, &window) : new DashboardTileValue(text, &window);
        figure->setObjectName(QStringLiteral("planted"));
        const QSize full = figure->sizeHint();
        figure->setGeometry(0, 0, int(full.width() * share), full.height());
    };
}

// A control that paints a picture of a fixed size, and says so.
class PlantedPicture : public QWidget {
public:
    using QWidget::QWidget;
    QSize minimumSizeHint() const override { return {200, 40}; }
};

// A list of the given width with one entry of the long text: a heading, or a row with or without
// its text as its tooltip.
enum class PlantedEntry { heading, rowWithTip, rowWithoutTip };

// `lines`: the row's height in lines of text, where it is set.
std::function<void(QWidget&)> plantList(int width, PlantedEntry entry, const char* text = kDrawnLongText,
                                        int lines = 0)
{
    return [width, entry, text, lines](QWidget& window) {
        auto* list = new QListWidget(&window);
        list->setObjectName(QStringLiteral("planted"));
        list->setGeometry(0, 0, width, 150);
        list->setTextElideMode(Qt::ElideRight);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* item = new QListWidgetItem(QString::fromUtf8(text), list);
        if (entry == PlantedEntry::heading) {
            item->setFlags(Qt::NoItemFlags);
        }
        if (entry == PlantedEntry::rowWithTip) {
            item->setToolTip(item->text());
        }
        if (lines > 0) {
            item->setSizeHint(QSize(0, lines * list->fontMetrics().height()));
        }
    };
}

std::vector<PlantedCase> plantedCases()
{
    return {
        {"ControlOutsideItsHolder",
         [](QWidget& window) {
             auto* holder = new QWidget(&window);
             holder->setGeometry(0, 0, 100, 100);
             auto* planted = new QWidget(holder);
             planted->setObjectName(QStringLiteral("planted"));
             planted->setGeometry(60, 60, 80, 80);
         },
         nullptr, "at 60,60 80x80, outside 0,0 100x100"},
        {"TallerThanAPaneThatDoesNotScroll",
         [](QWidget& window) {
             plantedPane(window, {100, 400}, Qt::ScrollBarAlwaysOff);
         },
         nullptr, "400 tall in a pane"},
        {"WiderThanAPaneThatDoesNotScroll",
         [](QWidget& window) {
             plantedPane(window, {400, 50}, Qt::ScrollBarAlwaysOff);
         },
         nullptr, "400 wide in a pane"},
        {"LargerThanAPaneThatScrolls",
         [](QWidget& window) {
             plantedPane(window, {400, 400}, Qt::ScrollBarAlwaysOn);
         },
         nullptr, nullptr},
        {"OneLineLabelNarrowerThanItsText", plantText<QLabel>({0, 0, 40, 30}), nullptr, "needs "},
        {"OneLineLabelLowerThanItsText", plantText<QLabel>({0, 0, 390, 4}), nullptr, "needs "},
        {"OneLineLabelWideEnough", plantText<QLabel>({0, 0, 390, 40}), nullptr, nullptr},
        {"WrappedLabelLowerThanItsLines", plantText<QLabel>({0, 0, 80, 16}, true), nullptr, "wraps to "},
        {"WrappedLabelTallEnough", plantText<QLabel>({0, 0, 80, 190}, true), nullptr, nullptr},
        // A height cap on the label must not hide that its lines need more.
        {"WrappedLabelHeldLowerThanItsLinesByItsMaximum", plantText<QLabel>({0, 0, 80, 30}, true),
         [](QWidget& window) { window.findChild<QWidget*>(QStringLiteral("planted"))->setMaximumHeight(30); },
         "wraps to "},
        {"ButtonNarrowerThanItsText", plantText<QPushButton>({0, 0, 40, 30}), nullptr, "wide but is 40"},
        {"CutLabelWithItsTextAsTooltip", plantText<ElidedLabel>({0, 0, 60, 30}), nullptr, nullptr},
        {"CutLabelWithoutTooltip", plantText<ElidedLabel>({0, 0, 60, 30}),
         [](QWidget& window) { window.findChild<QWidget*>(QStringLiteral("planted"))->setToolTip({}); },
         "cut with no tooltip"},
        // A figure that shrinks its font to fit is drawn whole; one that is still too long at its
        // smallest size is cut.
        {"FigureShrunkToFit", plantFigure(0.85), nullptr, nullptr},
        {"FigureCutBelowItsSmallestSizeWithItsTextAsTooltip", plantFigure(0.3), nullptr, nullptr},
        {"FigureCutWithNoTooltip", plantFigure(0.3, true), nullptr, "cut with no tooltip"},
        {"PaintedControlNarrowerThanItsPicture",
         [](QWidget& window) {
             auto* picture = new PlantedPicture(&window);
             picture->setObjectName(QStringLiteral("planted"));
             picture->setGeometry(0, 0, 120, 40);
         },
         nullptr, "paints what needs 200x40 but is 120x40"},
        {"PaintedControlLowerThanItsPicture",
         [](QWidget& window) {
             auto* picture = new PlantedPicture(&window);
             picture->setObjectName(QStringLiteral("planted"));
             picture->setGeometry(0, 0, 200, 20);
         },
         nullptr, "paints what needs 200x40 but is 200x20"},
        {"PaintedControlAsWideAsItsPicture",
         [](QWidget& window) {
             auto* picture = new PlantedPicture(&window);
             picture->setObjectName(QStringLiteral("planted"));
             picture->setGeometry(0, 0, 200, 40);
         },
         nullptr, nullptr},
        {"ListHeadingCut", plantList(120, PlantedEntry::heading), nullptr, "heading \"A caption"},
        {"ListHeadingCutWithItsTextAsTooltip", plantList(120, PlantedEntry::heading),
         [](QWidget& window) {
             auto* list = window.findChild<QListWidget*>(QStringLiteral("planted"));
             list->item(0)->setToolTip(list->item(0)->text());
         },
         "heading \"A caption"},
        {"ListHeadingWhole", plantList(390, PlantedEntry::heading), nullptr, nullptr},
        // A heading broken onto two lines, in a row tall enough for them or for one only; a
        // newline does not break it as the style measures it, so its first line is drawn cut.
        {"ListHeadingOnTwoLinesInARowTallEnough",
         plantList(200, PlantedEntry::heading, "A caption far\u2028longer", 3), nullptr, nullptr},
        {"ListHeadingOnTwoLinesInARowOfOne",
         plantList(200, PlantedEntry::heading, "A caption far\u2028longer", 1), nullptr,
         "heading \"A caption far longer\""},
        {"ListHeadingBrokenByANewline", plantList(200, PlantedEntry::heading, "A caption far\nlonger", 3),
         nullptr, "heading \"A caption far longer\""},
        {"ListRowCutWithItsTextAsTooltip", plantList(120, PlantedEntry::rowWithTip), nullptr, nullptr},
        {"ListRowCutWithoutTooltip", plantList(120, PlantedEntry::rowWithoutTip), nullptr,
         "cut with no tooltip"},
    };
}

class DrawnLayoutFaultsTest : public testing::TestWithParam<PlantedCase> {};

// The walk names each kind of fault it looks for, on the control that has it, and passes the same
// control drawn whole.
TEST_P(DrawnLayoutFaultsTest, NamesThePlantedFaultAndNoOther)
{
    const PlantedCase& c = GetParam();
    QWidget window;
    window.resize(400, 200);
    c.plant(window);
    window.show();
    settle();
    if (c.afterShown) {
        c.afterShown(window);
    }
    const QList<DrawnLayout::Fault> faults = DrawnLayout::faults(&window);
    QStringList described;
    for (const DrawnLayout::Fault& fault : faults) {
        described << DrawnLayout::describe(fault);
    }
    if (!c.reason) {
        EXPECT_TRUE(faults.isEmpty()) << described.join('\n').toStdString();
        return;
    }
    ASSERT_EQ(faults.size(), 1) << described.join('\n').toStdString();
    EXPECT_TRUE(
        faults.first().control.section(QStringLiteral(" > "), -1).startsWith(QStringLiteral("planted")))
        << described.first().toStdString();
    EXPECT_TRUE(faults.first().reason.contains(QString::fromLatin1(c.reason)))
        << described.first().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Planted, DrawnLayoutFaultsTest, testing::ValuesIn(plantedCases()),
                         [](const testing::TestParamInfo<PlantedCase>& info) { return info.param.name; });

// A window not shown draws nothing, so a walk over it must not pass as "nothing cut": it says so,
// however whole its controls would be drawn.
TEST(DrawnLayoutNotShownTest, AWindowNotShownIsAFaultOfItsOwn)
{
    QWidget window;
    window.setObjectName(QStringLiteral("unshown"));
    window.resize(400, 200);
    (new QLabel(QStringLiteral("Fits"), &window))->setGeometry(0, 0, 200, 40);
    const QList<DrawnLayout::Fault> hidden = DrawnLayout::faults(&window);
    ASSERT_EQ(hidden.size(), 1);
    EXPECT_EQ(hidden.first().control, "unshown");
    EXPECT_TRUE(hidden.first().reason.contains("not shown"));
    EXPECT_EQ(DrawnLayout::faults(nullptr).size(), 1);

    window.show();
    settle();
    EXPECT_TRUE(DrawnLayout::faults(&window).isEmpty());
    window.hide();
    EXPECT_EQ(DrawnLayout::faults(&window).size(), 1) << "hidden again";
}

} // namespace
