#pragma once

#include <QIcon>
#include <QImage>
#include <QWidget>

// The program's own icon: the bundled picture (or "Resources/AppIcon.svg" under the working
// folder while developing), then the mountain symbol, then an empty 128 x 128 image.
namespace QuorlinProductIcon {
QImage image();
// For the windows and the task switcher: drawn at each size asked for, only when asked.
QIcon windowIcon();
// 128 x 128 for alerts: a dark disc with the icon inside a rounded square.
QImage alertImage();
} // namespace QuorlinProductIcon

// The icon as a view: rounded with radius 0.225 x size, optionally with a hairline border.
class QuorlinProductIconView : public QWidget {
    Q_OBJECT

public:
    explicit QuorlinProductIconView(int size, bool showsBorder, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_size;
    bool m_showsBorder;
};
