#include "Core/SystemShortcutConflictPolicy.h"
#include "Platform/Linux/SystemShortcutReader.h"
#include "Support/TemporaryHome.h"

#include <gtest/gtest.h>

namespace {

using namespace SystemShortcutReader;
using Choice = AppSettings::HotKeyChoice;
using SystemShortcutReaderFiles = TemporaryHomeTest;

TEST(SystemShortcutReaderTest, ParsesDesktopSpellingsOfSpaceShortcuts)
{
    EXPECT_EQ(gnomeSpaceModifiers("<Super>space"), 0x100000);
    EXPECT_EQ(gnomeSpaceModifiers("<Shift><Super>space"), 0x120000);
    EXPECT_EQ(gnomeSpaceModifiers("<Primary>space"), 0x40000);
    EXPECT_EQ(gnomeSpaceModifiers("XF86Keyboard"), std::nullopt);
    EXPECT_EQ(kdeSpaceModifiers("Alt+Space"), 0x80000);
    EXPECT_EQ(kdeSpaceModifiers("Meta+Alt+K"), std::nullopt);
    EXPECT_EQ(parseGsettingsList("['<Super>space', 'XF86Keyboard']\n"), QStringList({"<Super>space", "XF86Keyboard"}));
}

TEST_F(SystemShortcutReaderFiles, DesktopBindingsBecomeTheClashTable)
{
    // GNOME binds Super+Space to the next input source; KDE's search runs on Alt+Space.
    const GsettingsRunner gnome = [](const QString&, const QString& key) -> std::optional<QString> {
        if (key == "switch-input-source") {
            return QString("['<Super>space', 'XF86Keyboard']");
        }
        return QString("['<Shift><Super>space', '<Shift>XF86Keyboard']");
    };
    m_home.writeFile(".config/kglobalshortcutsrc", "[org.kde.krunner.desktop]\n"
                                                   "_launch=Alt+Space\tAlt+F2\tSearch,Alt+Space\tAlt+F2\tSearch,KRunner\n"
                                                   "[kwin]\nExpose=Ctrl+F9,Ctrl+F9,Toggle\n");
    const QVariantMap table = symbolicHotKeys(gnome);
    EXPECT_EQ(SystemShortcutConflictPolicy::firstFreeHotKey(table), Choice::controlSpace);
    EXPECT_EQ(SystemShortcutConflictPolicy::conflicts(table, Choice::commandSpace).first().identifier, 61);
    EXPECT_EQ(SystemShortcutConflictPolicy::conflicts(table, Choice::optionSpace).first().identifier, 64);
}

TEST_F(SystemShortcutReaderFiles, ADesktopWithoutSpaceShortcutsLeavesEveryChoiceFree)
{
    const GsettingsRunner none = [](const QString&, const QString&) { return std::optional<QString>(); };
    const QVariantMap table = symbolicHotKeys(none);
    for (const auto choice : HotKeyChoices::allCases()) {
        EXPECT_TRUE(SystemShortcutConflictPolicy::conflicts(table, choice).isEmpty()) << toRaw(choice).toStdString();
    }
}

} // namespace
