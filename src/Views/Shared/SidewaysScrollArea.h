#pragma once

#include <QScrollArea>

// A row that scrolls only sideways, without scroll bars. Most mouse wheels turn up and down: over a
// row wider than its place, every turn moves it along, so that what lies past the edge can be
// reached; over a row that fits, the turn goes on to what holds it (a page that scrolls).
class SidewaysScrollArea : public QScrollArea {
    Q_OBJECT

public:
    explicit SidewaysScrollArea(QWidget* parent = nullptr);

protected:
    void wheelEvent(QWheelEvent* event) override;
};
