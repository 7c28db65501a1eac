/*
 * Checks how the onboarding views report a launcher key that macOS already uses, and how they
 * offer a free one. Each test feeds a made-up shortcut table through injected services, so no real
 * desktop setting is read or opened. The first test takes conflicts from the policy and compares
 * the wording built from them. The other two build a real widget, click its buttons and watch the
 * shared settings object, through which the chosen key travels back to the view. A changed table
 * reaches the FAQ section only through a recheck, while a changed key shows at once.
 */
#include "Models/AppSettings.h"
#include "Support/FakeUserDefaults.h"
#include "Views/Onboarding/FAQSettingsSection.h"
#include "Views/Onboarding/HotKeyClashButtons.h"
#include "Views/Onboarding/HotKeyClashCheck.h"
#include "Views/Onboarding/TutorialHotKeyConflictNote.h"

#include <QFrame>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using Choice = AppSettings::HotKeyChoice;

// Builds the nested map shape the conflict policy reads. Only the switch and the last of the three
// parameters vary, so entries differ just in being on and in their modifiers.
QVariantMap entry(bool enabled, qint64 modifiers)
{
    return {{"enabled", enabled}, {"value", QVariantMap{{"parameters", QVariantList{32, 49, modifiers}}}}};
}

// The desktop's table: only the given identifiers bound, with their default keys.
QVariantMap bound(std::initializer_list<int> identifiers)
{
    // The values for 61 and 65 combine two modifier bits: 0xC0000 is 0x40000 + 0x80000, and
    // 0x180000 is 0x100000 + 0x80000. Tests that need these two to clash with a one-modifier
    // choice must override them.
    const QMap<int, qint64> defaults{{60, 0x40000}, {61, 0xC0000}, {64, 0x100000}, {65, 0x180000}};
    QVariantMap table;
    // Identifiers not asked for are still inserted, switched off, so bound({}) gives four disabled
    // entries and not an empty table.
    for (auto it = defaults.begin(); it != defaults.end(); ++it) {
        const bool on = std::find(identifiers.begin(), identifiers.end(), it.key()) != identifiers.end();
        table.insert(QString::number(it.key()), entry(on, it.value()));
    }
    return table;
}

class HotKeyClashViewsTest : public ::testing::Test {
protected:
    // The lambdas capture the fixture and read m_table at call time, so a test can swap the table
    // after a view is built. A view using them must not outlive the fixture.
    OnboardingServices services()
    {
        OnboardingServices result;
        result.symbolicHotKeys = [this] {
            ++m_reads;
            return m_table;
        };
        result.openKeyboardSettings = [this] { ++m_opened; };
        return result;
    }

    FakeUserDefaults m_defaults;
    // Constructed from m_defaults, which therefore has to be declared first. The fixture sets no
    // language, so the widget tests expect Japanese until one switches it.
    AppSettings m_settings{m_defaults};
    QVariantMap m_table;
    int m_reads = 0;
    int m_opened = 0;
};

TEST_F(HotKeyClashViewsTest, TextsNameTheClashAndTheListToTurnItOffIn)
{
    struct Case {
        int identifier;
        Choice current;
        AppLanguage language;
        // A null headline skips that comparison; the explanation is compared in every case.
        const char* headline;
        const char* explanation;
    };
    const Case cases[] = {
        {64, Choice::commandSpace, AppLanguage::japanese,
         "⌘ Space は macOS の「Spotlight検索を表示」と同じキーなので、Quorlin "
         "ではなくそちらが開くことがあります。",
         "⌘ Space で使いたいときは、システム設定 → キーボード "
         "→「キーボードショートカット…」→「Spotlight」で、そのチェックを外してください。外しても Spotlight "
         "はメニューバーの虫めがねから使えます。"},
        {60, Choice::controlSpace, AppLanguage::english,
         "⌃ Space is also macOS “Select the previous input source”, so it may open that instead of Quorlin.",
         "To keep ⌃ Space for Quorlin, turn off the macOS shortcut: System Settings → Keyboard → Keyboard "
         "Shortcuts… → Input Sources. Spotlight itself still works from the menu bar."},
        {65, Choice::commandSpace, AppLanguage::english, nullptr,
         "To keep ⌘ Space for Quorlin, turn off the macOS shortcut: System Settings → Keyboard → Keyboard "
         "Shortcuts… → Spotlight. Spotlight itself still works from the menu bar."},
        {61, Choice::optionSpace, AppLanguage::japanese, nullptr,
         "⌥ Space で使いたいときは、システム設定 → キーボード "
         "→「キーボードショートカット…」→「入力ソース」で、そのチェックを外してください。外しても Spotlight "
         "はメニューバーの虫めがねから使えます。"},
    };
    for (const Case& c : cases) {
        // The next-source switch moved onto Alt+Space for the one case that needs it.
        QVariantMap table = bound({c.identifier});
        if (c.identifier == 61) {
            // Inserting under an existing key replaces the entry: 0xC0000 becomes 0x80000, which
            // clashes with optionSpace.
            table.insert("61", entry(true, 0x80000));
        }
        // The Finder search moved onto Super+Space alone.
        if (c.identifier == 65) {
            table.insert("65", entry(true, 0x100000));
        }
        const auto conflicts = SystemShortcutConflictPolicy::conflicts(table, c.current);
        // Stops the test here on a mismatch, because conflicts[0] is read below.
        ASSERT_EQ(conflicts.size(), 1) << c.identifier;
        if (c.headline) {
            EXPECT_EQ(HotKeyClashCheck::noteHeadline(c.current, conflicts[0], c.language),
                      QString::fromUtf8(c.headline));
        }
        EXPECT_EQ(HotKeyClashCheck::noteExplanation(c.current, conflicts[0], c.language),
                  QString::fromUtf8(c.explanation));
    }
    EXPECT_EQ(HotKeyClashCheck::freeKeyTitle(Choice::optionSpace, AppLanguage::english), "Use ⌥ Space");
    EXPECT_EQ(HotKeyClashCheck::freeKeyTitle(Choice::optionSpace, AppLanguage::japanese), "⌥ Space に変える");
    EXPECT_EQ(HotKeyClashCheck::statusLine(Choice::optionSpace, std::nullopt, AppLanguage::english),
              "Your launcher key ⌥ Space doesn’t overlap a macOS shortcut.");
}

TEST_F(HotKeyClashViewsTest, QuestionsOfferTheFreeKeyAndTurnGreenOnceItIsTaken)
{
    m_table = bound({64});
    m_settings.setHotKey(Choice::commandSpace);
    int permissions = 0;
    FAQSettingsSection faq(m_settings, services(), [&permissions] { ++permissions; });
    faq.show();
    // The check reads the desktop twice: once for the clash, once for the free key.
    EXPECT_EQ(m_reads, 2);
    EXPECT_TRUE(faq.statusIsClash());
    EXPECT_EQ(faq.statusText(),
              "いまの呼び出しキー ⌘ Space は、macOS の「Spotlight検索を表示」と同じキーです。");
    // Qt calls a widget visible only when its ancestors are shown too, so the answer is opened
    // before its buttons are checked.
    faq.disclosure(0)->click();
    EXPECT_TRUE(faq.clashButtons()->freeKeyButton()->isVisible());
    EXPECT_EQ(faq.clashButtons()->freeKeyButton()->text(), "⌥ Space に変える");
    faq.clashButtons()->openSettingsButton()->click();
    EXPECT_EQ(m_opened, 1);

    // The click writes the new key to the settings, and the status follows without an explicit
    // reload.
    faq.clashButtons()->freeKeyButton()->click();
    EXPECT_EQ(m_settings.hotKey(), Choice::optionSpace);
    EXPECT_FALSE(faq.statusIsClash());
    EXPECT_EQ(faq.statusText(),
              "いまの呼び出しキー ⌥ Space は、macOS のショートカットとぶつかっていません。");
    EXPECT_FALSE(faq.clashButtons()->freeKeyButton()->isVisible());

    // A change on the desktop shows only after a recheck.
    m_table = bound({});
    m_table.insert("61", entry(true, 0x80000));
    // The table now clashes with optionSpace, but the section still shows its last reading.
    EXPECT_FALSE(faq.statusIsClash());
    faq.check().reload();
    EXPECT_TRUE(faq.statusIsClash());
    // Everything clashes: no free key, the other two buttons stay.
    m_table = QVariantMap{
        {"60", entry(true, 0x40000)}, {"61", entry(true, 0x80000)}, {"64", entry(true, 0x100000)}};
    // With 0x40000, 0x80000 and 0x100000 all taken, none of the three choices is left to offer.
    faq.clashButtons()->recheckButton()->click();
    EXPECT_FALSE(faq.clashButtons()->freeKeyButton()->isVisible());
    EXPECT_TRUE(faq.clashButtons()->recheckButton()->isVisible());

    faq.disclosure(2)->click();
    faq.permissionsButton()->click();
    EXPECT_EQ(permissions, 1);
    EXPECT_EQ(faq.findChildren<QFrame*>("faq-divider").size(), 4);
}

TEST_F(HotKeyClashViewsTest, TutorialNoteTakesNoRoomWithoutAClashAndFollowsTheKey)
{
    m_table = bound({60});
    // Identifier 60 is on with 0x40000, which belongs to controlSpace, so optionSpace starts
    // without a clash.
    m_settings.setHotKey(Choice::optionSpace);
    TutorialHotKeyConflictNote note(m_settings, services());
    note.show();
    EXPECT_FALSE(note.showsConflict());
    EXPECT_EQ(note.sizeHint().height(), 0);

    // The key changed elsewhere (the choices above the note): it rechecks at once.
    m_settings.setHotKey(Choice::controlSpace);
    EXPECT_TRUE(note.showsConflict());
    EXPECT_EQ(note.headline(), "⌃ Space は macOS の「前の入力ソースを選択」と同じキーなので、Quorlin "
                               "ではなくそちらが開くことがあります。");
    EXPECT_TRUE(note.explanation().contains("「入力ソース」"));
    EXPECT_EQ(note.buttons()->freeKeyButton()->text(), "⌥ Space に変える");
    // The button already on show must change its text in place, with no new note built.
    m_settings.setAppLanguage(AppLanguage::english);
    EXPECT_EQ(note.buttons()->freeKeyButton()->text(), "Use ⌥ Space");
    note.buttons()->freeKeyButton()->click();
    EXPECT_EQ(m_settings.hotKey(), Choice::optionSpace);
    EXPECT_FALSE(note.showsConflict());
}

} // namespace
