#pragma once

#include <QWidget>

// The launcher's window: frameless, translucent, above other windows, on every workspace. It shows
// one LauncherView and reports when it moves, so its frame can be saved.
class LauncherPanel : public QWidget {
    Q_OBJECT

public:
    explicit LauncherPanel(QWidget* parent = nullptr);

signals:
    void moved();

protected:
    void moveEvent(QMoveEvent* event) override;
};
