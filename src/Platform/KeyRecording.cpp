/*
 * Turns Qt key events into the workflow notation in steps: keyName() gives a Qt key its notation
 * name, macKeyCode() looks that name up in the notation's table, and record() and
 * macKeyCodeAtScanCode() build on the two. record() tests in a fixed order, first for a lone
 * modifier, then for plain Escape, then the modifiers and last the key, and leaves the final form
 * to WorkflowShortcutRecorder. No state is kept between calls.
 */
#include "Platform/KeyRecording.h"

#include "Core/Workflow/WorkflowShortcut.h"
#include "Core/Workflow/WorkflowShortcutRecorder.h"

namespace KeyRecording {

namespace {

// The notation's name of a recordable key; empty for the rest.
QString keyName(int qtKey)
{
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) {
        return QString(QChar(u'a' + (qtKey - Qt::Key_A)));
    }
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) {
        return QString(QChar(u'0' + (qtKey - Qt::Key_0)));
    }
    switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QStringLiteral("return");
    case Qt::Key_Tab:
    case Qt::Key_Backtab: // Shift+Tab arrives as its own key
        return QStringLiteral("tab");
    case Qt::Key_Space:
        return QStringLiteral("space");
    // The notation follows the Mac keyboard, where Backspace is called delete; Qt's own Key_Delete
    // has no name here and falls to the default.
    case Qt::Key_Backspace:
        return QStringLiteral("delete");
    case Qt::Key_Escape:
        return QStringLiteral("escape");
    case Qt::Key_Left:
        return QStringLiteral("left");
    case Qt::Key_Right:
        return QStringLiteral("right");
    case Qt::Key_Down:
        return QStringLiteral("down");
    case Qt::Key_Up:
        return QStringLiteral("up");
    default:
        return {};
    }
}

} // namespace

bool isModifierKey(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_Mode_switch:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
        return true;
    default:
        return false;
    }
}

int macKeyCode(int qtKey)
{
    const QString name = keyName(qtKey);
    // Failure is -1 because 0 is a real macOS key code, that of the A key.
    return name.isEmpty() ? -1 : int(WorkflowShortcut::keyCodes().value(name));
}

int macKeyCodeAtScanCode(quint32 nativeScanCode)
{
    // The kernel numbers the digit row 1…9, 0 as keys 2…11; the X server adds 8. The keys are named
    // as the US layout types them and looked up in the notation's table.
    constexpr quint32 firstDigitKey = 2 + 8;
    // The range is 10 to 19. Testing it first keeps the unsigned subtraction below from wrapping:
    // code 10 gives place 0 and the 1 key, 18 gives place 8 and the 9 key, 19 gives place 9 and
    // the 0 key.
    if (nativeScanCode < firstDigitKey || nativeScanCode > firstDigitKey + 9) {
        return -1;
    }
    const quint32 place = nativeScanCode - firstDigitKey;
    return macKeyCode(place == 9 ? int(Qt::Key_0) : int(Qt::Key_1) + int(place));
}

Outcome record(int qtKey, Qt::KeyboardModifiers modifiers, Mode mode)
{
    using Kind = Outcome::Kind;
    using Modifier = WorkflowShortcut::Modifier;
    if (isModifierKey(qtKey)) {
        return {Kind::ignored, {}};
    }
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    const bool super = modifiers.testFlag(Qt::MetaModifier);
    const bool alt = modifiers.testFlag(Qt::AltModifier);
    // Shift+Tab reports Shift itself on most desktops, but not on all.
    const bool shift = modifiers.testFlag(Qt::ShiftModifier) || qtKey == Qt::Key_Backtab;
    // With any modifier held, Escape does not cancel but goes on like an ordinary key.
    if (qtKey == Qt::Key_Escape && !ctrl && !super && !alt && !shift) {
        return {Kind::cancel, {}};
    }
    QList<Modifier> names;
    // Ctrl+V becomes control and v for a global shortcut, but command and v (key code 9) for keys
    // sent to programs.
    if (mode == Mode::globalShortcut) {
        if (super) {
            names.append(Modifier::command);
        }
        if (ctrl) {
            names.append(Modifier::control);
        }
    } else {
        // Nothing sent to a program stands for Super.
        if (super) {
            return {Kind::refused, {}};
        }
        if (ctrl) {
            names.append(Modifier::command);
        }
    }
    if (alt) {
        names.append(Modifier::option);
    }
    if (shift) {
        names.append(Modifier::shift);
    }
    const int code = macKeyCode(qtKey);
    if (code < 0) {
        return {Kind::refused, {}};
    }
    const QString name = keyName(qtKey);
    // Names of one character are exactly the letters and digits; the shortest of the others, "up",
    // has two.
    const bool letterOrDigit = name.size() == 1;
    const auto canonical = WorkflowShortcutRecorder::canonicalValue(
        quint16(code), letterOrDigit ? std::optional<QString>(name) : std::nullopt, names);
    if (!canonical) {
        return {Kind::refused, {}};
    }
    return {Kind::recorded, *canonical};
}

} // namespace KeyRecording
