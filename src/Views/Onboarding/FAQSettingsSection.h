#pragma once

#include "Views/Onboarding/OnboardingServices.h"
#include "Views/Onboarding/OnboardingText.h"

#include <QList>
#include <QWidget>

#include <array>
#include <functional>

class AppSettings;
class HotKeyClashButtons;
class HotKeyClashCheck;
class QLabel;
class QPushButton;
class QAbstractButton;

// The guide page's frequently asked questions: five questions that open to their answers. Under the
// hot-key answer the launcher hot key's clash status, checked each time the section is shown and
// after every change of the key; under the permissions answer a button to the permission setup.
class FAQSettingsSection : public QWidget {
    Q_OBJECT

public:
    struct Item {
        const char* id;
        OnboardingText question;
        OnboardingText answer;
    };
    static const std::array<Item, 5>& items();

    FAQSettingsSection(AppSettings& settings, const OnboardingServices& services,
                       std::function<void()> onShowPermissions, QWidget* parent = nullptr);

    HotKeyClashCheck& check() const { return *m_check; }
    QString statusText() const;
    bool statusIsClash() const;
    HotKeyClashButtons* clashButtons() const { return m_statusButtons; }
    QPushButton* permissionsButton() const { return m_permissions; }
    // The disclosure of item `index` (opens and closes its answer).
    QAbstractButton* disclosure(int index) const { return m_disclosures.value(index); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildHotKeyStatus(QWidget* parent);
    void refreshStatus();

    AppSettings& m_settings;
    HotKeyClashCheck* m_check;
    QList<QAbstractButton*> m_disclosures;
    QLabel* m_statusIcon = nullptr;
    QLabel* m_status = nullptr;
    std::function<void()> m_openKeyboardSettings;
    HotKeyClashButtons* m_statusButtons = nullptr;
    QPushButton* m_permissions = nullptr;
};
