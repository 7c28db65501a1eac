/*
 * Tracks whether the keyboard is held, and counts captures and releases whether or not they
 * changed anything.
 */
#pragma once

#include "Platform/KeyboardCapture.h"

#include <QPointer>
#include <QWindow>

// Records how the keyboard was taken and given back; `capture` answers `available`.
class FakeKeyboardCapture : public KeyboardCapture {
public:
    bool available = true;
    int captures = 0;
    int releases = 0;
    // Becomes null by itself when the window is destroyed.
    QPointer<QWindow> target;

    bool capture() override
    {
        ++captures;
        // A refused capture also ends one held before.
        m_capturing = available;
        return available;
    }
    void setTarget(QWindow* window) override { target = window; }
    void release() override
    {
        ++releases;
        m_capturing = false;
    }
    bool isCapturing() const override { return m_capturing; }

private:
    bool m_capturing = false;
};
