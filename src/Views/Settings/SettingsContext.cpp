#include "Views/Settings/SettingsContext.h"

#include <QCoreApplication>
#include <QTimer>

void SettingsPageHost::afterCurrentEvent(std::function<void(SettingsPageHost&)> request)
{
    // The settings window is an object that takes the call with it when it goes; a host that is
    // none (a test's) is asked through the application.
    QObject* window = dynamic_cast<QObject*>(this);
    QTimer::singleShot(0, window ? window : QCoreApplication::instance(),
                       [this, request = std::move(request)] { request(*this); });
}
