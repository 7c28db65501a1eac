#pragma once

#include "Platform/GlobalHotKeys.h"
#include "Platform/Linux/X11Keymap.h"

#include <QAbstractNativeEventFilter>
#include <QList>

#include <xcb/xcb.h>

#include <memory>

class QSocketNotifier;
class X11Connection;
class X11KeyboardCapture;

// Global hot keys as passive key grabs on the root window, one grab per lock-modifier variant.
// With Qt's connection, presses arrive through Qt's native event filter; with a connection of its
// own (tests), it reads the connection's events itself.
//
// The grabs never freeze the keyboard: a program that is stopped or stuck costs the user its own
// hot key, never the other programs' keys. The X server sends a grab's keys to us until the hot
// key's own key is released; a receiver that wants the keys typed after the press (the launcher)
// has the keyboard taken for it the moment the press is read (`holdKeyboardOnPress`), so those keys
// stay ours after the release too. Keys typed after the release but before the press is read go
// where they would have gone without a hot key.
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

    // A press of the hot keys under `signature` takes the keyboard with `capture` as soon as it is
    // read, before its receiver runs; a receiver that does not take the capture over (by asking it
    // to capture) has the keyboard given back once it has run. Works on Qt's connection only, as
    // the capture does.
    void holdKeyboardOnPress(quint32 signature, std::shared_ptr<X11KeyboardCapture> capture);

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
    void deliverPress(HotKeyId id, bool holding);

    std::shared_ptr<X11Connection> m_connection;
    std::unique_ptr<X11Keymap> m_keymap;
    QSocketNotifier* m_notifier = nullptr;
    QList<Grab> m_grabs;
    std::optional<quint8> m_xkbFirstEvent;
    // The X server repeats a held key as release + press with one timestamp; such a press is no new press.
    quint8 m_lastReleaseKeycode = 0;
    quint32 m_lastReleaseTime = 0;

    std::optional<quint32> m_holdingSignature;
    std::shared_ptr<X11KeyboardCapture> m_holdingCapture;
};
