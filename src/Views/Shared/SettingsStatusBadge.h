#pragma once

#include "Views/Shared/ColorScheme.h"

#include <QColor>
#include <QWidget>

#include <optional>

// The small capsule beside a setting that says its state in a word: done, pending or critical.
class SettingsStatusBadge : public QWidget {
    Q_OBJECT

public:
    enum class State { done, pending, critical };

    SettingsStatusBadge(const QString& text, State state, QWidget* parent = nullptr);

    // The state a status text stands for. An explicit `configured` decides alone; without it the
    // words of a finished setting ("許可済み", "保存済み", "設定済み") mean done. Never critical.
    static State inferredState(const QString& text, std::optional<bool> configured);
    static SettingsStatusBadge* inferred(const QString& text, std::optional<bool> configured,
                                         QWidget* parent = nullptr);
    static QColor tint(State state, ColorScheme scheme);
    static QString symbol(State state);

    QString text() const { return m_text; }
    State state() const { return m_state; }
    void setStatus(const QString& text, State state);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QFont badgeFont() const;

    QString m_text;
    State m_state;
};
