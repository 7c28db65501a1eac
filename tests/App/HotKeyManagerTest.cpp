#include "App/HotKeyManager.h"
#include "Support/FakeGlobalHotKeys.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

namespace {

using Choice = AppSettings::HotKeyChoice;

TEST(HotKeyManagerTest, RegistersSpaceWithTheChosenModifierOnce)
{
    FakeGlobalHotKeys keys;
    HotKeyManager manager(keys);
    int calls = 0;
    ASSERT_TRUE(manager.registerHotKey(Choice::commandSpace, [&] { ++calls; }));
    ASSERT_TRUE(manager.registerHotKey(Choice::optionSpace, [&] { calls += 10; }));

    ASSERT_EQ(keys.registrations.size(), 1);
    EXPECT_EQ(keys.registrations[0].id, (HotKeyId{fourCharCode("QRLN"), 1}));
    EXPECT_EQ(keys.registrations[0].chord, (KeyChord{49, MacModifier::option}));

    // A press reaches the manager from the event loop, after the key event; the action runs then
    // and there, while the keyboard taken at the press is still held for it.
    keys.press(HotKeyId{fourCharCode("QRLN"), 1});
    EXPECT_EQ(calls, 10);
}

TEST(HotKeyManagerTest, OtherSignaturesAreNotOurs)
{
    FakeGlobalHotKeys keys;
    HotKeyManager manager(keys);
    int calls = 0;
    manager.registerHotKey(Choice::controlSpace, [&] { ++calls; });
    // A user global shortcut held in the same grab table.
    keys.registerHotKey(HotKeyId{fourCharCode("QRLG"), 1},
                        KeyChord{3, MacModifier::command | MacModifier::shift});
    keys.press(HotKeyId{fourCharCode("QRLG"), 1});
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 0);
}

TEST(HotKeyManagerTest, AFailedGrabIsReportedAndKeepsTheAction)
{
    FakeGlobalHotKeys keys;
    keys.refused.append(
        {HotKeyManager::chord(Choice::commandSpace), HotKeyRegistrationError::takenByAnotherProgram});
    HotKeyManager manager(keys);
    EXPECT_FALSE(manager.registerHotKey(Choice::commandSpace, [] {}));
    EXPECT_EQ(manager.lastError(), HotKeyRegistrationError::takenByAnotherProgram);
    EXPECT_TRUE(keys.registrations.isEmpty());
    EXPECT_TRUE(manager.registerHotKey(Choice::optionSpace, [] {}));
    EXPECT_EQ(manager.lastError(), std::nullopt);
}

} // namespace
