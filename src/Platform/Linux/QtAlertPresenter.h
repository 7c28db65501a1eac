#pragma once

#include "Platform/AlertPresenter.h"

#include <QImage>
#include <QList>
#include <QSize>

#include <functional>

class QAbstractButton;
class QMessageBox;
class QWidget;

// Alerts as message boxes with the program's icon, modal to the window they belong to only. Every text is
// shown as plain text, so names and imported steps are never read as markup. An alert is a child of the
// window that stays above the others while one shows (the launcher panel), else of the active window. An
// alert stays whole on its screen: its scrolling box takes only the height the rest leaves, so its buttons
// stay in view however long the text.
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
    void open(const AlertRequest& request, QObject* context, std::function<void(int)> answered) override;

    // The window an alert shown now belongs to; none when no window of the program is in front.
    static QWidget* ownerWindow();
    // The alert shown last that still waits for its answer; none when no alert waits.
    static QWidget* shownAlert();

private:
    // The alert's box, laid out and counted among the shown ones; its buttons in order.
    QMessageBox* makeBox(const AlertRequest& request, QList<QAbstractButton*>& buttons) const;

    Room m_room;
    Icon m_icon;
};
