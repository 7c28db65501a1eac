#pragma once

#include "Platform/GlobalHotKeys.h"
#include "Platform/Linux/X11Keymap.h"

#include <QAbstractNativeEventFilter>
#include <QList>

#include <xcb/xcb.h>

#include <QTimer>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

class QSocketNotifier;
class X11Connection;

// Global hot keys as passive key grabs on the root window, one grab per lock-modifier variant.
// With Qt's connection, presses arrive through Qt's native event filter; with a connection of its
// own (tests), it reads the connection's events itself.
//
// A press holds back the keys typed after it in the X server until its `pressed` has been handled,
// so that a receiver that takes the keyboard (the launcher) gets every one of them, however busy
// the program was when they were typed. A thread of its own ends any hold that has lasted
// `kLongestHoldMs`, and every hold while the main thread has not answered for that long: the
// keyboard is never kept from the user by a program that is stuck.
class X11GlobalHotKeys : public GlobalHotKeys, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    // A null connection makes every registration answer `unavailable`.
    explicit X11GlobalHotKeys(std::shared_ptr<X11Connection> connection, QObject* parent = nullptr);
    ~X11GlobalHotKeys() override;

    std::optional<HotKeyRegistrationError> registerHotKey(HotKeyId id, const KeyChord& chord) override;
    void unregisterHotKey(HotKeyId id) override;
    void unregisterAll(quint32 signature) override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    // True when the event was a press or release of one of the grabs (it is then consumed).
    bool handleEvent(const xcb_generic_event_t* event);

    static constexpr int kLongestHoldMs = 1000;

private:
    struct Grab {
        HotKeyId id;
        KeyChord chord;
        quint8 keycode = 0;
        quint16 mask = 0;
    };

    // Where the chord sits on the current keyboard (key code and modifier mask), without grabbing.
    std::optional<HotKeyRegistrationError> place(Grab& grab) const;
    std::optional<HotKeyRegistrationError> grab(Grab& grab);
    void ungrab(const Grab& grab);
    void ungrab(const Grab& grab, const QList<quint16>& lockVariants);
    void readOwnEvents();
    void keyboardChanged();
    void deliverPress(HotKeyId id);
    // Lets the X server hand on the keys held back since a press; nothing when none are.
    void releaseHeldKeys();
    // The watch over holds, on a thread of its own.
    void watchHolds();
    static qint64 nowMs();

    std::shared_ptr<X11Connection> m_connection;
    std::unique_ptr<X11Keymap> m_keymap;
    QSocketNotifier* m_notifier = nullptr;
    QList<Grab> m_grabs;
    std::optional<quint8> m_xkbFirstEvent;
    // The X server repeats a held key as release + press with one timestamp; such a press is no new press.
    quint8 m_lastReleaseKeycode = 0;
    quint32 m_lastReleaseTime = 0;

    // Since when a press's keys are held back (0: none), and when the main thread last answered, in
    // steady-clock milliseconds.
    std::atomic<qint64> m_holdingSince = 0;
    std::atomic<qint64> m_lastAnswer = 0;
    QTimer m_answer;
    std::mutex m_watchMutex;
    std::condition_variable m_watchStop;
    bool m_stopWatching = false;
    std::thread m_holdWatch;
};
