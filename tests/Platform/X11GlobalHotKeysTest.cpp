#include "Platform/Linux/X11GlobalHotKeys.h"
#include "Platform/Linux/X11Connection.h"
#include "Platform/Linux/X11Keymap.h"
#include "Support/FakeGlobalHotKeys.h"
#include "Support/X11BackendTest.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <X11/keysym.h>

#include <memory>

namespace {

constexpr quint32 kLauncher = fourCharCode("QRLN");
constexpr quint32 kShortcuts = fourCharCode("QRLG");
constexpr int kKeyF = 3;

const KeyChord kCommandSpace{MacKeyCode::space, MacModifier::command};
const KeyChord kOptionSpace{MacKeyCode::space, MacModifier::option};
const KeyChord kControlOptionF{kKeyF, MacModifier::control | MacModifier::option};

QList<HotKeyId> pressedIds(const QSignalSpy& spy)
{
    QList<HotKeyId> ids;
    for (const QList<QVariant>& arguments : spy) {
        ids.append(arguments.at(0).value<HotKeyId>());
    }
    return ids;
}

// The registration rules every implementation keeps, the fake included, so tests written against
// the fake hold for the real thing.
template <typename T> class GlobalHotKeysContractTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if constexpr (std::is_same_v<T, X11GlobalHotKeys>) {
            m_xvfb = std::make_unique<XvfbSession>();
            ASSERT_TRUE(m_xvfb->isRunning()) << m_xvfb->error().toStdString();
            m_hotKeys = std::make_unique<X11GlobalHotKeys>(X11Connection::open(m_xvfb->display()));
        } else {
            m_hotKeys = std::make_unique<T>();
        }
    }

    std::unique_ptr<XvfbSession> m_xvfb;
    std::unique_ptr<GlobalHotKeys> m_hotKeys;
};

using Implementations = ::testing::Types<X11GlobalHotKeys, FakeGlobalHotKeys>;
TYPED_TEST_SUITE(GlobalHotKeysContractTest, Implementations);

TYPED_TEST(GlobalHotKeysContractTest, OneCombinationHasOneOwnerAndReRegisteringAnIdFreesItsOldCombination)
{
    GlobalHotKeys& hotKeys = *this->m_hotKeys;
    EXPECT_EQ(hotKeys.registerHotKey({kLauncher, 1}, kCommandSpace), std::nullopt);
    EXPECT_EQ(hotKeys.registerHotKey({kShortcuts, 1}, kCommandSpace),
              HotKeyRegistrationError::alreadyRegistered);

    // The launcher moves to Option-Space: Command-Space is free for a shortcut now.
    EXPECT_EQ(hotKeys.registerHotKey({kLauncher, 1}, kOptionSpace), std::nullopt);
    EXPECT_EQ(hotKeys.registerHotKey({kShortcuts, 1}, kCommandSpace), std::nullopt);
    EXPECT_EQ(hotKeys.registerHotKey({kShortcuts, 2}, kControlOptionF), std::nullopt);

    // Clearing the shortcuts leaves the launcher's key alone.
    hotKeys.unregisterAll(kShortcuts);
    EXPECT_EQ(hotKeys.registerHotKey({kShortcuts, 1}, kControlOptionF), std::nullopt);
    EXPECT_EQ(hotKeys.registerHotKey({kShortcuts, 2}, kOptionSpace),
              HotKeyRegistrationError::alreadyRegistered);
    hotKeys.unregisterHotKey({kLauncher, 1});
    hotKeys.unregisterHotKey({kLauncher, 99}); // unknown: nothing happens
    EXPECT_EQ(hotKeys.registerHotKey({kShortcuts, 2}, kOptionSpace), std::nullopt);
}

class X11GlobalHotKeysTest : public X11BackendTest {
protected:
    void SetUp() override
    {
        X11BackendTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        m_hotKeys = std::make_unique<X11GlobalHotKeys>(m_connection);
    }

    bool press(const QString& keys) { return runXdotool(m_xvfb.display(), {"key", keys}); }

    std::unique_ptr<X11GlobalHotKeys> m_hotKeys;
};

TEST_F(X11GlobalHotKeysTest, RealKeyPressesReachTheirOwnRegistrationWhateverTheLocks)
{
    ASSERT_EQ(m_hotKeys->registerHotKey({kLauncher, 1}, kCommandSpace), std::nullopt);
    ASSERT_EQ(m_hotKeys->registerHotKey({kShortcuts, 7}, kControlOptionF), std::nullopt);
    QSignalSpy spy(m_hotKeys.get(), &GlobalHotKeys::pressed);

    ASSERT_TRUE(press("super+space"));
    ASSERT_TRUE(spy.wait(3000));
    ASSERT_TRUE(press("ctrl+alt+f"));
    ASSERT_TRUE(spy.wait(3000));
    EXPECT_EQ(pressedIds(spy), (QList<HotKeyId>{{kLauncher, 1}, {kShortcuts, 7}}));

    // Caps Lock and Num Lock on: the same combinations still arrive.
    ASSERT_TRUE(press("Caps_Lock"));
    ASSERT_TRUE(press("Num_Lock"));
    spy.clear();
    ASSERT_TRUE(press("super+space"));
    ASSERT_TRUE(spy.wait(3000));
    EXPECT_EQ(pressedIds(spy), (QList<HotKeyId>{{kLauncher, 1}}));

    // Other modifiers make another combination; after unregistering nothing arrives.
    spy.clear();
    ASSERT_TRUE(press("super+shift+space"));
    m_hotKeys->unregisterHotKey({kLauncher, 1});
    ASSERT_TRUE(press("super+space"));
    EXPECT_FALSE(spy.wait(500));
    EXPECT_TRUE(spy.isEmpty());
}

TEST_F(X11GlobalHotKeysTest, ACombinationHeldByAnotherProgramIsReportedAndLeavesNothingGrabbed)
{
    X11TestClient& other = *m_client;
    X11Keymap keymap(*m_connection);
    const auto keycode = keymap.keycodeFor(XK_f);
    ASSERT_TRUE(keycode.has_value());
    const quint16 mask = keymap.masks().control | keymap.masks().alt;
    // The other program holds only the Num Lock variant: ours would work half the time, so it fails whole.
    xcb_generic_error_t* error =
        xcb_request_check(other.connection(), xcb_grab_key_checked(other.connection(), 0, other.root(),
                                                                   mask | keymap.masks().numLock, *keycode,
                                                                   XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    ASSERT_EQ(error, nullptr);

    EXPECT_EQ(m_hotKeys->registerHotKey({kShortcuts, 1}, kControlOptionF),
              HotKeyRegistrationError::takenByAnotherProgram);

    // Nothing of ours stayed behind: the other program can take the plain variant too.
    error = xcb_request_check(other.connection(),
                              xcb_grab_key_checked(other.connection(), 0, other.root(), mask, *keycode,
                                                   XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    EXPECT_EQ(error, nullptr);
    std::free(error);

    // Once it lets go, the combination is ours.
    xcb_ungrab_key(other.connection(), XCB_GRAB_ANY, other.root(), XCB_MOD_MASK_ANY);
    other.sync();
    EXPECT_EQ(m_hotKeys->registerHotKey({kShortcuts, 1}, kControlOptionF), std::nullopt);
}

TEST_F(X11GlobalHotKeysTest, AKeyboardChangeMovesTheGrabWithTheKey)
{
    ASSERT_EQ(m_hotKeys->registerHotKey({kLauncher, 1}, kCommandSpace), std::nullopt);
    ASSERT_EQ(m_hotKeys->registerHotKey({kShortcuts, 7}, kControlOptionF), std::nullopt);
    QSignalSpy spy(m_hotKeys.get(), &GlobalHotKeys::pressed);

    // Another layout puts Space on a key that had nothing: the old key no longer types it.
    X11Keymap before(*m_connection);
    const quint8 oldKey = *before.keycodeFor(XK_space);
    quint8 freeKey = 0;
    const xcb_setup_t* setup = xcb_get_setup(m_client->connection());
    for (int code = setup->max_keycode; code > setup->min_keycode && freeKey == 0; --code) {
        bool empty = true;
        for (const quint32 keysym : {quint32(XK_space), quint32(XK_Super_L), quint32(XK_Shift_L)}) {
            empty = empty && before.keycodeFor(keysym) != code;
        }
        xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(
            m_client->connection(), xcb_get_keyboard_mapping(m_client->connection(), uint8_t(code), 1),
            nullptr);
        ASSERT_NE(reply, nullptr);
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
        for (int i = 0; i < xcb_get_keyboard_mapping_keysyms_length(reply); ++i) {
            empty = empty && syms[i] == XCB_NO_SYMBOL;
        }
        std::free(reply);
        if (empty) {
            freeKey = quint8(code);
        }
    }
    ASSERT_NE(freeKey, 0);
    const xcb_keysym_t space[] = {XK_space, XK_space};
    const xcb_keysym_t nothing[] = {XCB_NO_SYMBOL, XCB_NO_SYMBOL};
    xcb_change_keyboard_mapping(m_client->connection(), 1, freeKey, 2, space);
    xcb_change_keyboard_mapping(m_client->connection(), 1, oldKey, 2, nothing);
    m_client->sync();
    // The hot keys read their connection's events in order: once a press of a key the change left
    // alone has reached them, so has the change announced before it.
    ASSERT_TRUE(press("ctrl+alt+f"));
    ASSERT_TRUE(spy.wait(3000));
    ASSERT_EQ(pressedIds(spy), (QList<HotKeyId>{{kShortcuts, 7}}));
    spy.clear();

    ASSERT_TRUE(press("super+space"));
    ASSERT_TRUE(spy.wait(3000));
    EXPECT_EQ(pressedIds(spy), (QList<HotKeyId>{{kLauncher, 1}}));
}

TEST_F(X11GlobalHotKeysTest, KeysOutsideTheTableAndNoConnectionAreReported)
{
    EXPECT_EQ(m_hotKeys->registerHotKey({kShortcuts, 1}, KeyChord{55, MacModifier::command}),
              HotKeyRegistrationError::unknownKeyCode);
    X11GlobalHotKeys disconnected(nullptr);
    EXPECT_EQ(disconnected.registerHotKey({kLauncher, 1}, kCommandSpace),
              HotKeyRegistrationError::unavailable);
}

TEST_F(X11GlobalHotKeysTest, TheNativeEventFilterTakesOnlyItsOwnPressesAndIgnoresAutoRepeat)
{
    ASSERT_EQ(m_hotKeys->registerHotKey({kLauncher, 1}, kCommandSpace), std::nullopt);
    X11Keymap keymap(*m_connection);
    QSignalSpy spy(m_hotKeys.get(), &GlobalHotKeys::pressed);

    const auto event = [&](quint8 type, quint32 time, quint16 state) {
        xcb_key_press_event_t key{};
        key.response_type = type;
        key.detail = *keymap.keycodeFor(XK_space);
        key.event = m_connection->root();
        key.root = m_connection->root();
        key.time = time;
        key.state = state;
        return key;
    };
    const quint16 superWithNumLock = keymap.masks().super | keymap.masks().numLock;

    auto press = event(XCB_KEY_PRESS, 100, superWithNumLock);
    EXPECT_TRUE(m_hotKeys->nativeEventFilter("xcb_generic_event_t", &press, nullptr));
    EXPECT_FALSE(m_hotKeys->nativeEventFilter("windows_generic_MSG", &press, nullptr));
    // Held down: the server repeats it as a release and a press with one time stamp.
    auto release = event(XCB_KEY_RELEASE, 200, superWithNumLock);
    auto repeat = event(XCB_KEY_PRESS, 200, superWithNumLock);
    EXPECT_TRUE(m_hotKeys->nativeEventFilter("xcb_generic_event_t", &release, nullptr));
    EXPECT_TRUE(m_hotKeys->nativeEventFilter("xcb_generic_event_t", &repeat, nullptr));
    // Space with Ctrl is not ours and goes on to Qt.
    auto other = event(XCB_KEY_PRESS, 300, keymap.masks().control);
    EXPECT_FALSE(m_hotKeys->nativeEventFilter("xcb_generic_event_t", &other, nullptr));

    // Delivered after the event was handled, not inside it.
    EXPECT_TRUE(spy.isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(pressedIds(spy), (QList<HotKeyId>{{kLauncher, 1}}));
}

} // namespace
