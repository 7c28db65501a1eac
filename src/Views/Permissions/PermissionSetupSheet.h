#pragma once

#include "Models/AppLanguage.h"
#include "Views/Permissions/AccessibilityPermissionHelpSheet.h"
#include "Views/Permissions/PermissionText.h"

#include <QDialog>

#include <functional>
#include <optional>

class AccessibilityPermissionMonitor;
class AppleNotesService;
class EventKitService;
class QLabel;
class QLayout;
class QPushButton;
class SettingsStatusBadge;

// The permissions the optional features use, one card each, asked for one at a time and only on
// request: notes, calendars, reminders and sending keys to other programs. The launcher and search
// need none of them.
class PermissionSetupSheet : public QDialog {
    Q_OBJECT

public:
    enum class Target { notes, calendar, reminders };

    PermissionSetupSheet(AppleNotesService& notes, EventKitService& eventKit,
                         AccessibilityPermissionMonitor& monitor, AppLanguage language,
                         AccessibilityPermissionHelpSheet::Actions helpActions, QWidget* parent = nullptr);

    // Runs the card's probe; the buttons are disabled until it ends.
    void request(Target target);
    // The help sheet opens over this one.
    void showAccessibilityHelp();
    std::optional<QString> feedback() const { return m_feedback; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Card {
        SettingsStatusBadge* status = nullptr;
        QPushButton* button = nullptr;
        QString actionTitle;
    };
    Card makeCard(QLayout* into, const QString& symbol, PermissionText title, PermissionText detail,
                  const QString& actionTitle, std::function<void()> action);
    void render();
    void finish(Target target);

    AppleNotesService& m_notes;
    EventKitService& m_eventKit;
    AccessibilityPermissionMonitor& m_monitor;
    AppLanguage m_language;
    AccessibilityPermissionHelpSheet::Actions m_helpActions;
    std::optional<Target> m_active;
    QString m_notesStatus;
    std::optional<QString> m_feedback;
    Card m_notesCard;
    Card m_calendarCard;
    Card m_remindersCard;
    Card m_accessibilityCard;
    QWidget* m_feedbackRow = nullptr;
    QLabel* m_feedbackLabel = nullptr;
};
