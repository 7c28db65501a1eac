#include "Platform/Linux/SystemShortcutReader.h"
#include "Core/SystemShortcutConflictPolicy.h"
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
    EXPECT_EQ(parseGsettingsList("['<Super>space', 'XF86Keyboard']\n"),
              QStringList({"<Super>space", "XF86Keyboard"}));
}

// GNOME binds Super+Space to the next input source and KDE's search runs on Alt+Space, but only
// the desktop that runs is asked: GNOME's schemas answer with their defaults wherever they are
// installed, and KDE's file stays behind after a KDE session.
TEST_F(SystemShortcutReaderFiles, OnlyTheRunningDesktopsBindingsCount)
{
    int gsettingsCalls = 0;
    const GsettingsRunner gnome = [&](const QString&, const QString& key) -> std::optional<QString> {
        ++gsettingsCalls;
        if (key == "switch-input-source") {
            return QString("['<Super>space', 'XF86Keyboard']");
        }
        return QString("['<Shift><Super>space', '<Shift>XF86Keyboard']");
    };
    m_home.writeFile(".config/kglobalshortcutsrc",
                     "[org.kde.krunner.desktop]\n"
                     "_launch=Alt+Space\tAlt+F2\tSearch,Alt+Space\tAlt+F2\tSearch,KRunner\n"
                     "[kwin]\nExpose=Ctrl+F9,Ctrl+F9,Toggle\n");
    struct Case {
        QString desktop;
        std::optional<Choice> firstFree;
        std::optional<int> commandSpaceClash;
        std::optional<int> optionSpaceClash;
    } cases[] = {
        {"GNOME", Choice::optionSpace, 61, std::nullopt},
        {"ubuntu:GNOME", Choice::optionSpace, 61, std::nullopt},
        {"KDE", Choice::commandSpace, std::nullopt, 64},
        {"XFCE", Choice::optionSpace, std::nullopt, std::nullopt},
        {"", Choice::optionSpace, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        gsettingsCalls = 0;
        const QVariantMap table = symbolicHotKeys(desktopNamed(c.desktop), gnome);
        const auto clash = [&](Choice choice) -> std::optional<int> {
            const auto found = SystemShortcutConflictPolicy::conflicts(table, choice);
            return found.isEmpty() ? std::nullopt : std::optional<int>(found.first().identifier);
        };
        EXPECT_EQ(SystemShortcutConflictPolicy::firstFreeHotKey(table), c.firstFree)
            << c.desktop.toStdString();
        EXPECT_EQ(clash(Choice::commandSpace), c.commandSpaceClash) << c.desktop.toStdString();
        EXPECT_EQ(clash(Choice::optionSpace), c.optionSpaceClash) << c.desktop.toStdString();
        EXPECT_EQ(gsettingsCalls > 0, desktopNamed(c.desktop) == Desktop::gnome) << c.desktop.toStdString();
    }
}

TEST(SystemShortcutReaderTest, TheNamedDesktopWinsAndTheBusDecidesOnlyWhenNoneIsNamed)
{
    const auto bus = [](QStringList names) {
        return BusNameProbe([names](const QString& name) { return names.contains(name); });
    };
    const BusNameProbe gnomeShell = bus({"org.gnome.Shell"});
    EXPECT_EQ(runningDesktop("XFCE", gnomeShell), Desktop::other);
    EXPECT_EQ(runningDesktop("KDE", gnomeShell), Desktop::kde);
    EXPECT_EQ(runningDesktop("GNOME-Flashback:GNOME", bus({})), Desktop::gnome);
    EXPECT_EQ(runningDesktop("", gnomeShell), Desktop::gnome);
    EXPECT_EQ(runningDesktop("", bus({"org.gnome.SettingsDaemon.MediaKeys"})), Desktop::gnome);
    EXPECT_EQ(runningDesktop(" ", bus({"org.kde.kglobalaccel"})), Desktop::kde);
    EXPECT_EQ(runningDesktop("", bus({})), Desktop::other);
}

TEST_F(SystemShortcutReaderFiles, ADesktopWithoutSpaceShortcutsLeavesEveryChoiceFree)
{
    const GsettingsRunner none = [](const QString&, const QString&) { return std::optional<QString>(); };
    const QVariantMap table = symbolicHotKeys(Desktop::gnome, none);
    for (const auto choice : HotKeyChoices::allCases()) {
        EXPECT_TRUE(SystemShortcutConflictPolicy::conflicts(table, choice).isEmpty())
            << toRaw(choice).toStdString();
    }
}

} // namespace
