#pragma once

#include <QWidget>

// The launcher's window: frameless, translucent, above other windows, on every workspace. It shows
// one LauncherView and reports when it moves, so its frame can be saved. Without a compositor the
// window is cut to its rounded card, as translucent corners would show black there.
class LauncherPanel : public QWidget {
    Q_OBJECT

public:
    explicit LauncherPanel(QWidget* parent = nullptr);

    // Cuts the window to a rounded rectangle of the radius; 0 shows the whole rectangle again.
    void setCornerMask(qreal radius);
    qreal cornerMask() const { return m_maskRadius; }

signals:
    void moved();

protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyMask();

    qreal m_maskRadius = 0;
};
