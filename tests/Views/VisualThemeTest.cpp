#include "Support/RingPixels.h"
#include "Views/Shared/QuorlinButtons.h"
#include "Views/Shared/QuorlinFocusStyle.h"
#include "Views/Shared/QuorlinProductIcon.h"
#include "Views/Shared/QuorlinVisualTheme.h"
#include "Views/Shared/SymbolIcons.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QSet>
#include <QTest>

#include <cmath>

namespace {

using namespace QuorlinVisualTheme;

TEST(QuorlinVisualThemeTest, EveryTintHasItsOwnLightAndDarkColour)
{
    const CandidateTint all[] = {CandidateTint::blue,  CandidateTint::orange, CandidateTint::sky,
                                 CandidateTint::green, CandidateTint::red,    CandidateTint::slate,
                                 CandidateTint::teal,  CandidateTint::gold,   CandidateTint::coral};
    QSet<QRgb> seen;
    for (const auto tint : all) {
        seen.insert(kindTint(tint, ColorScheme::light).rgba());
        seen.insert(kindTint(tint, ColorScheme::dark).rgba());
    }
    EXPECT_EQ(seen.size(), 18);
    EXPECT_EQ(kindTint(CandidateTint::orange, ColorScheme::light), QColor::fromRgbF(0.74f, 0.4f, 0.02f));
}

TEST(QuorlinVisualThemeTest, SelectedRowsUseOnlyTheirTint)
{
    const QColor tint = kindTint(CandidateTint::green, ColorScheme::dark);
    for (const auto scheme : {ColorScheme::light, ColorScheme::dark}) {
        const QColor fill = selectionFill(true, tint, scheme);
        EXPECT_EQ(fill.rgb(), tint.rgb());
        EXPECT_NEAR(fill.alphaF(), 0.18, 0.01);
        EXPECT_EQ(selectionFill(false, tint, scheme).alpha(), 0);
    }
    EXPECT_NE(selectionFill(true, std::nullopt, ColorScheme::light),
              selectionFill(true, std::nullopt, ColorScheme::dark));
}

TEST(QuorlinVisualThemeTest, ColourSchemeFollowsTheWindowColour)
{
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(30, 30, 32));
    QPalette light;
    light.setColor(QPalette::Window, QColor(240, 240, 240));
    EXPECT_EQ(ColorSchemes::fromPalette(dark), ColorScheme::dark);
    EXPECT_EQ(ColorSchemes::fromPalette(light), ColorScheme::light);
}

// A dark desktop palette that leaves placeholders and captions to the toolkit's half-transparent
// black gets readable ones, still dimmer than the text; a palette whose dim text reads already keeps it.
TEST(QuorlinVisualThemeTest, DimTextStaysReadableOnADarkDesktopPalette)
{
    QuorlinFocusStyle style;
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(32, 35, 38));
    dark.setColor(QPalette::WindowText, QColor(239, 240, 241));
    dark.setColor(QPalette::PlaceholderText, QColor(0, 0, 0, 128));
    style.polish(dark);
    const QColor window = dark.color(QPalette::Window);
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        const QColor dim = dark.color(group, QPalette::PlaceholderText);
        EXPECT_EQ(dim.alpha(), 255);
        EXPECT_GE(ColorSchemes::contrastRatio(dim, window), 3.0);
        EXPECT_LT(ColorSchemes::contrastRatio(dim, window),
                  ColorSchemes::contrastRatio(dark.color(QPalette::WindowText), window));
    }

    QPalette light;
    light.setColor(QPalette::Window, QColor(239, 239, 239));
    light.setColor(QPalette::PlaceholderText, QColor(0, 0, 0, 128));
    style.polish(light);
    EXPECT_EQ(light.color(QPalette::PlaceholderText), QColor(0, 0, 0, 128));
}

// A dark desktop palette that keeps the toolkit's pure blue for links (1.8:1 on its window) gets
// links that read at 4.5:1 on the window and the base alike, still blue; links that read already
// stay as they are, on a light palette too.
TEST(QuorlinVisualThemeTest, LinksStayReadableOnADarkDesktopPalette)
{
    QuorlinFocusStyle style;
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x20, 0x23, 0x26));
    dark.setColor(QPalette::Base, QColor(0x1b, 0x1e, 0x20));
    dark.setColor(QPalette::WindowText, QColor(239, 240, 241));
    dark.setColor(QPalette::Link, QColor(0x00, 0x00, 0xff));
    dark.setColor(QPalette::LinkVisited, QColor(0xff, 0x00, 0xff));
    style.polish(dark);
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (const auto role : {QPalette::Link, QPalette::LinkVisited}) {
            const QColor link = dark.color(group, role);
            EXPECT_GE(ColorSchemes::contrastRatio(link, dark.color(group, QPalette::Window)), 4.5)
                << link.name().toStdString();
            EXPECT_GE(ColorSchemes::contrastRatio(link, dark.color(group, QPalette::Base)), 4.5)
                << link.name().toStdString();
        }
    }
    const QColor link = dark.color(QPalette::Active, QPalette::Link);
    EXPECT_EQ(link.blue(), 255);
    EXPECT_GT(link.blue(), link.red());

    QPalette readable = dark;
    readable.setColor(QPalette::Link, QColor(0x64, 0xb5, 0xff));
    style.polish(readable);
    EXPECT_EQ(readable.color(QPalette::Link), QColor(0x64, 0xb5, 0xff));

    QPalette light;
    light.setColor(QPalette::Window, QColor(239, 239, 239));
    light.setColor(QPalette::Base, Qt::white);
    light.setColor(QPalette::Link, QColor(0x00, 0x00, 0xff));
    style.polish(light);
    EXPECT_EQ(light.color(QPalette::Link), QColor(0x00, 0x00, 0xff));
}

TEST(SymbolIconsTest, EverySymbolHasAPicture)
{
    for (const char* name :
         {"globe", "app.fill", "folder.fill", "point.3.connected.trianglepath.dotted", "no.such.symbol"}) {
        const QIcon icon = SymbolIcons::icon(QString::fromLatin1(name));
        EXPECT_FALSE(icon.isNull()) << name;
        EXPECT_FALSE(icon.pixmap(24, 24).isNull()) << name;
    }
    EXPECT_TRUE(SymbolIcons::hasBundled("globe"));
    EXPECT_FALSE(SymbolIcons::hasBundled("no.such.symbol"));
}

// Tinting paints every drawn pixel in one colour, so the mark of a filled symbol must be a hole in
// it: a ticked row would otherwise show a plain disc.
TEST(SymbolIconsTest, FilledSymbolsKeepTheirMarkWhenTinted)
{
    struct Probe {
        const char* name;
        QPoint mark; // on the 48-pixel picture
        QPoint body;
    };
    const Probe probes[] = {
        {"checkmark.circle.fill", {27, 24}, {24, 8}},
        {"checkmark.seal.fill", {27, 24}, {24, 8}},
        {"plus.circle.fill", {24, 24}, {24, 8}},
        {"exclamationmark.triangle.fill", {24, 23}, {16, 36}},
        {"arrow.up.forward.app.fill", {24, 24}, {8, 24}},
    };
    for (const Probe& probe : probes) {
        const QImage image =
            SymbolIcons::tinted(QString::fromLatin1(probe.name), Qt::red).pixmap(48, 48).toImage();
        ASSERT_EQ(image.size(), QSize(48, 48)) << probe.name;
        EXPECT_LT(qAlpha(image.pixel(probe.mark)), 60) << probe.name;
        EXPECT_EQ(qAlpha(image.pixel(probe.body)), 255) << probe.name;
    }
}

TEST(QuorlinProductIconTest, IconAndAlertImageAreDrawn)
{
    const QImage icon = QuorlinProductIcon::image();
    ASSERT_FALSE(icon.isNull());
    const QImage alert = QuorlinProductIcon::alertImage();
    EXPECT_EQ(alert.size(), QSize(128, 128));
    EXPECT_EQ(qAlpha(alert.pixel(64, 64)), 255); // the icon in the middle
    EXPECT_EQ(qAlpha(alert.pixel(1, 1)), 0);     // outside the disc
    EXPECT_GT(qAlpha(alert.pixel(10, 64)), 200); // the dark disc around the icon
}

TEST(QuorlinButtonsTest, DisabledDestructiveButtonKeepsItsRedLabel)
{
    QuorlinSecondaryButton button("削除", true);
    button.setEnabled(false);
    button.resize(button.sizeHint());
    EXPECT_GE(button.sizeHint().height(), 38);
    const QImage image = button.grab().toImage();
    bool reddish = false;
    for (int x = 0; x < image.width() && !reddish; ++x) {
        for (int y = 0; y < image.height(); ++y) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() > 40 && c.red() > c.green() + 40 && c.red() > c.blue() + 40) {
                reddish = true;
                break;
            }
        }
    }
    EXPECT_TRUE(reddish);
}

// WCAG's contrast ratio of two opaque colours.
double contrast(const QColor& a, const QColor& b)
{
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A translucent fill as it shows over a background.
QColor over(const QColor& fill, const QColor& background)
{
    const double a = fill.alphaF();
    return QColor::fromRgbF(float(fill.redF() * a + background.redF() * (1 - a)),
                            float(fill.greenF() * a + background.greenF() * (1 - a)),
                            float(fill.blueF() * a + background.blueF() * (1 - a)));
}

TEST(QuorlinVisualThemeTest, TheFocusRingStandsOutOnEveryBackgroundItIsDrawnOn)
{
    // What the ring is drawn over: the window, the sidebar, a selected row and a capsule button.
    const QColor lightBackgrounds[] = {Qt::white, QColor(240, 240, 240),
                                       QColor::fromRgbF(0.84f, 0.85f, 0.87f)};
    const QColor darkBackgrounds[] = {QColor(30, 30, 32), QColor::fromRgbF(0.035f, 0.039f, 0.045f),
                                      QColor::fromRgbF(0.17f, 0.175f, 0.19f)};
    for (const auto scheme : {ColorScheme::light, ColorScheme::dark}) {
        const QColor ring = focusRing(scheme);
        for (const QColor& background : scheme == ColorScheme::light ? lightBackgrounds : darkBackgrounds) {
            for (const QColor& fill : {QColor(Qt::transparent), selectionFill(true, std::nullopt, scheme),
                                       secondaryButtonFill(scheme)}) {
                const QColor shown = over(fill, background);
                // 3:1 is what a control's outline needs to be seen.
                EXPECT_GE(contrast(ring, shown), 3.0)
                    << (scheme == ColorScheme::dark ? "dark " : "light ") << shown.name().toStdString();
            }
        }
        // A selected row's label is drawn in its kind's tint: the ring must not be mistaken for it.
        for (const auto tint : {CandidateTint::blue, CandidateTint::sky, CandidateTint::slate}) {
            const QColor label = kindTint(tint, scheme);
            EXPECT_GT(std::abs(label.red() - ring.red()) + std::abs(label.green() - ring.green()) +
                          std::abs(label.blue() - ring.blue()),
                      60);
        }
    }
}

TEST(QuorlinButtonsTest, ACapsuleShowsTheRingOnlyForFocusTakenByTheKeyboard)
{
    QWidget window;
    auto* first = new QuorlinSecondaryButton("A", false, &window);
    auto* second = new QuorlinPrimaryButton("B", &window);
    first->setGeometry(10, 10, 120, 40);
    second->setGeometry(10, 60, 120, 40);
    window.resize(200, 120);
    window.show();
    QApplication::setActiveWindow(&window);
    const auto ringPixels = [](QWidget* button) {
        return pixelsNear(button->grab().toImage(), focusRing(ColorSchemes::fromPalette(button->palette())));
    };
    first->setFocus(Qt::MouseFocusReason);
    window.setAttribute(Qt::WA_KeyboardFocusChange, false);
    EXPECT_EQ(ringPixels(first), 0) << "a click gives no ring";
    QTest::keyClick(first, Qt::Key_Tab);
    ASSERT_TRUE(second->hasFocus());
    EXPECT_GT(ringPixels(second), 10);
    EXPECT_EQ(ringPixels(first), 0);
}

} // namespace

namespace {

// The judge the end-to-end walks apply to pictures of the screen: a ring of the program's colour
// around the control counts, in either appearance; none, a pale one, or one in the colour of the
// control's own fill does not.
TEST(RingPixelsTest, ARingIsSeenOnlyWhereItStandsOutAroundTheControl)
{
    struct Case {
        const char* name;
        ColorScheme scheme;
        QColor fill;      // the control's own colour
        QColor ringDrawn; // none when invalid
        bool seen;
    };
    const QColor lightRing = focusRing(ColorScheme::light);
    const QColor darkRing = focusRing(ColorScheme::dark);
    const Case cases[] = {
        {"light ring", ColorScheme::light, QColor(230, 230, 230), lightRing, true},
        {"dark ring", ColorScheme::dark, QColor(50, 50, 54), darkRing, true},
        {"no ring", ColorScheme::light, QColor(230, 230, 230), QColor(), false},
        {"ring in the fill's colour", ColorScheme::light, lightRing, lightRing, false},
        {"pale ring", ColorScheme::light, QColor(230, 230, 230), QColor(170, 200, 255), false},
    };
    const QRect control(20, 20, 120, 30);
    for (const Case& c : cases) {
        QImage picture(160, 70, QImage::Format_RGB32);
        picture.fill(c.scheme == ColorScheme::dark ? QColor(30, 30, 32) : Qt::white);
        QPainter painter(&picture);
        painter.fillRect(control, c.fill);
        if (c.ringDrawn.isValid()) {
            // As paintFocusRing draws it, in the case's colour.
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(c.ringDrawn, 2));
            painter.drawPath(roundedRect(QRectF(control).adjusted(1, 1, -1, -1), 6));
        }
        painter.end();
        int found = 0;
        EXPECT_EQ(ringShownAround(picture, control, focusRing(c.scheme), &found), c.seen)
            << c.name << ": " << found << " ring pixels";
    }
}

} // namespace
