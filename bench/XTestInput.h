#pragma once

// Include after the Qt headers: Xlib's macros break them.
#include <QPoint>
#include <QWidget>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace BenchInput {

// Keys and clicks as a user makes them: through XTest, to whatever window has the pointer or the focus.
class XTestInput {
public:
    XTestInput() : m_display(XOpenDisplay(nullptr)) {}
    ~XTestInput() { XCloseDisplay(m_display); }
    XTestInput(const XTestInput&) = delete;
    XTestInput& operator=(const XTestInput&) = delete;

    void moveTo(const QWidget& widget, QPoint at)
    {
        const QPoint global = widget.mapToGlobal(at);
        XTestFakeMotionEvent(m_display, -1, global.x(), global.y(), CurrentTime);
        XFlush(m_display);
    }
    void click()
    {
        XTestFakeButtonEvent(m_display, 1, True, CurrentTime);
        XTestFakeButtonEvent(m_display, 1, False, CurrentTime);
        XFlush(m_display);
    }
    void clickAt(const QWidget& widget, QPoint at)
    {
        moveTo(widget, at);
        click();
    }
    void key(KeySym symbol)
    {
        const KeyCode code = XKeysymToKeycode(m_display, symbol);
        XTestFakeKeyEvent(m_display, code, True, CurrentTime);
        XTestFakeKeyEvent(m_display, code, False, CurrentTime);
        XFlush(m_display);
    }

private:
    Display* m_display;
};

} // namespace BenchInput
