#pragma once

#include "Platform/KeyboardCapture.h"

#include <QAbstractNativeEventFilter>
#include <QPointer>
#include <QWindow>

#include <memory>

class X11Connection;

// An active keyboard grab on the root window. Keys that X reports to the root window (because the
// panel is not focused yet) are handed to Qt as keys of the panel window; once the panel has the
// focus, its own keys reach it as usual. Works only on Qt's own connection. Create it before the
// global hot keys, so that they see their own presses first.
class X11KeyboardCapture : public KeyboardCapture, public QAbstractNativeEventFilter {
public:
    // A null connection makes `capture` answer false.
    explicit X11KeyboardCapture(std::shared_ptr<X11Connection> connection);
    ~X11KeyboardCapture() override;

    bool capture() override;
    void setTarget(QWindow* window) override { m_window = window; }
    void release() override;
    bool isCapturing() const override { return m_capturing; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    std::shared_ptr<X11Connection> m_connection;
    QPointer<QWindow> m_window;
    bool m_capturing = false;
    bool m_filterInstalled = false;
};
