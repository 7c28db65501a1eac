#pragma once

#include "Models/AppLanguage.h"
#include "Platform/KeyRecording.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

class ElidedLabel;
class KeyboardCapture;
class QLabel;
class QToolButton;

// The field in which the user presses a key combination instead of typing its notation. A click
// starts recording; the next key the notation can keep becomes the value ("command+option+f"),
// other keys beep. While it records it holds the whole keyboard, so combinations that the desktop
// or another program would take still arrive here; where the keyboard cannot be held it takes the
// keys of its own window. Recording ends on Escape, an accepted key, a click elsewhere, when the
// window stops being the active one, after ten seconds without a key, and when the field goes away;
// each way gives the keyboard back.
//
// Use: `auto* field = new KeyCombinationRecorder(KeyRecording::Mode::globalShortcut, language);`,
// `field->setValue(stored)`, and listen to `valueChanged`, which fires only for a recorded
// combination or the clear button (never for setValue).
class KeyCombinationRecorder : public QWidget {
    Q_OBJECT
public:
    // Makes the object that holds the keyboard system-wide; set once by the program. Without one
    // (tests, other desktops) the field holds only its own window's keys.
    using KeyboardHoldFactory = std::function<std::unique_ptr<KeyboardCapture>()>;
    static void setKeyboardHoldFactory(KeyboardHoldFactory factory);

    explicit KeyCombinationRecorder(KeyRecording::Mode mode, AppLanguage language = AppLanguage::japanese,
                                    QWidget* parent = nullptr);
    ~KeyCombinationRecorder() override;

    QString value() const { return m_value; }
    void setValue(const QString& value);
    KeyRecording::Mode mode() const { return m_mode; }

    bool isRecording() const { return m_recording; }
    // True while the whole keyboard is held (not only this window's keys).
    bool holdsKeyboard() const { return m_hold != nullptr; }
    void startRecording();
    void stopRecording();
    // How long recording waits for a key before it gives up.
    void setIdleTimeout(int milliseconds) { m_idle.setInterval(milliseconds); }

    QSize sizeHint() const override;

signals:
    void valueChanged(const QString& value);
    void recordingChanged(bool recording);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void handleKey(QKeyEvent* event);
    void holdKeyboard();
    void releaseKeyboard();
    void refresh();
    // The field's width for its longest value text with its hint beside it.
    int fieldWidth() const;

    KeyRecording::Mode m_mode;
    AppLanguage m_language;
    QString m_value;
    bool m_recording = false;
    std::unique_ptr<KeyboardCapture> m_hold;
    bool m_windowGrab = false;
    QPointer<QWidget> m_watchedWindow;
    QTimer m_idle;
    QWidget* m_field = nullptr;
    QLabel* m_symbol = nullptr;
    ElidedLabel* m_text = nullptr;
    QLabel* m_hint = nullptr;
    QToolButton* m_clear = nullptr;
};
