#include "Views/ShortcutLibrary/ShortcutLibraryTargetIcon.h"
#include "Support/TemporaryHome.h"
#include "Support/TestImages.h"

#include <gtest/gtest.h>

namespace {

TEST(ShortcutLibraryTargetIconTest, ImagesComeFromApplicationsOrImageFilesAndTheSymbolStandsIn)
{
    TemporaryHome home;
    const QString png = home.writeFile("icon.png", filledPng(20, 10, Qt::green));
    const QString text = home.writeFile("notes.txt", "not an image");
    const QString entry = home.writeFile("applications/tool.desktop", "[Desktop Entry]\n");
    int asked = 0;
    const ShortcutLibraryTargetIcon::ApplicationIcon icons = [&](const QString&) {
        ++asked;
        return QIcon(QPixmap::fromImage(filledImage(16, 16, Qt::red)));
    };
    using ShortcutLibraryTargetIcon::image;
    EXPECT_EQ(image(png, icons)->size(), QSize(20, 10));
    EXPECT_FALSE(image(text, icons));
    EXPECT_FALSE(image(home.home() + "/gone.png", icons));
    EXPECT_FALSE(image(std::nullopt, icons));
    // A GIF's reader tells the size of its first frame, not of the canvas it decodes to.
    const QString wideGif = home.writeFile("wide.gif", gifBytes(5000, 1, {{0, 10, 1}}));
    EXPECT_FALSE(image(wideGif, icons));
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(image(entry, icons));
    EXPECT_EQ(asked, 1);

    EXPECT_DOUBLE_EQ(ShortcutLibraryTargetIcon::cornerRadius(28), 7);
    EXPECT_DOUBLE_EQ(ShortcutLibraryTargetIcon::cornerRadius(64), 64 * 0.22);
    // A missing image shows the symbol on its plate, never an empty square.
    const QImage drawn =
        ShortcutLibraryTargetIcon::render("app", text, false, 42, ColorScheme::light, icons).toImage();
    EXPECT_GT(drawn.pixelColor(21, 4).alpha(), 0);
}

} // namespace
