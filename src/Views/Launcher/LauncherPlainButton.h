#pragma once

#include <QToolButton>

// A button of the launcher card drawn as the card's plain buttons are: its symbol or text alone,
// and under the pointer a flat, round (or capsule) fill; never the style's bevelled box.
class LauncherPlainButton : public QToolButton {
    Q_OBJECT

public:
    explicit LauncherPlainButton(QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool m_hovered = false;
};
