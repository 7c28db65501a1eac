/*
 * Posts key chords through one X connection and reads them back through the focused window of a
 * second client, so most checks look at what the server delivered and not at what was asked for.
 * SetUp gives the window the focus before each test; nextKeyPress then consumes that client's
 * events up to the first press that is no modifier, so a test reads its presses in the order it
 * posted them. Chords that cannot be sent are checked by the error that post returns.
 */
#include "Platform/Linux/X11KeyEventPoster.h"
#include "Platform/Linux/X11Keymap.h"
#include "Support/FakeKeyEventPoster.h"
#include "Support/X11BackendTest.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <unistd.h>

namespace {

// The Mac key code that these tests expect to arrive as the key for XK_1.
constexpr int kKey1 = 18;

class X11KeyEventPosterTest : public X11BackendTest {
protected:
    void SetUp() override
    {
        X11BackendTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function. Without this check
        // the lines below would go on with a setup that is incomplete.
        if (HasFatalFailure()) {
            return;
        }
        // Keycodes depend on the server's layout, so expected values are looked up in its keymap
        // and not written as numbers.
        m_keymap = std::make_unique<X11Keymap>(*m_connection);
        m_window = m_client->createWindow();
        m_client->focus(m_window);
    }

    // The next key press the focused window receives (modifier keys themselves skipped).
    std::optional<xcb_key_press_event_t> nextKeyPress()
    {
        std::optional<xcb_key_press_event_t> found;
        m_client->waitForEvent([&](const xcb_generic_event_t* event) {
            // The top bit of response_type only marks events made by another client's send
            // request; it is masked off so both kinds compare equal.
            if ((event->response_type & 0x7f) != XCB_KEY_PRESS) {
                return false;
            }
            const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
            // A chord's modifiers are pressed as keys of their own. For Ctrl+V the Control press
            // is passed over here and the V press is the one returned.
            if (m_keymap->modifierKeycodes().contains(key->detail)) {
                return false;
            }
            found = *key;
            return true;
        });
        // Still empty when the wait ended without a matching press, so callers check it before
        // reading.
        return found;
    }

    std::unique_ptr<X11Keymap> m_keymap;
    xcb_window_t m_window = 0;
};

TEST_F(X11KeyEventPosterTest, ThePasteChordArrivesAsCtrlV)
{
    X11KeyEventPoster poster(m_connection);
    ASSERT_EQ(poster.post(KeyChord{MacKeyCode::v, MacModifier::command}), std::nullopt);
    const auto key = nextKeyPress();
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(key->event, m_window);
    EXPECT_EQ(key->detail, *m_keymap->keycodeFor(XK_v));
    const X11ModifierMasks& masks = m_keymap->masks();
    // The state also carries lock bits such as Num Lock; the mask leaves Shift, Control, Alt and
    // Super. State is what was held just before the press, so Control must already be down when V
    // arrives.
    EXPECT_EQ(key->state & X11Modifiers::significantMask(masks), masks.control);

    // Sent with the same poster right after Ctrl+V: the exact comparison below would also fail if
    // Control had been left pressed.
    ASSERT_EQ(poster.post(KeyChord{kKey1, MacModifier::option | MacModifier::shift}), std::nullopt);
    const auto shifted = nextKeyPress();
    ASSERT_TRUE(shifted.has_value());
    EXPECT_EQ(shifted->detail, *m_keymap->keycodeFor(XK_1));
    EXPECT_EQ(shifted->state & X11Modifiers::significantMask(masks), masks.alt | masks.shift);
}

TEST_F(X11KeyEventPosterTest, ModifiersTheUserStillHoldsDoNotJoinTheChord)
{
    // Say the user is still holding Super and Shift from the global shortcut that ran the command.
    ASSERT_TRUE(runXdotool(m_xvfb.display(), {"keydown", "super", "shift"}));
    X11KeyEventPoster poster(m_connection);
    ASSERT_EQ(poster.post(KeyChord{MacKeyCode::v, MacModifier::command}), std::nullopt);
    const auto key = nextKeyPress();
    ASSERT_TRUE(key.has_value());
    const X11ModifierMasks& masks = m_keymap->masks();
    // Were the held keys still counted, the state would be Super, Shift and Control together,
    // which programs do not read as paste.
    EXPECT_EQ(key->state & X11Modifiers::significantMask(masks), masks.control);
}

TEST_F(X11KeyEventPosterTest, ReportsWhatItCannotSend)
{
    X11KeyEventPoster poster(m_connection);
    EXPECT_EQ(poster.post(KeyChord{55, MacModifier::command}), KeyPostError::unknownKeyCode);
    EXPECT_EQ(X11KeyEventPoster(nullptr).post(KeyChord{MacKeyCode::v, {}}), KeyPostError::unavailable);

    // XTEST lets a client feed key events into the server. A server started without it gives the
    // same error as having no connection at all.
    XvfbSession withoutXTest({"-extension", "XTEST"});
    ASSERT_TRUE(withoutXTest.isRunning()) << withoutXTest.error().toStdString();
    X11KeyEventPoster refused(X11Connection::open(withoutXTest.display()));
    EXPECT_EQ(refused.post(KeyChord{MacKeyCode::v, MacModifier::command}), KeyPostError::unavailable);
}

// A window of this process with the keyboard (its client window inside a window manager's frame,
// or a window inside that) gets no key: the press is refused, and the next key sent once another
// program's window has the keyboard is the first to arrive anywhere.
TEST_F(X11KeyEventPosterTest, NothingIsSentWhileAWindowOfThisProcessHasTheKeyboard)
{
    xcb_connection_t* c = m_client->connection();
    const auto childOf = [c](xcb_window_t parent) {
        const xcb_window_t window = xcb_generate_id(c);
        // The child windows ask for key presses too, so a key sent by mistake would wait in the
        // client's queue and be found first by nextKeyPress at the end.
        const uint32_t events = XCB_EVENT_MASK_KEY_PRESS;
        xcb_create_window(c, XCB_COPY_FROM_PARENT, window, parent, 0, 0, 100, 50, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
        xcb_map_window(c, window);
        return window;
    };
    const xcb_window_t frame = m_client->createWindow();
    const xcb_window_t ours = childOf(frame);
    m_client->setCardinals(ours, "_NET_WM_PID", XCB_ATOM_CARDINAL, {quint32(getpid())});
    // Only the middle window carries this process's id. The frame and this inner window have none,
    // so ownership has to be found from the windows around the focused one.
    const xcb_window_t insideOurs = childOf(ours);
    m_client->setCardinals(m_window, "_NET_WM_PID", XCB_ATOM_CARDINAL, {quint32(getpid()) + 1});
    // The poster looks through another connection, so the windows and their properties must have
    // reached the server first.
    m_client->sync();

    X11KeyEventPoster poster(m_connection);
    for (const xcb_window_t focused : {ours, insideOurs}) {
        m_client->focus(focused);
        EXPECT_EQ(poster.post(KeyChord{MacKeyCode::v, MacModifier::command}), KeyPostError::ownWindowFocused);
        EXPECT_EQ(poster.post(KeyChord{MacKeyCode::returnKey, {}}), KeyPostError::ownWindowFocused);
    }
    m_client->focus(m_window);
    ASSERT_EQ(poster.post(KeyChord{kKey1, {}}), std::nullopt);
    const auto key = nextKeyPress();
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(key->event, m_window);
    // The refused chords were V and Return; seeing 1 first shows that neither was sent late.
    EXPECT_EQ(key->detail, *m_keymap->keycodeFor(XK_1));
}

TEST(FakeKeyEventPosterTest, RecordsSentChordsAndFailsAllWhenTold)
{
    FakeKeyEventPoster poster;
    EXPECT_EQ(poster.post({MacKeyCode::v, MacModifier::command}), std::nullopt);
    // With an error set, post returns it and records nothing, so the list below still holds only
    // the first chord.
    poster.error = KeyPostError::unavailable;
    EXPECT_EQ(poster.post({MacKeyCode::returnKey, {}}), KeyPostError::unavailable);
    EXPECT_EQ(poster.posted, (QList<KeyChord>{{MacKeyCode::v, MacModifier::command}}));
}

} // namespace
