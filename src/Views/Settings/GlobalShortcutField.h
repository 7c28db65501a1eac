#pragma once

#include "Models/AppLanguage.h"

#include <QWidget>

#include <optional>

class QKeyEvent;
class QPushButton;
class QToolButton;

// The field in which the user records one global shortcut: click, press the keys, and the field
// hands over the canonical text ("command+option+f"); its clear button hands over "". It keeps no
// value of its own: the page checks what was recorded and shows what is stored with `setValue`.
// Recording for a global shortcut, Super records as "command" and Ctrl as "control".
//
// Wiring point: the shortcut library's key recorder is to take this field's place once it has
// landed; the pages rely only on `recorded` and `setValue`.
class GlobalShortcutField : public QWidget {
    Q_OBJECT

public:
    explicit GlobalShortcutField(AppLanguage language, QWidget* parent = nullptr);

    void setValue(const QString& canonical);
    QString value() const { return m_value; }
    bool isRecording() const { return m_recording; }
    void startRecording();
    // Whether the field offers its own clear button (a page with a remove button of its own hides it).
    void setShowsClearButton(bool shows);

    // The canonical text of a key press, or nothing for a key this notation has no name for (or
    // a modifier on its own).
    static std::optional<QString> canonicalText(int qtKey, Qt::KeyboardModifiers modifiers);

signals:
    void recorded(const QString& canonical);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void stopRecording();
    void refresh();

    AppLanguage m_language;
    QString m_value;
    bool m_recording = false;
    bool m_showsClear = true;
    QPushButton* m_button;
    QToolButton* m_clear;
};
