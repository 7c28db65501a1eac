#pragma once

#include <QWidget>

// The washes behind the two columns of the applications and websites pages: the list column near
// black in dark appearance and a light veil otherwise, the editor column a faint white.
class SettingsColumnBackground : public QWidget {
public:
    enum class Column { list, editor };

    SettingsColumnBackground(Column column, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Column m_column;
};
