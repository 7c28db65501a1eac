/*
 * Asks an X server about its windows and pixels, and feeds it pointer and key events through
 * XTest. Each call opens a connection of its own to `display` and closes it before returning, so
 * the calls share no state here; what lasts between them is kept by the server. A server that
 * cannot be reached gives false or an empty result. The input functions sync before they close, so
 * the server has handled the events by the time they return, though the program receiving them may
 * not have.
 */
#include "Support/X11Desktop.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QThread>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace e2e {

bool windowManagerAnnounced(const QString& display, int timeoutMs)
{
    Display* x = XOpenDisplay(display.toLocal8Bit().constData());
    if (!x) {
        return false;
    }
    const Atom check = XInternAtom(x, "_NET_SUPPORTING_WM_CHECK", False);
    bool announced = false;
    // Asks about every 20 ms, as the window manager may still be starting. With a timeout of 0 the
    // deadline has already passed, and the answer is false without a question.
    for (QDeadlineTimer deadline(timeoutMs); !announced && !deadline.hasExpired(); QThread::msleep(20)) {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, left = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(x, DefaultRootWindow(x), check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                               &left, &data) == Success) {
            // Success also covers a property that does not exist, which comes back with a count of
            // 0, so the count has to decide.
            announced = count == 1;
        }
        XFree(data);
    }
    XCloseDisplay(x);
    return announced;
}

WindowStack windowStack(const QString& display)
{
    WindowStack stack;
    Display* x = XOpenDisplay(display.toLocal8Bit().constData());
    if (!x) {
        return stack;
    }
    const auto windows = [x](const char* property) {
        QList<unsigned long> found;
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, left = 0;
        unsigned char* data = nullptr;
        // The length is in 32-bit units, so at most 4096 windows are read from the start of the
        // list.
        if (XGetWindowProperty(x, DefaultRootWindow(x), XInternAtom(x, property, False), 0, 4096, False,
                               XA_WINDOW, &type, &format, &count, &left, &data) == Success &&
            data && format == 32) {
            // Xlib hands out format 32 data as an array of C longs, 8 bytes each on 64-bit Linux.
            // Reading it as 32-bit integers would give wrong ids there.
            const auto* ids = reinterpret_cast<const unsigned long*>(data);
            for (unsigned long i = 0; i < count; ++i) {
                found.append(ids[i]);
            }
        }
        XFree(data);
        return found;
    };
    stack.bottomToTop = windows("_NET_CLIENT_LIST_STACKING");
    const QList<unsigned long> active = windows("_NET_ACTIVE_WINDOW");
    stack.active = active.isEmpty() ? 0 : active.first();
    Window focus = 0;
    int revert = 0;
    // The focus need not be a window: X also answers 0 for none and 1 for the root under the
    // pointer.
    XGetInputFocus(x, &focus, &revert);
    stack.focus = focus;
    XCloseDisplay(x);
    return stack;
}

QImage grabScreen(const QString& display)
{
    Display* x = XOpenDisplay(display.toLocal8Bit().constData());
    if (!x) {
        return {};
    }
    const Window root = DefaultRootWindow(x);
    XWindowAttributes attributes;
    XGetWindowAttributes(x, root, &attributes);
    XImage* image =
        XGetImage(x, root, 0, 0, unsigned(attributes.width), unsigned(attributes.height), AllPlanes, ZPixmap);
    QImage picture;
    if (image) {
        picture = QImage(attributes.width, attributes.height, QImage::Format_RGB32);
        for (int y = 0; y < attributes.height; ++y) {
            for (int x0 = 0; x0 < attributes.width; ++x0) {
                // Keeps the low 24 bits as 0xRRGGBB, which assumes a screen whose pixels are laid
                // out that way.
                picture.setPixel(x0, y, QRgb(XGetPixel(image, x0, y) & 0xFFFFFF));
            }
        }
        XDestroyImage(image);
    }
    XCloseDisplay(x);
    return picture;
}

bool saveScreen(const QString& display, const QString& path)
{
    const QImage picture = grabScreen(display);
    if (picture.isNull()) {
        return false;
    }
    // With the old file removed first, a failed save cannot leave an earlier picture that passes
    // for this one. A failed grab returns before this and leaves the old file.
    QFile::remove(path);
    return picture.save(path);
}

bool typeText(const QString& display, const QString& text, int delayMs)
{
    Display* x = XOpenDisplay(display.toLocal8Bit().constData());
    if (!x) {
        return false;
    }
    int minCode = 0;
    int maxCode = 0;
    XDisplayKeycodes(x, &minCode, &maxCode);
    int perCode = 0;
    // A flat table with `perCode` entries for each key code, starting at `minCode`. With a
    // `minCode` of 8 and 7 entries per code, code 10 has entries 14 to 20.
    KeySym* map = XGetKeyboardMapping(x, KeyCode(minCode), maxCode - minCode + 1, &perCode);
    QList<int> free;
    for (int code = maxCode; code >= minCode && map; --code) {
        bool unused = true;
        for (int i = 0; i < perCode; ++i) {
            unused = unused && map[(code - minCode) * perCode + i] == NoSymbol;
        }
        // One symbol at any shift level makes a key used, so borrowing never takes a meaning from
        // a real key.
        if (unused) {
            free.append(code);
        }
    }
    if (map) {
        XFree(map);
    }
    if (free.isEmpty()) {
        XCloseDisplay(x);
        return false;
    }
    // A text of more kinds of characters than there are unused keys is typed in parts, each part
    // with keys of its own borrowed and given back.
    const QList<uint> characters = text.toUcs4();
    // With three free keys, "abcad" goes in two parts: a, b and c take the keys, the second a
    // reuses its own, and d finds none left. The first part ends at index 4, where the next one
    // starts.
    for (qsizetype start = 0; start < characters.size();) {
        QHash<char32_t, int> codes;
        qsizetype end = start;
        for (; end < characters.size(); ++end) {
            const char32_t c = characters[end];
            if (codes.contains(c)) {
                continue;
            }
            if (codes.size() == free.size()) {
                break;
            }
            const int code = free[codes.size()];
            // Printable ASCII characters are their own keysyms; others use X's Unicode form, so
            // U+3042 becomes 0x1003042.
            KeySym keysym = c < 0x80 ? KeySym(c) : KeySym(0x1000000 + c);
            XChangeKeyboardMapping(x, code, 1, &keysym, 1);
            codes.insert(c, code);
        }
        XSync(x, False);
        QThread::msleep(200); // let the program take in the new map before the first key
        for (qsizetype i = start; i < end; ++i) {
            XTestFakeKeyEvent(x, unsigned(codes.value(char32_t(characters[i]))), True, CurrentTime);
            XTestFakeKeyEvent(x, unsigned(codes.value(char32_t(characters[i]))), False, CurrentTime);
            // Sends this key now; otherwise it would wait in Xlib's buffer and the delay would not
            // space the keys out.
            XSync(x, False);
            QThread::msleep(delayMs);
        }
        // The borrowed keys go back to unused, so later parts and calls find free keys again.
        for (const int code : std::as_const(codes)) {
            KeySym none = NoSymbol;
            XChangeKeyboardMapping(x, code, 1, &none, 1);
        }
        XSync(x, False);
        start = end;
    }
    XCloseDisplay(x);
    return true;
}

bool movePointer(const QString& display, int x, int y)
{
    Display* connection = XOpenDisplay(display.toLocal8Bit().constData());
    if (!connection) {
        return false;
    }
    // Screen -1 means the one the pointer is already on.
    XTestFakeMotionEvent(connection, -1, x, y, CurrentTime);
    XSync(connection, False);
    XCloseDisplay(connection);
    return true;
}

bool pressPointer(const QString& display, bool down)
{
    Display* connection = XOpenDisplay(display.toLocal8Bit().constData());
    if (!connection) {
        return false;
    }
    // The button stays down until a call with `down` false, so a drag is a press, some moves and a
    // release.
    XTestFakeButtonEvent(connection, 1, down ? True : False, CurrentTime);
    XSync(connection, False);
    XCloseDisplay(connection);
    return true;
}

} // namespace e2e
