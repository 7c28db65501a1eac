#pragma once

#include "Platform/KeyboardCapture.h"

#include <QAbstractNativeEventFilter>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <xcb/xcb.h>

class X11Connection;

// An active keyboard grab on the root window. Keys that X reports to the root window (because the
// panel is not focused yet) are handed to Qt as keys of the panel window; once the panel has the
// focus, its own keys reach it as usual. Works only on Qt's own connection. Create it before the
// global hot keys, so that they see their own presses first.
//
// Only the main thread answers for the grab, so a thread of its own gives the keyboard back when
// the main thread has not answered for `kLongestUnansweredMs` while the keyboard is held: a stuck
// program never keeps the keyboard. (A stopped one does until it goes on: its threads are stopped
// too.) That thread sleeps without a timeout while nothing is held, and so does the main thread's
// answer.
class X11KeyboardCapture : public KeyboardCapture, public QAbstractNativeEventFilter {
public:
    // A null connection makes `capture` answer false.
    explicit X11KeyboardCapture(std::shared_ptr<X11Connection> connection);
    ~X11KeyboardCapture() override;
    X11KeyboardCapture(const X11KeyboardCapture&) = delete;
    X11KeyboardCapture& operator=(const X11KeyboardCapture&) = delete;

    // Takes a hold begun by `holdFromPress` over, or takes the keyboard.
    bool capture() override;
    void setTarget(QWindow* window) override;
    void release() override;
    bool isCapturing() const override { return m_capturing; }

    // Takes the keyboard the moment a hot key's press is read, before the press's receiver runs.
    bool holdFromPress();
    // The receiver of the press has run: a hold from the press it did not take over goes back.
    void pressHandled();

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    static constexpr int kLongestUnansweredMs = 1000;

private:
    bool grabKeyboard();
    // Hands a key reported to the root window to the target through the X server, behind every key
    // the server has already sent us.
    void sendToTarget(const xcb_key_press_event_t& key);
    void watchHold();
    void startWatching();
    void stopWatching();
    static qint64 nowMs();

    std::shared_ptr<X11Connection> m_connection;
    QPointer<QWindow> m_window;
    bool m_capturing = false;
    bool m_fromPress = false;
    bool m_filterInstalled = false;
    // Keys read while the keyboard was held and no target was known yet: a hold from the press
    // begins before the receiver says where keys go. They are the target's once it is known, and
    // every later key reported to the root window then takes the same way, so none overtakes them.
    std::vector<xcb_key_press_event_t> m_early;
    bool m_sendingToTarget = false;
    // Keys sent to the target through the server that have not come back yet: until they have, the
    // target's own keys are sent the same way, so that none overtakes them.
    int m_keysOnTheirWay = 0;

    // While the keyboard is held, the main thread answers every quarter of the longest wait.
    QTimer m_answer;
    std::atomic<qint64> m_lastAnswer = 0;
    std::mutex m_watchMutex;
    std::condition_variable m_watchWake;
    bool m_watching = false;
    bool m_endWatch = false;
    std::thread m_watch;
};
