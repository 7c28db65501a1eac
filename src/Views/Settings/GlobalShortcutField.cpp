/*
 * Records a keyboard shortcut by sending key presses to its button while recording is on and
 * turning them into a canonical text. A click starts recording, the event filter takes the
 * presses, `canonicalText` names them, and a press that can be named ends recording and is
 * emitted. The recording flag and the keyboard grab are set and released together. What the button
 * shows is derived in `refresh`, which must run after any change to the value, the flag or the
 * clear button's setting.
 */
#include "Views/Settings/GlobalShortcutField.h"

#include "Core/Workflow/WorkflowShortcut.h"
#include "Core/Workflow/WorkflowShortcutRecorder.h"
#include "Views/Settings/SiteSettingsText.h"
#include "Views/Shared/SymbolIcons.h"

#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>

namespace {

// Names for keys other than letters and digits, built on the first call and shared afterwards. A
// key absent from here, such as F5, cannot be recorded.
const QHash<int, QString>& keyNames()
{
    static const QHash<int, QString> names{
        {Qt::Key_Equal, QStringLiteral("equal")},
        {Qt::Key_Minus, QStringLiteral("minus")},
        {Qt::Key_BracketRight, QStringLiteral("right-bracket")},
        {Qt::Key_BracketLeft, QStringLiteral("left-bracket")},
        {Qt::Key_Return, QStringLiteral("return")},
        {Qt::Key_Enter, QStringLiteral("enter")},
        {Qt::Key_Apostrophe, QStringLiteral("quote")},
        {Qt::Key_Semicolon, QStringLiteral("semicolon")},
        {Qt::Key_Backslash, QStringLiteral("backslash")},
        {Qt::Key_Comma, QStringLiteral("comma")},
        {Qt::Key_Slash, QStringLiteral("slash")},
        {Qt::Key_Period, QStringLiteral("period")},
        {Qt::Key_Tab, QStringLiteral("tab")},
        {Qt::Key_Space, QStringLiteral("space")},
        {Qt::Key_QuoteLeft, QStringLiteral("grave")},
        {Qt::Key_Delete, QStringLiteral("delete")},
        {Qt::Key_Backspace, QStringLiteral("backspace")},
        {Qt::Key_Escape, QStringLiteral("escape")},
        {Qt::Key_Left, QStringLiteral("left")},
        {Qt::Key_Right, QStringLiteral("right")},
        {Qt::Key_Down, QStringLiteral("down")},
        {Qt::Key_Up, QStringLiteral("up")},
    };
    return names;
}

} // namespace

GlobalShortcutField::GlobalShortcutField(AppLanguage language, QWidget* parent)
    : QWidget(parent), m_language(language)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    m_button = new QPushButton(this);
    m_button->setObjectName(QStringLiteral("global-shortcut-record"));
    m_button->setMinimumWidth(180);
    // The filter sees keys before the button does; otherwise Space would press the button instead
    // of being recorded.
    m_button->installEventFilter(this);
    row->addWidget(m_button);
    m_clear = new QToolButton(this);
    m_clear->setObjectName(QStringLiteral("global-shortcut-clear"));
    m_clear->setAutoRaise(true);
    m_clear->setIcon(SymbolIcons::icon(QStringLiteral("xmark.circle.fill")));
    m_clear->setToolTip(siteText(SiteText::clearShortcut, language));
    m_clear->setAccessibleName(m_clear->toolTip());
    row->addWidget(m_clear);
    row->addStretch(1);
    // A second click while recording cancels it and emits nothing.
    connect(m_button, &QPushButton::clicked, this, [this] {
        if (m_recording) {
            stopRecording();
        } else {
            startRecording();
        }
    });
    // The shown value stays until the owner calls `setValue`.
    connect(m_clear, &QToolButton::clicked, this, [this] {
        stopRecording();
        emit recorded(QString());
    });
    refresh();
}

// Does not end a recording in progress; the new value appears once recording stops.
void GlobalShortcutField::setValue(const QString& canonical)
{
    m_value = canonical;
    refresh();
}

void GlobalShortcutField::setShowsClearButton(bool shows)
{
    m_showsClear = shows;
    refresh();
}

void GlobalShortcutField::startRecording()
{
    m_recording = true;
    // Focus is taken so that losing it later can end the recording.
    m_button->setFocus();
    m_button->grabKeyboard();
    refresh();
}

void GlobalShortcutField::stopRecording()
{
    // May be called when nothing is being recorded; the keyboard is released only if it was
    // grabbed here.
    if (m_recording) {
        m_recording = false;
        m_button->releaseKeyboard();
    }
    refresh();
}

void GlobalShortcutField::refresh()
{
    if (m_recording) {
        m_button->setText(siteText(SiteText::recording, m_language));
    } else if (m_value.isEmpty()) {
        m_button->setText(siteText(SiteText::recordShortcut, m_language));
    } else {
        m_button->setText(WorkflowShortcutRecorder::displayText(m_value));
    }
    // Hidden when there is nothing to clear, and during recording.
    m_clear->setVisible(m_showsClear && !m_value.isEmpty() && !m_recording);
}

std::optional<QString> GlobalShortcutField::canonicalText(int qtKey, Qt::KeyboardModifiers modifiers)
{
    QString key;
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) {
        // Qt's letter codes are consecutive, so `Key_F` lies 5 after `Key_A` and gives "f". Digits
        // work the same way.
        key = QChar(u'a' + (qtKey - Qt::Key_A));
    } else if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) {
        key = QChar(u'0' + (qtKey - Qt::Key_0));
    } else {
        key = keyNames().value(qtKey);
    }
    if (key.isEmpty()) {
        return std::nullopt;
    }
    QStringList words;
    // The modifiers are joined in a fixed order, whatever order they were pressed in: Super, Alt
    // and F give "command+option+f".
    if (modifiers & Qt::MetaModifier) {
        words << QStringLiteral("command");
    }
    if (modifiers & Qt::ControlModifier) {
        words << QStringLiteral("control");
    }
    if (modifiers & Qt::AltModifier) {
        words << QStringLiteral("option");
    }
    if (modifiers & Qt::ShiftModifier) {
        words << QStringLiteral("shift");
    }
    words << key;
    const auto shortcut = WorkflowShortcut::parse(words.join(QChar(u'+')), true);
    if (!shortcut) {
        return std::nullopt;
    }
    // The parser has the last word: it can refuse the combination, and its own spelling is
    // returned rather than the joined words.
    return shortcut->canonicalValue();
}

bool GlobalShortcutField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_button && m_recording && event->type() == QEvent::KeyPress) {
        auto* press = static_cast<QKeyEvent*>(event);
        // Other flags are dropped, such as the keypad one, so a keypad 7 records like the 7 in the
        // number row.
        const Qt::KeyboardModifiers modifiers = press->modifiers() & (Qt::MetaModifier | Qt::ControlModifier |
                                                                      Qt::AltModifier | Qt::ShiftModifier);
        // Only a bare Escape cancels. With a modifier it goes on to be named like any other key.
        if (press->key() == Qt::Key_Escape && modifiers == Qt::NoModifier) {
            stopRecording();
            return true;
        }
        // A modifier alone waits for the key it goes with.
        if (const auto text = canonicalText(press->key(), modifiers)) {
            // Recording ends first, so a receiver that calls `setValue` or opens a dialog finds
            // the keyboard free.
            stopRecording();
            emit recorded(*text);
        }
        // Presses that could not be named are swallowed too, and recording goes on.
        return true;
    }
    if (watched == m_button && m_recording && event->type() == QEvent::FocusOut) {
        // Without this the keyboard would stay grabbed after the user moved elsewhere. The event
        // itself still goes on to the button.
        stopRecording();
    }
    return QWidget::eventFilter(watched, event);
}
