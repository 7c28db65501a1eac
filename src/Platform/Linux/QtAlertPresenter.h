#pragma once

#include "Platform/AlertPresenter.h"

#include <QImage>
#include <QSize>

#include <functional>

class QWidget;

// Alerts as application-modal message boxes with the program's icon. Every text is shown as plain
// text, so names and imported steps are never read as markup. An alert is a child of the window
// that stays above the others while one shows (the launcher panel), else of the active window.
// An alert stays whole on its screen: its scrolling box takes only the height the rest leaves, so
// its buttons stay in view however long the text.
class QtAlertPresenter : public AlertPresenter {
public:
    // What of the screen an alert owned by the given window (or none) may cover, frame included;
    // by default the free area of that window's screen, less room for the frame.
    using Room = std::function<QSize(const QWidget* owner)>;

    // The program's alert icon, drawn when an alert is shown; without one the application's window
    // icon, else the style's own.
    using Icon = std::function<QImage()>;

    explicit QtAlertPresenter(Room room = {}, Icon icon = {});

    int run(const AlertRequest& request) override;

    // The window an alert shown now belongs to; none when no window of the program is in front.
    static QWidget* ownerWindow();

private:
    Room m_room;
    Icon m_icon;
};
