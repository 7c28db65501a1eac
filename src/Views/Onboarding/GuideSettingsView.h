#pragma once

#include "Views/Onboarding/OnboardingServices.h"

#include <QList>
#include <QWidget>

#include <functional>

class AccessibilityPermissionMonitor;
class AppSettings;
class EventKitService;
class FAQSettingsSection;
class QPushButton;
class QTimer;
class SettingsPageHost;
class SettingsStatusBadge;

// The settings window's help page: the tutorial again, the three settings a new user needs first,
// the permissions' state, the basic operations, the frequently asked questions and the version
// history. It keeps nothing of its own: each button asks the settings window to do something.
class GuideSettingsView : public QWidget {
    Q_OBJECT

public:
    struct Inputs {
        AppSettings& settings;
        EventKitService* eventKit = nullptr; // absent: the calendar labels read "未確認"
        // The program's key-sending permission, kept current by the monitor; without one it is
        // asked through `isAccessibilityTrusted` every 1.5 seconds while the page is open.
        AccessibilityPermissionMonitor* accessibility = nullptr;
        std::function<bool()> isAccessibilityTrusted;
        QString appVersion;
        OnboardingServices services;
    };

    GuideSettingsView(Inputs inputs, SettingsPageHost& host, QWidget* parent = nullptr);

    QList<SettingsStatusBadge*> badges() const { return m_badges; }
    FAQSettingsSection* questions() const { return m_questions; }
    QPushButton* button(const QString& objectName) const;

    // Reads the permissions again.
    void refreshBadges();

private:
    QWidget* buildFirstTime();
    QWidget* buildBasics();
    QWidget* buildHistory();

    Inputs m_inputs;
    SettingsPageHost& m_host;
    QList<SettingsStatusBadge*> m_badges;
    FAQSettingsSection* m_questions = nullptr;
    QTimer* m_poll;
};
