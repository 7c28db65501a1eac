/*
 * Checks the status menu's entries and the wording of the hot-key alerts as plain data, with no
 * menu or dialog on screen. The functions under test take the language as an argument and return
 * values, so whole title and button lists can be compared in English and Japanese. The clash
 * notices are built from the first conflict that SystemShortcutConflictPolicy reports, so those
 * checks also depend on its order.
 */
#include "App/HotKeyAlertTexts.h"
#include "App/StatusMenuLayout.h"

#include <gtest/gtest.h>

namespace {

using Choice = AppSettings::HotKeyChoice;

QStringList titles(const QList<StatusMenuEntry>& entries)
{
    QStringList out;
    for (const auto& e : entries) {
        // A separator becomes a dash, so its position is compared along with the titles.
        out.append(e.kind == StatusMenuEntry::Kind::separator ? QStringLiteral("—") : e.title);
    }
    return out;
}

TEST(StatusMenuLayoutTest, EntriesInBothLanguages)
{
    EXPECT_EQ(titles(StatusMenuLayout::entries(AppLanguage::english)),
              QStringList({"Open Quorlin", "Settings…", "—", "Restart", "Quit"}));
    const auto ja = StatusMenuLayout::entries(AppLanguage::japanese);
    EXPECT_EQ(titles(ja), QStringList({"Quorlinを開く", "設定…", "—", "再起動", "終了"}));
    // Indexes count the separator: settings is 1, the separator 2, quit 4.
    EXPECT_EQ(ja[1].keyEquivalent, ",");
    EXPECT_EQ(ja[4].keyEquivalent, "q");
    EXPECT_EQ(ja[4].action, StatusMenuEntry::Action::quit);
    EXPECT_EQ(StatusMenuLayout::editMenuTitle(AppLanguage::english), "Edit");
    const auto edit = StatusMenuLayout::editEntries(AppLanguage::english);
    // Stops the test before edit[5] could read past the end of a shorter list.
    ASSERT_EQ(edit.size(), 6);
    EXPECT_EQ(edit[0].title, "Undo");
    EXPECT_EQ(edit[5].keyEquivalent, "a");
}

TEST(HotKeyAlertTextsTest, RegistrationFailure)
{
    const auto ja = HotKeyAlertTexts::registrationFailed(Choice::optionSpace, AppLanguage::japanese);
    EXPECT_EQ(ja.message, "⌥ Space を登録できませんでした");
    EXPECT_EQ(ja.buttons, QStringList({"設定を開く", "後で"}));
    const auto en = HotKeyAlertTexts::registrationFailed(Choice::commandSpace, AppLanguage::english);
    EXPECT_EQ(en.message, "Couldn’t register ⌘ Space");
    EXPECT_EQ(en.buttons, QStringList({"Open Settings", "Later"}));
    EXPECT_TRUE(en.informativeText.startsWith("Spotlight or another app"));
}

// The suggested key decides the buttons: with optionSpace there are three, the change first; with
// std::nullopt that button is gone and the system settings come first.
TEST(HotKeyAlertTextsTest, ClashNoticeNamesTheShortcutAndOffersTheFreeKey)
{
    // first() needs a non-empty list, so the policy must report a conflict for this key even with
    // std::nullopt as its first argument.
    const auto spotlight =
        SystemShortcutConflictPolicy::conflicts(std::nullopt, Choice::commandSpace).first();
    const auto ja = HotKeyAlertTexts::clashNotice(Choice::commandSpace, spotlight, Choice::optionSpace,
                                                  AppLanguage::japanese);
    EXPECT_EQ(ja.message, "⌘ Space は macOS の「Spotlight検索を表示」と同じキーです");
    EXPECT_EQ(ja.buttons, QStringList({"⌥ Space に変える", "システム設定を開く", "後で"}));
    EXPECT_TRUE(ja.informativeText.startsWith("押すと Quorlin ではなく Spotlightが開くことがあります。"));
    EXPECT_EQ(ja.suppressionTitle, "今後表示しない");

    const auto input = SystemShortcutConflictPolicy::conflicts(std::nullopt, Choice::controlSpace).first();
    const auto en =
        HotKeyAlertTexts::clashNotice(Choice::controlSpace, input, std::nullopt, AppLanguage::english);
    EXPECT_EQ(en.message, "⌃ Space is also used by macOS");
    EXPECT_EQ(en.buttons, QStringList({"Open System Settings", "Later"}));
    EXPECT_TRUE(en.informativeText.contains("may open the macOS shortcut instead"));
    EXPECT_TRUE(en.informativeText.contains("→ Input Sources)"));
}

} // namespace
