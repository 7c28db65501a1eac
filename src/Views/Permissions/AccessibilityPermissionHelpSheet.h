#pragma once

#include "Models/AppLanguage.h"
#include "Services/AccessibilityPermissionMonitor.h"

#include <QDateTime>
#include <QDialog>

#include <functional>
#include <optional>

class QLabel;
class QWidget;

// Helps the user let the program send keys to other programs: the live state from the monitor,
// where the switch is (and what stands for it on this desktop), a re-check on request and, while it
// is still not allowed, the way out when the list says yes but the system says no.
class AccessibilityPermissionHelpSheet : public QDialog {
    Q_OBJECT

public:
    struct Actions {
        std::function<void()> openSettings;              // absent: this desktop has no such pane
        std::function<void()> reveal;                    // shows the program in the file manager
        std::function<std::optional<QString>()> restart; // the error's text when it fails
    };
    enum class RecheckOutcome { trusted, stillUntrusted };

    AccessibilityPermissionHelpSheet(AccessibilityPermissionMonitor& monitor, CodeSignatureKind signature,
                                     QString appPath, AppLanguage language, Actions actions,
                                     QWidget* parent = nullptr);

    void recheck();
    void restart();
    std::optional<RecheckOutcome> lastOutcome() const { return m_lastOutcome; }

private:
    void render();

    AccessibilityPermissionMonitor& m_monitor;
    CodeSignatureKind m_signature;
    AppLanguage m_language;
    Actions m_actions;
    std::optional<RecheckOutcome> m_lastOutcome;
    QDateTime m_lastCheckTime;
    std::optional<QString> m_restartError;
    QLabel* m_stateIcon = nullptr;
    QLabel* m_state = nullptr;
    QLabel* m_detailIcon = nullptr;
    QLabel* m_detail = nullptr;
    QWidget* m_troubleBox = nullptr;
};
