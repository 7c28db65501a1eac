/*
 * Draws symbols off screen and compares them pixel by pixel with the bundled pictures. One helper
 * gathers the names from a written-out list and from the tables of the models and views. Another
 * renders an icon and returns a text that describes the first difference, or a null string when
 * there is none, so a test can compare the result with QString() and a failure explains itself.
 * The three tests cover colours given by the caller, colours taken from the application palette,
 * and names that have no bundled picture. They work under a test icon theme, and the palette test
 * changes state of the whole application, which it must put back.
 */
#include "Views/Shared/SymbolIcons.h"

#include "Core/Builder/WorkflowBuilderFormatting.h"
#include "Core/Workflow/WorkflowShortcutCatalog.h"
#include "Models/CandidateKind.h"
#include "Models/UsageItemKind.h"
#include "Support/SymbolPictures.h"
#include "Support/TestPalettes.h"
#include "Views/Dashboard/DashboardRankingCard.h"
#include "Views/Onboarding/FirstRunTutorialStep.h"
#include "Views/Settings/SettingsPage.h"
#include "Views/Shared/SettingsStatusBadge.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScopeGuard>

namespace {

// Every symbol the program draws: those its screens name, and those its tables give.
QStringList symbolIconsTableNames()
{
    // These names are kept by hand, because a name written straight into a screen's code appears
    // in no table that could be walked. A symbol newly used that way is checked only once it is
    // added here.
    QStringList names{"accessibility",
                      "app",
                      "app.badge",
                      "app.fill",
                      "app.generic",
                      "apple.terminal",
                      "arrow.clockwise",
                      "arrow.clockwise.circle",
                      "arrow.counterclockwise",
                      "arrow.counterclockwise.circle",
                      "arrow.down",
                      "arrow.down.circle",
                      "arrow.down.right.and.arrow.up.left",
                      "arrow.down.to.line",
                      "arrow.right",
                      "arrow.up",
                      "arrow.up.forward.app.fill",
                      "arrow.up.left.and.arrow.down.right",
                      "arrow.uturn.backward",
                      "bolt.fill",
                      "bubble.left.and.bubble.right",
                      "calendar",
                      "calendar.badge.clock",
                      "calendar.badge.plus",
                      "chart.bar",
                      "chart.bar.xaxis",
                      "checklist",
                      "checkmark",
                      "checkmark.circle",
                      "checkmark.circle.fill",
                      "checkmark.seal.fill",
                      "checkmark.shield",
                      "checkmark.shield.fill",
                      "chevron.down",
                      "chevron.left.forwardslash.chevron.right",
                      "chevron.right",
                      "chevron.up",
                      "circle",
                      "circle.dashed",
                      "clock",
                      "command",
                      "command.square",
                      "doc",
                      "doc.badge.plus",
                      "doc.fill",
                      "doc.on.clipboard",
                      "doc.on.doc",
                      "dock.rectangle",
                      "ellipsis",
                      "ellipsis.circle",
                      "exclamationmark.circle",
                      "exclamationmark.circle.fill",
                      "exclamationmark.triangle.fill",
                      "externaldrive",
                      "eye.slash",
                      "eyedropper",
                      "flag.checkered",
                      "folder",
                      "folder.fill",
                      "gearshape",
                      "globe",
                      "hand.raised.fill",
                      "hourglass.badge.exclamationmark",
                      "info.circle",
                      "info.circle.fill",
                      "keyboard",
                      "keyboard.badge.ellipsis",
                      "line.3.horizontal",
                      "line.3.horizontal.decrease.circle",
                      "link",
                      "list.bullet",
                      "lock",
                      "lock.fill",
                      "lock.shield",
                      "magnifyingglass",
                      "message",
                      "minus.circle",
                      "minus.circle.fill",
                      "mountain.2.fill",
                      "note.text",
                      "note.text.badge.plus",
                      "number",
                      "paperclip",
                      "photo",
                      "photo.badge.plus",
                      "photo.on.rectangle.angled",
                      "pin",
                      "pin.fill",
                      "plus",
                      "plus.circle.fill",
                      "plus.square.on.square",
                      "point.3.connected.trianglepath.dotted",
                      "power",
                      "questionmark",
                      "questionmark.circle",
                      "questionmark.square.dashed",
                      "rectangle.stack.badge.plus",
                      "safari",
                      "slider.horizontal.3",
                      "sparkles",
                      "square.3.layers.3d",
                      "square.and.arrow.down",
                      "square.and.arrow.up",
                      "square.and.arrow.up.on.square",
                      "square.grid.2x2",
                      "square.stack",
                      "square.stack.3d.up.fill",
                      "sum",
                      "tag",
                      "terminal",
                      "text.alignleft",
                      "text.badge.plus",
                      "text.bubble",
                      "text.quote",
                      "textformat.abc",
                      "timer",
                      "trash",
                      "tray.and.arrow.down",
                      "xmark",
                      "xmark.circle.fill"};
    // From here on the names come from the code that hands them out, so a changed symbol in one of
    // these tables is picked up without touching the list above.
    for (const CandidateKind kind : CandidateKinds::allCases()) {
        names << CandidateKinds::symbolName(kind);
    }
    for (const WorkflowStep::Kind kind : WorkflowStep::allKinds()) {
        names << WorkflowBuilderFormatting::symbol(kind);
    }
    for (const WorkflowShortcutProfile& profile : WorkflowShortcutCatalog::profiles()) {
        names << profile.symbol;
    }
    for (const SettingsPage page : SettingsPages::allCases()) {
        names << SettingsPages::symbol(page);
    }
    for (const FirstRunTutorialStep step : FirstRunTutorialSteps::allCases()) {
        names << FirstRunTutorialSteps::symbol(step);
    }
    // These kinds are spelled out rather than taken from a list of cases, so a further kind has to
    // be added here to be checked. The same holds for the badge states below.
    for (const UsageItemKind kind : {UsageItemKind::application, UsageItemKind::website,
                                     UsageItemKind::command, UsageItemKind::scheduling}) {
        names << DashboardRankingCard::symbol(kind);
    }
    for (const auto state : {SettingsStatusBadge::State::done, SettingsStatusBadge::State::pending,
                             SettingsStatusBadge::State::critical}) {
        names << SettingsStatusBadge::symbol(state);
    }
    // A null QString equals an empty one, so this drops entries of either sort where a table gives
    // no name.
    names.removeAll(QString());
    // The tables repeat names that are also in the written-out list. Without this they would be
    // drawn several times, and the count the test asserts would not be one of distinct symbols.
    names.removeDuplicates();
    return names;
}

// Where the drawn icon and the bundled picture differ in coverage by more than rounding, and where a
// solid pixel is not in `colour`: nothing, when the icon is the bundled picture in that colour.
QString symbolIconsTableDifference(const QIcon& icon, const QString& name, const QColor& colour, int side,
                                   QIcon::Mode mode = QIcon::Normal)
{
    const QImage drawn =
        icon.pixmap(QSize(side, side), mode).toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage shape = bundledSymbolPicture(name, side);
    // Both images are read at the same coordinates below, so a difference in size has to end the
    // comparison first. QIcon::pixmap may return something smaller than the size asked for.
    if (drawn.size() != shape.size()) {
        return QStringLiteral("drawn %1x%2").arg(drawn.width()).arg(drawn.height());
    }
    // Rows are read from the top and each from the left, and the first mismatch returns, so a
    // failure names one pixel and not a whole list.
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const QColor pixel = drawn.pixelColor(x, y);
            // The picture gives only the shape. Its coverage is scaled by the opacity of the
            // colour: a solid pixel in a colour of alpha 107 should have 255 * 107 / 255 = 107,
            // one of coverage 128 should have 53. The division rounds down, which the margin of 3
            // allows for.
            const int expectedAlpha = qAlpha(shape.pixel(x, y)) * colour.alpha() / 255;
            if (std::abs(pixel.alpha() - expectedAlpha) > 3) {
                return QStringLiteral("coverage at %1,%2: %3 for %4")
                    .arg(x)
                    .arg(y)
                    .arg(pixel.alpha())
                    .arg(expectedAlpha);
            }
            // Faint pixels are left out because an 8-bit colour multiplied by a small alpha and
            // divided again comes back inexact. In a colour of alpha 107 a pixel that passed the
            // coverage check has at most 110, so such a call compares coverage alone.
            if (pixel.alpha() >= 128 && !closeColours(pixel, colour, 9)) {
                return QStringLiteral("colour at %1,%2: %3 for %4")
                    .arg(x)
                    .arg(y)
                    .arg(pixel.name(), colour.name());
            }
        }
    }
    return QString();
}

// Whatever the desktop's icon theme holds, a symbol the program names is its own picture, in the
// colour its caller gives.
TEST(SymbolIconsTableTest, EveryNamedSymbolIsItsBundledPictureInTheGivenColour)
{
    // A named local and not a temporary, so it lasts until the end of the test.
    const ColourfulIconTheme theme;
    const QStringList names = symbolIconsTableNames();
    // The 120 names written out above reach this floor by themselves. It keeps the loop from
    // passing on a list that came out empty or cut short.
    ASSERT_GE(names.size(), 120);
    const QColor colours[] = {QColor(255, 149, 0), QColor(160, 160, 166), Qt::white, QColor(20, 20, 22)};
    for (const QString& name : names) {
        // Asked before drawing, because a name without a bundled picture would be drawn as
        // something else. The assertion ends the test at the first such name, and the message says
        // which.
        ASSERT_TRUE(SymbolIcons::hasBundled(name)) << name.toStdString();
        for (const QColor& colour : colours) {
            // Both ways of making a coloured icon are checked, each at its own size: icon() at 32
            // pixels and tinted() at 24.
            EXPECT_EQ(symbolIconsTableDifference(SymbolIcons::icon(name, colour), name, colour, 32),
                      QString())
                << name.toStdString() << " in " << colour.name().toStdString();
            EXPECT_EQ(symbolIconsTableDifference(SymbolIcons::tinted(name, colour), name, colour, 24),
                      QString())
                << name.toStdString() << " tinted " << colour.name().toStdString();
        }
    }
}

// Without a colour of the caller's a symbol takes the text colour the palette has when it is
// drawn, so one made in the light is right in the dark; chosen and disabled, their own colours.
TEST(SymbolIconsTableTest, WithoutAColourASymbolFollowsThePalette)
{
    const ColourfulIconTheme theme;
    // The palette belongs to the whole application. The guard holds its own copy and puts it back
    // when the test leaves, also through a failed assertion, so later tests don't inherit these
    // colours.
    const QPalette saved = QGuiApplication::palette();
    const auto restore = qScopeGuard([saved] { QGuiApplication::setPalette(saved); });
    QPalette light = saved;
    light.setColor(QPalette::Text, QColor(20, 20, 22));
    // setColor without a group writes the active, inactive and disabled groups alike, so the
    // disabled colour must be set after the general one or it would be overwritten.
    light.setColor(QPalette::Disabled, QPalette::Text, QColor(150, 150, 150));
    QGuiApplication::setPalette(light);
    // Made once, under the light palette, and used again after the switch below. Making it anew
    // there would no longer show that an existing icon follows the palette.
    const QIcon icon = SymbolIcons::icon(QStringLiteral("square.and.arrow.up"));
    EXPECT_EQ(symbolIconsTableDifference(icon, "square.and.arrow.up", QColor(20, 20, 22), 24), QString());
    EXPECT_EQ(
        symbolIconsTableDifference(icon, "square.and.arrow.up", QColor(150, 150, 150), 24, QIcon::Disabled),
        QString());

    // The ordinary text colour is not set here, so the white expected below has to come from
    // darkTestPalette().
    QPalette dark = darkTestPalette();
    dark.setColor(QPalette::Disabled, QPalette::Text, QColor(90, 90, 96));
    dark.setColor(QPalette::HighlightedText, QColor(250, 250, 200));
    QGuiApplication::setPalette(dark);
    EXPECT_EQ(symbolIconsTableDifference(icon, "square.and.arrow.up", Qt::white, 24), QString());
    EXPECT_EQ(
        symbolIconsTableDifference(icon, "square.and.arrow.up", QColor(90, 90, 96), 24, QIcon::Disabled),
        QString());
    // A selected icon takes HighlightedText. Its blue of 200 keeps it apart from the white of the
    // normal text, so mixing up the two roles would show.
    EXPECT_EQ(
        symbolIconsTableDifference(icon, "square.and.arrow.up", QColor(250, 250, 200), 24, QIcon::Selected),
        QString());
    // A colour of the caller's stays, only faded while disabled.
    const QIcon orange =
        SymbolIcons::icon(QStringLiteral("exclamationmark.triangle.fill"), QColor(255, 149, 0));
    EXPECT_EQ(symbolIconsTableDifference(orange, "exclamationmark.triangle.fill", QColor(255, 149, 0), 24),
              QString());
    // Disabled, the orange keeps its hue and its alpha drops to 107 of 255, about 0.42. The
    // palette's disabled text colour plays no part.
    EXPECT_EQ(symbolIconsTableDifference(orange, "exclamationmark.triangle.fill", QColor(255, 149, 0, 107),
                                         24, QIcon::Disabled),
              QString());
}

// A name the program has no picture of is the desktop's, when its theme knows it by that name;
// else a dashed circle stands in.
TEST(SymbolIconsTableTest, ANameWithoutAPictureOfItsOwnIsTheDesktopsOrADashedCircle)
{
    const ColourfulIconTheme theme({QStringLiteral("x-quorlin-desktop-only")});
    // If the program had a picture under this name, that picture would be drawn, and the check of
    // the desktop's icon below would mean nothing.
    ASSERT_FALSE(SymbolIcons::hasBundled(QStringLiteral("x-quorlin-desktop-only")));
    const QImage desktop =
        SymbolIcons::icon(QStringLiteral("x-quorlin-desktop-only")).pixmap(16, 16).toImage();
    // One pixel in the middle is enough here, as only the source of the picture matters and not
    // its shape.
    EXPECT_EQ(desktop.pixelColor(8, 8), ColourfulIconTheme::green());
    EXPECT_EQ(symbolIconsTableDifference(SymbolIcons::tinted(QStringLiteral("no.such.symbol"), Qt::red),
                                         "circle.dashed", Qt::red, 24),
              QString());
}

} // namespace
